#include "Classes/logging/VQDEventRows.h"

#include <algorithm>

platform::Status VQDEventRows::KeyFloor::raise(platform::PersistentStore& store, const platform::EntityDescription& eventEntity,
                                               const platform::EntityDescription& parameterEntity) {
    auto maxEvent = store.maxPrimaryKey(eventEntity);
    if (!maxEvent) return maxEvent.error();
    auto maxParameter = store.maxPrimaryKey(parameterEntity);
    if (!maxParameter) return maxParameter.error();
    events = std::max(events, *maxEvent);
    parameters = std::max(parameters, *maxParameter);
    return platform::Status::success();
}

platform::Status VQDEventRows::write(platform::PersistentStore& store, const platform::EntityDescription& eventEntity,
                                     const platform::EntityDescription& parameterEntity) const {
    if (auto status = floor_->raise(store, eventEntity, parameterEntity); !status) return status;
    const std::int64_t firstEvent = floor_->events + 1;
    static const std::vector<std::string> kEventKeys{"eventName",  "eventGroup",     "eventLevel",  "eventDate",
                                                     "eventIndex", "eventSessionID", "eventSession"};
    platform::Status events = store.insertRows(eventEntity, kEventKeys, events_.size(), [&](std::size_t i, auto& values) {
        const Event& e = events_[i];
        values.integer(0, firstEvent + static_cast<std::int64_t>(i));
        values.text(1, e.name);
        values.text(2, e.group);
        values.text(3, e.level);
        values.date(4, e.date);
        values.integer(5, e.index);
        values.integer(6, e.sessionID);
        values.integer(7, e.sessionKey);
    });
    if (!events) return events;

    const std::int64_t firstParameter = floor_->parameters + 1;
    // Each parameter's event, in order.
    std::vector<std::pair<std::size_t, std::size_t>> parameters;
    std::size_t total = 0;
    for (const Event& e : events_) total += e.parameters.size();
    parameters.reserve(total);
    for (std::size_t i = 0; i < events_.size(); ++i)
        for (std::size_t p = 0; p < events_[i].parameters.size(); ++p) parameters.emplace_back(i, p);
    static const std::vector<std::string> kParameterKeys{"parameterKey", "parameterValue", "parameterSessionID",
                                                         "parameterEventIndex", "parameterEvent"};
    platform::Status written =
        store.insertRows(parameterEntity, kParameterKeys, parameters.size(), [&](std::size_t n, auto& values) {
            const auto [i, p] = parameters[n];
            const Event& e = events_[i];
            values.integer(0, firstParameter + static_cast<std::int64_t>(n));
            values.text(1, e.parameters[p].first);
            values.text(2, e.parameters[p].second);
            values.integer(3, e.sessionID);
            values.integer(4, e.index);
            values.integer(5, firstEvent + static_cast<std::int64_t>(i));
        });
    if (written) {
        floor_->events = firstEvent + static_cast<std::int64_t>(events_.size()) - 1;
        floor_->parameters = firstParameter + static_cast<std::int64_t>(parameters.size()) - 1;
    }
    return written;
}
