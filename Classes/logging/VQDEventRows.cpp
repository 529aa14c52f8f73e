/*
 * Gathers logged events and their parameters in memory, then writes them to the store in bulk. add
 * copies parameter texts into shared blocks and ties each parameter to its event and key by index.
 * write turns those indexes into row numbers, starting above the floor shared through floor_.
 * Event rows go in before parameter rows, because each parameter row holds the row number of its
 * event. add and write must run on the same sequence, and both check it.
 */
#include "Classes/logging/VQDEventRows.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// Marks a position in lastKeys_ that has no key yet, so the test in add does not index keys_ with
// it.
constexpr std::uint32_t kNoKey = std::numeric_limits<std::uint32_t>::max();
} // namespace

void VQDEventRows::add(Event event, std::span<const Text> parameters) {
    sequence_.checkCalledOnValidSequence();
    const auto index = static_cast<std::uint32_t>(events_.size());
    events_.push_back(std::move(event));
    if (lastKeys_.size() < parameters.size()) lastKeys_.resize(parameters.size(), kNoKey);
    for (std::size_t p = 0; p < parameters.size(); ++p) {
        const auto& [key, text] = parameters[p];
        std::uint32_t& keyIndex = lastKeys_[p];
        // A key is compared only with the last one at the same position. After an event with keys
        // (a, b), another (a, b) adds nothing to keys_, while (b, a) adds two entries.
        if (keyIndex == kNoKey || keys_[keyIndex] != key) {
            keyIndex = static_cast<std::uint32_t>(keys_.size());
            keys_.push_back(keep(key));
        }
        // True at 0, 4096, 8192 and so on: at the start, and whenever the last chunk is full.
        if (parameterCount_ % ParametersPerChunk == 0)
            parameterChunks_.push_back(std::make_unique_for_overwrite<Parameter[]>(ParametersPerChunk));
        parameterChunks_.back()[parameterCount_ % ParametersPerChunk] = {keep(text), keyIndex, index};
        ++parameterCount_;
    }
}

std::string_view VQDEventRows::keep(std::string_view text) {
    if (text.empty()) return ""; // never a null pointer, which SQLite would store as NULL
    if (text.size() > textLeft_) {
        // A text longer than TextBlockSize gets a block of exactly its own size. What was left of
        // the previous block is not used again.
        const std::size_t size = std::max(TextBlockSize, text.size());
        textBlocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        textNext_ = textBlocks_.back().get();
        textLeft_ = size;
    }
    char* kept = textNext_;
    std::memcpy(kept, text.data(), text.size());
    // Views handed out earlier stay valid: a full block is left where it is, and growing
    // textBlocks_ moves only the pointers.
    textNext_ += text.size();
    textLeft_ -= text.size();
    return {kept, text.size()};
}

platform::Status VQDEventRows::KeyFloor::raise(platform::PersistentStore& store, const platform::EntityDescription& eventEntity,
                                               const platform::EntityDescription& parameterEntity) {
    // Both maxima are read before either floor moves, so a failed read leaves the two as they
    // were.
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
    sequence_.checkCalledOnValidSequence();
    if (auto status = floor_->raise(store, eventEntity, parameterEntity); !status) return status;
    // With a floor of 40 and three events the rows are 41 to 43, and a parameter whose event index
    // is 2 links to row 43.
    const std::int64_t firstEvent = floor_->events + 1;
    static const std::vector<std::string> kEventKeys{"eventName",  "eventGroup",     "eventLevel",  "eventDate",
                                                     "eventIndex", "eventSessionID", "eventSession"};
    platform::Status events =
        store.insertRows(eventEntity, kEventKeys, firstEvent, events_.size(), [&](std::size_t i, auto& values) {
            const Event& e = events_[i];
            values.text(0, e.name);
            values.text(1, e.group);
            values.text(2, e.level);
            values.date(3, e.date);
            values.integer(4, e.index);
            values.integer(5, e.sessionID);
            values.integer(6, e.sessionKey);
        });
    if (!events) return events;

    const std::int64_t firstParameter = floor_->parameters + 1;
    static const std::vector<std::string> kParameterKeys{"parameterKey", "parameterValue", "parameterSessionID",
                                                         "parameterEventIndex", "parameterEvent"};
    platform::Status written =
        store.insertRows(parameterEntity, kParameterKeys, firstParameter, parameterCount_, [&](std::size_t n, auto& values) {
            const Parameter& p = parameterChunks_[n / ParametersPerChunk][n % ParametersPerChunk];
            const Event& e = events_[p.event];
            values.text(0, keys_[p.key]);
            values.text(1, p.text);
            values.integer(2, e.sessionID);
            values.integer(3, e.index);
            values.integer(4, firstEvent + static_cast<std::int64_t>(p.event));
        });
    if (written) {
        // Reached only when both inserts succeeded. Three events from row 41 make the floor 43;
        // with no events it stays at 40.
        floor_->events = firstEvent + static_cast<std::int64_t>(events_.size()) - 1;
        floor_->parameters = firstParameter + static_cast<std::int64_t>(parameterCount_) - 1;
    }
    return written;
}
