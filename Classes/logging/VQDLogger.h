#pragma once

#include "Classes/analytics/VQDLoggedEvent.h"
#include "Classes/logging/VQDLogStore.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class ManagedObjectContext;
}
class VQDLogCenter;

// Posted on the main queue after each stored event; object: the standing logger that logged it
// (none for an event class's event, whose logger ends with the call), user info: the id of the
// session that received it.
inline constexpr const char* kVQDLogCenterEventAddedNotification = "kVQDLogCenterEventAddedNotification";
inline constexpr const char* kVQDLogCenterEventAddedSessionIDKey = "kVQDLogCenterEventAddedSessionIDKey";

// One analytics event (name, group, parameters) and the central entry every event class
// reaches. Logging stamps the event and hands a snapshot of it to the log store's queue, where
// it is filtered by the current session's levels and stored.
class VQDLogger : public std::enable_shared_from_this<VQDLogger> {
public:
    static constexpr const char* kPageFirstInteractionKey = "page_first_interaction";

    VQDLogger(std::string eventName, std::string groupName);
    ~VQDLogger();
    static std::shared_ptr<VQDLogger> loggerWithEvent(const std::string& eventName, const std::string& groupName);

    const std::string& eventName() const { return eventName_; }
    const std::string& groupName() const { return groupName_; }
    std::optional<platform::Date> eventDate() const;

    // A null value removes its key.
    void addParameters(const platform::Dictionary& parameters);
    // Nothing given stores "".
    void setObject(const std::optional<platform::Value>& value, const std::string& key);
    std::optional<platform::Value> objectForKeyedSubscript(const std::string& key) const;
    platform::Dictionary parameters() const;

    void log();
    void logWithOrderedParamKeys(const std::optional<std::vector<std::string>>& keys);
    // Adds the entries as they are (null markers stay), then logs.
    void logWithParameters(const platform::Dictionary& parameters,
                           const std::optional<std::vector<std::string>>& keys = std::nullopt);

    // Standing loggers: each post of a counted notification merges its user info and logs.
    void addParameterNotificationName(const std::optional<std::string>& name);
    void removeParameterNotificationName(const std::optional<std::string>& name);
    void removeAllParameterNotifications();
    std::vector<std::string> parameterNotificationNames() const;

    // group: 'G' event: 'E' date: D Parameters (n): k:'v' ... with texts URL-decoded.
    std::string consoleStringWithOrderedParamsKey(const std::optional<std::vector<std::string>>& keys) const;

    // The central entry of the event classes.
    static void logNowWithEvent(const std::string& event, const std::string& group, VQDEventParameters parameters,
                                const std::vector<std::string>& orderedParamKeys);
    static void logNowWithEvent(const std::string& event, const std::string& group);
    static void beginQueueingEventsExceptSession();
    static void endQueueingEventsExceptSession();
    static bool isSessionEvent(const std::string& event);
    // True while events other than the session's own are held.
    static bool isQueueingEvents();
    // Makes this logger the event classes' entry.
    static void installAsEntry();
    static void resetForTesting();

    // The event's storing step, on the store's queue; exposed for the store's own tests. The
    // event is shared, unchanged, with the in-app analytics service.
    struct Snapshot {
        std::shared_ptr<const VQDLoggedEvent> event;
        platform::Date date;
    };
    static void storeSnapshot(platform::ManagedObjectContext& context, Snapshot&& snapshot, const void* sender,
                              VQDLogCenter& center);

private:
    static void insert(VQDLogCenter& center, Snapshot snapshot, const void* sender);
    static void storeInsertion(platform::ManagedObjectContext& context, VQDLogStore::EventInsertion&& insertion);
    void notification(const platform::Notification& note);

    const std::string eventName_;
    const std::string groupName_;
    mutable std::mutex mutex_; // parameters and date may be read while a post logs
    std::optional<platform::Date> eventDate_;
    platform::Dictionary params_;
    std::map<std::string, int> notifications_;
    std::map<std::string, platform::ObserverToken> observers_;
};
