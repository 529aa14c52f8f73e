/*
 * Keeps a session's levels as separated text in the store and hands them out as sets. Group levels
 * sit in related group objects, default levels in one attribute of the session. The first read
 * through sessionGroupDictionary or sessionDefaultLevelSet fills a cache held by this object, and
 * the writing methods here refresh or drop it, so a value set directly by its key goes unnoticed
 * once cached.
 */
#include "Classes/logging/VQDSession.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/logging/VQDGroup.h"
#include "Classes/logging/VQDLog.h"

namespace {
// Level names are separated by commas, spaces or both.
VQDSession::LevelSet splitLevels(const std::string& text) {
    VQDSession::LevelSet levels;
    std::string part;
    for (char c : text + ",") {
        if (c == ',' || c == ' ') {
            // Skipping empty parts lets "a, b" give just a and b, though comma and space each end
            // a part; the comma added to the text ends the last one.
            if (!part.empty()) levels.insert(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    return levels;
}

// Text follows the set's sorted order, so levels read from "b a" are written back as "a,b".
std::string joinLevels(const VQDSession::LevelSet& levels) {
    std::string text;
    for (const auto& level : levels) text += (text.empty() ? "" : ",") + level;
    return text;
}
} // namespace

void VQDSession::awakeFromInsert() { setPrimitiveValueForKey(platform::Date::distantPast(), "sessionBeginDate"); }

std::optional<std::string> VQDSession::sessionToken() {
    platform::Value token = valueForKey("sessionToken");
    return token.isString() ? std::optional<std::string>(token.string()) : std::nullopt;
}

void VQDSession::setSessionToken(const std::optional<std::string>& token) {
    setValueForKey(token ? platform::Value(*token) : platform::Value(), "sessionToken");
}

void VQDSession::setSessionOldestEventDate(const std::optional<platform::Date>& d) {
    setValueForKey(d ? platform::Value(*d) : platform::Value(), "sessionOldestEventDate");
}

std::shared_ptr<VQDLog> VQDSession::sessionLog() { return std::static_pointer_cast<VQDLog>(objectForKey("sessionLog")); }

void VQDSession::setSessionLog(const std::shared_ptr<VQDLog>& log) { setObjectForKey(log, "sessionLog"); }

VQDSession::GroupLevels VQDSession::groupsDictionaryRepresentation() {
    GroupLevels groups;
    for (const auto& object : objectsForKey("sessionGroups")) {
        auto group = std::static_pointer_cast<VQDGroup>(object);
        LevelSet levels = splitLevels(group->groupLevels());
        // Text holding only separators counts as no levels. Of two groups with the same name, the
        // later one read replaces the earlier; their levels are not merged.
        if (!levels.empty()) groups[group->groupName()] = std::move(levels);
    }
    return groups;
}

void VQDSession::addGroupsWithDictionaryRepresentation(const GroupLevels& groups) {
    auto context = managedObjectContext();
    if (!context) return;
    for (const auto& [name, levels] : groups) {
        if (levels.empty()) continue;
        auto group = context->insertNewObjectForEntityForName(VQDGroup::kEntityName);
        group->setValueForKey(name, "groupName");
        group->setValueForKey(joinLevels(levels), "groupLevels");
        group->setObjectForKey(shared_from_this(), "groupSession");
    }
    // Groups stored earlier stay, so the cache is dropped and the next read collects old and new
    // together. References returned by sessionGroupDictionary end here.
    groupCache_.reset();
}

void VQDSession::deleteAllGroups() {
    auto context = managedObjectContext();
    if (!context) return;
    for (const auto& group : objectsForKey("sessionGroups")) context->deleteObject(group);
    // An empty map, unlike a reset, answers the next read without going back to the store.
    groupCache_ = GroupLevels{};
}

std::optional<VQDSession::LevelSet> VQDSession::sessionDefaultLevelSetRepresentation() {
    platform::Value text = valueForKey("sessionDefaultLevels");
    if (!text.isString()) return std::nullopt;
    return splitLevels(text.string());
}

void VQDSession::setSessionDefaultLevelSetRepresentation(const LevelSet& levels) {
    // A cached "none" differs from an empty set, so setting no levels over a missing value still
    // writes "".
    if (defaultLevelCache_ && *defaultLevelCache_ == levels) return;
    setValueForKey(joinLevels(levels), "sessionDefaultLevels");
    defaultLevelCache_ = std::optional<LevelSet>(levels);
}

const VQDSession::GroupLevels& VQDSession::sessionGroupDictionary() {
    if (!groupCache_) groupCache_ = groupsDictionaryRepresentation();
    return *groupCache_;
}

const std::optional<VQDSession::LevelSet>& VQDSession::sessionDefaultLevelSet() {
    // The outer optional says whether the attribute was read, the inner whether it held text, so a
    // missing value is looked up just once.
    if (!defaultLevelCache_) defaultLevelCache_ = sessionDefaultLevelSetRepresentation();
    return *defaultLevelCache_;
}

std::shared_ptr<VQDSession> VQDSession::oldestSessionInMOC(platform::ManagedObjectContext& context) {
    // By number, in the order the sessions were made: a session's begin date waits for its first
    // stored event, and until then would sort it before every other.
    platform::FetchRequest fetch(kEntityName);
    fetch.sortDescriptors = {{"sessionID", true}};
    fetch.fetchLimit = 1;
    auto found = context.executeFetchRequest(fetch);
    if (!found || found->empty()) return nullptr;
    return std::static_pointer_cast<VQDSession>(found->front());
}
