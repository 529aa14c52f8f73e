#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class VQDLog;

// One log session: the events of one run (or of one stay in the foreground), with the levels
// that filter them and the token its uploads carry.
class VQDSession : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "SessionEntity";
    using GroupLevels = std::map<std::string, std::set<std::string>>;
    using LevelSet = std::set<std::string>;

    void awakeFromInsert() override; // begins at the far past until its first event

    std::int32_t sessionIDValue() { return static_cast<std::int32_t>(valueForKey("sessionID").integerValue()); }
    void setSessionIDValue(std::int32_t v) { setValueForKey(v, "sessionID"); }
    std::int32_t sessionEventCountValue() { return static_cast<std::int32_t>(valueForKey("sessionEventCount").integerValue()); }
    void setSessionEventCountValue(std::int32_t v) { setValueForKey(v, "sessionEventCount"); }
    std::optional<std::string> sessionToken();
    void setSessionToken(const std::optional<std::string>& token);
    std::optional<platform::Date> sessionBeginDate() { return valueForKey("sessionBeginDate").dateValue(); }
    void setSessionBeginDate(platform::Date d) { setValueForKey(d, "sessionBeginDate"); }
    std::optional<platform::Date> sessionEndDate() { return valueForKey("sessionEndDate").dateValue(); }
    void setSessionEndDate(platform::Date d) { setValueForKey(d, "sessionEndDate"); }
    std::optional<platform::Date> sessionOldestEventDate() { return valueForKey("sessionOldestEventDate").dateValue(); }
    void setSessionOldestEventDate(const std::optional<platform::Date>& d);
    std::shared_ptr<VQDLog> sessionLog();
    void setSessionLog(const std::shared_ptr<VQDLog>& log);

    // The stored group levels ("a,b" or "a b" per group); a group without levels is left out.
    GroupLevels groupsDictionaryRepresentation();
    void addGroupsWithDictionaryRepresentation(const GroupLevels& groups);
    void deleteAllGroups();
    std::optional<LevelSet> sessionDefaultLevelSetRepresentation();
    void setSessionDefaultLevelSetRepresentation(const LevelSet& levels);

    // Read once, then kept with the object (not stored).
    const GroupLevels& sessionGroupDictionary();
    const std::optional<LevelSet>& sessionDefaultLevelSet();

    // The session made first (the lowest number), or nullptr.
    static std::shared_ptr<VQDSession> oldestSessionInMOC(platform::ManagedObjectContext& context);

private:
    std::optional<GroupLevels> groupCache_;
    std::optional<std::optional<LevelSet>> defaultLevelCache_;
};
