/*
 * Turns one logged event into managed objects, an event row tied to its session plus one row per
 * parameter, and keeps the session's and log's running figures in step. Insertion works in the
 * session's own context, reads the log's current index for the new rows and only then advances the
 * counters, so that order must hold. Reading back and deleting both go through the event's
 * relationship to its parameter rows. Nothing here saves the context.
 */
#include "Classes/logging/VQDEvent.h"

#include "Classes/logging/VQDLog.h"
#include "Classes/logging/VQDParameter.h"
#include "Classes/logging/VQDSession.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"

#include "platform/foundation/Base64.h"

std::shared_ptr<VQDEvent> VQDEvent::insertEventWithName(const std::string& name, const std::string& group,
                                                        const std::string& level, platform::Date date,
                                                        const std::vector<std::pair<std::string, std::string>>& parameters,
                                                        const std::shared_ptr<VQDSession>& session) {
    // Both are checked before anything is inserted, so a null result leaves no partial event and
    // no counter moved.
    auto context = session->managedObjectContext();
    auto log = session->sessionLog();
    if (!context || !log) return nullptr;
    auto event = std::static_pointer_cast<VQDEvent>(context->insertNewObjectForEntityForName(kEntityName));
    event->setObjectForKey(session, "eventSession");
    event->setValueForKey(group, "eventGroup");
    event->setValueForKey(name, "eventName");
    event->setValueForKey(level, "eventLevel");
    event->setValueForKey(date, "eventDate");
    event->setValueForKey(log->logEventIndexValue(), "eventIndex");
    // The session ID and index are also copied onto each parameter row, next to the relationship.
    // The index has to be read before countEvent moves it: with the log at 7, the event and its
    // parameters store 7 and the log ends at 8.
    const std::int32_t sessionID = session->sessionIDValue();
    const std::int32_t index = log->logEventIndexValue();
    event->setValueForKey(sessionID, "eventSessionID");
    for (const auto& [key, value] : parameters) {
        auto parameter = context->insertNewObjectForEntityForName(VQDParameter::kEntityName);
        parameter->setObjectForKey(event, "parameterEvent");
        parameter->setValueForKey(key, "parameterKey");
        parameter->setValueForKey(value, "parameterValue");
        parameter->setValueForKey(sessionID, "parameterSessionID");
        parameter->setValueForKey(index, "parameterEventIndex");
    }
    countEvent(date, *session, *log);
    return event;
}

void VQDEvent::countEvent(platform::Date date, VQDSession& session, VQDLog& log) { countEvents(1, date, date, session, log); }

void VQDEvent::countEvents(std::int32_t count, platform::Date first, platform::Date last, VQDSession& session, VQDLog& log) {
    if (count <= 0) return;
    // The oldest date is set once and then kept, while the end date is overwritten by each call,
    // even with an earlier date.
    if (!session.sessionOldestEventDate()) session.setSessionOldestEventDate(first);
    session.setSessionEndDate(last);
    auto begin = session.sessionBeginDate();
    // A begin date of distantPast counts as unset, so the first event counted replaces it.
    if (!begin || *begin == platform::Date::distantPast()) session.setSessionBeginDate(first);
    session.setSessionEventCountValue(session.sessionEventCountValue() + count);
    log.setLogEventCountValue(log.logEventCountValue() + count);
    // A batch advances as single events would: 3 events from index 7 leave it at 10.
    log.setLogEventIndexValue(log.logEventIndexValue() + count);
}

std::string VQDEvent::loggingStringForObject(const platform::Value& value) {
    switch (value.type()) {
    case platform::Value::Type::String: return value.string();
    case platform::Value::Type::Bool:
    case platform::Value::Type::Integer:
    case platform::Value::Type::Real: return value.stringValue().value_or("");
    case platform::Value::Type::Date: return vqf_enUSPOSIXFormatter()->stringFromDate(*value.dateValue());
    case platform::Value::Type::Null: return "<null>";
    case platform::Value::Type::Data: return platform::Base64::encode(value.data());
    case platform::Value::Type::Array: {
        std::string text = "[";
        // Elements are converted recursively and strings get no quotes, so a list of 1, null and a
        // list holding x becomes "[1,<null>,[x]]".
        for (std::size_t i = 0; i < value.array().size(); ++i) text += (i ? "," : "") + loggingStringForObject(value.array()[i]);
        return text + "]";
    }
    default: return "";
    }
}

std::shared_ptr<VQDSession> VQDEvent::eventSession() {
    return std::static_pointer_cast<VQDSession>(objectForKey("eventSession"));
}

std::vector<std::pair<std::string, std::string>> VQDEvent::parameterPairs() {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& object : objectsForKey("eventParameters")) {
        auto parameter = std::static_pointer_cast<VQDParameter>(object);
        pairs.emplace_back(parameter->parameterKey(), parameter->parameterValue());
    }
    return pairs;
}

void VQDEvent::deleteWithParameters() {
    auto context = managedObjectContext();
    if (!context) return;
    // Parameters go first, while the event still leads to them. The session's and log's counters
    // stay as they are, so a deleted event's index is not handed out again here.
    for (const auto& parameter : objectsForKey("eventParameters")) context->deleteObject(parameter);
    context->deleteObject(shared_from_this());
}
