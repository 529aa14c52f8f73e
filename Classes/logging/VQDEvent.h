#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VQDLog;
class VQDSession;

// One stored analytics event with its parameters as texts.
class VQDEvent : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "EventEntity";

    // Inserts the event with the next sequence number of its session's log, its parameters,
    // and moves the session's dates and the counters on.
    static std::shared_ptr<VQDEvent> insertEventWithName(const std::string& name, const std::string& group,
                                                         const std::string& level, platform::Date date,
                                                         const std::vector<std::pair<std::string, std::string>>& parameters,
                                                         const std::shared_ptr<VQDSession>& session);
    // Moves the session's dates and the counters on for an event stored at `date`.
    static void countEvent(platform::Date date, VQDSession& session, VQDLog& log);
    // The same for `count` events stored one after another, the first at `first`, the last at `last`.
    static void countEvents(std::int32_t count, platform::Date first, platform::Date last, VQDSession& session, VQDLog& log);
    // The text stored for a parameter value: texts as they are, numbers in decimal, dates in
    // UTC ISO form, "<null>", data in Base64, lists as "[a,b]", anything else "".
    static std::string loggingStringForObject(const platform::Value& value);

    std::string eventName() { return valueForKey("eventName").string(); }
    std::string eventGroup() { return valueForKey("eventGroup").string(); }
    std::string eventLevel() { return valueForKey("eventLevel").string(); }
    std::optional<platform::Date> eventDate() { return valueForKey("eventDate").dateValue(); }
    std::int32_t eventIndexValue() { return static_cast<std::int32_t>(valueForKey("eventIndex").integerValue()); }
    std::shared_ptr<VQDSession> eventSession();
    // Key and value of each parameter; a parameter stored without a value reads as "".
    std::vector<std::pair<std::string, std::string>> parameterPairs();
    // Deletes the event with its parameters.
    void deleteWithParameters();
};
