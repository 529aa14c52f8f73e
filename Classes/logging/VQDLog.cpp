/*
 * Describes the log store's data model in code and gives typed access to its one log object.
 * makeModel builds the entities and their links, registerModel hands that function over under the
 * model's name, and singletonLogInMoc looks the log up in a context. From the log, the session
 * accessors lead to the current and the oldest session, and from there the links run on to events,
 * their parameters and the session's groups.
 */
#include "Classes/logging/VQDLog.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/logging/VQDEvent.h"
#include "Classes/logging/VQDGroup.h"
#include "Classes/logging/VQDParameter.h"
#include "Classes/logging/VQDSession.h"

#include <mutex>

using platform::AttributeType;

// Each relationship names its target entity and the link that leads back, so both ends must be
// changed together: logSessions names sessionLog, and sessionLog names logSessions. The last value
// is true on the ends that hold many objects, such as sessionEvents and eventParameters.
std::shared_ptr<platform::ManagedObjectModel> VQDLog::makeModel() {
    using Attributes = std::vector<platform::AttributeDescription>;
    using Relationships = std::vector<platform::RelationshipDescription>;
    // The attribute names are the very strings that VQDLog's accessors pass to valueForKey and
    // setValueForKey, so a name changed here must change there too.
    auto log = std::make_shared<platform::EntityDescription>(
        kEntityName,
        Attributes{{"logEventCount", AttributeType::Integer32},
                   {"logEventIndex", AttributeType::Integer32},
                   {"logSessionIndex", AttributeType::Integer32}},
        Relationships{{"logCurrentSession", VQDSession::kEntityName, "sessionCurrentLog", false},
                      {"logOldestSession", VQDSession::kEntityName, "sessionOldestLog", false},
                      {"logSessions", VQDSession::kEntityName, "sessionLog", true}},
        [] { return std::make_shared<VQDLog>(); });
    // Three separate links lead back to the log, each with its own inverse, so one session can be
    // the current and the oldest at the same time, as when it is the only one.
    auto session = std::make_shared<platform::EntityDescription>(
        VQDSession::kEntityName,
        Attributes{{"sessionID", AttributeType::Integer32},
                   {"sessionToken", AttributeType::String},
                   {"sessionBeginDate", AttributeType::Date, true},
                   {"sessionEndDate", AttributeType::Date},
                   {"sessionOldestEventDate", AttributeType::Date},
                   {"sessionEventCount", AttributeType::Integer32},
                   {"sessionDefaultLevels", AttributeType::String}},
        Relationships{{"sessionLog", kEntityName, "logSessions", false},
                      {"sessionCurrentLog", kEntityName, "logCurrentSession", false},
                      {"sessionOldestLog", kEntityName, "logOldestSession", false},
                      {"sessionEvents", VQDEvent::kEntityName, "eventSession", true},
                      {"sessionGroups", VQDGroup::kEntityName, "groupSession", true}},
        [] { return std::make_shared<VQDSession>(); });
    // VQDEventRows::write fills these columns by name, and the reporter reads them the same way:
    // its batch fetch filters on eventSessionID and sorts by eventDate, then eventIndex.
    auto event = std::make_shared<platform::EntityDescription>(
        VQDEvent::kEntityName,
        Attributes{{"eventName", AttributeType::String},
                   {"eventGroup", AttributeType::String},
                   {"eventLevel", AttributeType::String},
                   {"eventDate", AttributeType::Date, true},
                   {"eventIndex", AttributeType::Integer32},
                   // The session's id beside the link: a batch is fetched by it.
                   {"eventSessionID", AttributeType::Integer32, true}},
        Relationships{{"eventParameters", VQDParameter::kEntityName, "parameterEvent", true},
                      {"eventSession", VQDSession::kEntityName, "sessionEvents", false}},
        [] { return std::make_shared<VQDEvent>(); });
    // parameterEvent holds the row number of the event, which VQDEventRows::write works out before
    // the parameter rows are inserted.
    auto parameter = std::make_shared<platform::EntityDescription>(
        VQDParameter::kEntityName,
        // A batch's parameters are read and deleted through the link, whose index is the only one
        // a parameter row keeps up. The event's session and sequence number stay in stored files.
        Attributes{{"parameterKey", AttributeType::String},
                   {"parameterValue", AttributeType::String},
                   {"parameterSessionID", AttributeType::Integer32},
                   {"parameterEventIndex", AttributeType::Integer32}},
        Relationships{{"parameterEvent", VQDEvent::kEntityName, "eventParameters", false}},
        [] { return std::make_shared<VQDParameter>(); });
    auto group = std::make_shared<platform::EntityDescription>(
        VQDGroup::kEntityName, Attributes{{"groupName", AttributeType::String}, {"groupLevels", AttributeType::String}},
        Relationships{{"groupSession", VQDSession::kEntityName, "sessionGroups", false}},
        [] { return std::make_shared<VQDGroup>(); });
    // The entities are handed over together because their links refer to one another by entity
    // name.
    return std::make_shared<platform::ManagedObjectModel>(
        std::vector<std::shared_ptr<const platform::EntityDescription>>{log, session, event, parameter, group});
}

void VQDLog::registerModel() {
    static std::once_flag once;
    // However many callers or threads ask, the registration runs once; callers that arrive
    // meanwhile wait until it is done.
    std::call_once(once, [] { platform::ManagedObjectModel::registerModel(kModelName, &VQDLog::makeModel); });
}

std::shared_ptr<VQDLog> VQDLog::singletonLogInMoc(platform::ManagedObjectContext& context) {
    auto found = singletonObjectForEntityName(context, kEntityName);
    // The cast also gives nullptr when the object found is of another class.
    return found ? std::dynamic_pointer_cast<VQDLog>(*found) : nullptr;
}

std::shared_ptr<VQDSession> VQDLog::logCurrentSession() {
    // The static cast relies on the model, where this link leads to the session entity and that
    // entity's factory makes VQDSession objects. An empty link stays a null pointer.
    return std::static_pointer_cast<VQDSession>(objectForKey("logCurrentSession"));
}

void VQDLog::setLogCurrentSession(const std::shared_ptr<VQDSession>& session) { setObjectForKey(session, "logCurrentSession"); }

std::shared_ptr<VQDSession> VQDLog::logOldestSession() {
    return std::static_pointer_cast<VQDSession>(objectForKey("logOldestSession"));
}

void VQDLog::setLogOldestSession(const std::shared_ptr<VQDSession>& session) { setObjectForKey(session, "logOldestSession"); }
