/*
 * Takes analytics events on the caller's thread, freezes each with a date, and passes it to the
 * store's queue, where it is checked against the session's levels, redacted and appended before a
 * notification goes out on the main queue. Events arrive either through a standing logger, whose
 * parameters persist between logs, or through the static logNowWithEvent. While queueing is on,
 * the static calls hold back everything but session events in one process-wide list guarded by
 * VQDLogStore::classLock(). Ending the queueing replays that list through the same path a standing
 * logger uses.
 */
#include "Classes/logging/VQDLogger.h"

#include "Classes/analytics/LOG_GAEvent_PageFirstInteraction.h"
#include "Classes/analytics/VQDLogRedaction.h"
#include "Classes/analytics/VQDLogSchema.h"
#include "Classes/analytics/VQDLoggerEntry.h"
#include "Classes/analytics/VQDLoggerInAppAnalytics.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/logging/VQDEvent.h"
#include "Classes/logging/VQDLog.h"
#include "Classes/logging/VQDLogCenter.h"
#include "Classes/logging/VQDLogStore.h"
#include "Classes/ui/LoggingManager.h"
#include "library/VQFoundation/NSString+VQF.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"

namespace {
// A static call held back while queueing. It keeps no date, so a replayed event carries the time
// of the replay.
struct Held {
    std::shared_ptr<VQDLogger> logger;
    std::optional<platform::Dictionary> parameters; // none: log as it is
};
bool gQueueing = false;           // guarded by VQDLogStore::classLock()
// The reference outlives the lock, so a caller must hold classLock() for as long as it uses the
// list.
std::vector<Held>& heldEvents() { // likewise
    static std::vector<Held> held;
    return held;
}

// Stored events wait here for their notifications, posted in order by one main-queue task per
// burst rather than one task each.
struct PendingPosts {
    std::mutex mutex;
    std::vector<std::pair<const void*, long long>> posts; // sender, session id
};
PendingPosts& pendingPosts() {
    static PendingPosts pending;
    return pending;
}

// Only the append that finds the list empty schedules a task. If three events are stored before
// the main queue gets to it, the sizes seen are 1, 2 and 3, and the one task posts all three.
void postEventAdded(const void* sender, long long sessionID) {
    auto& pending = pendingPosts();
    {
        std::lock_guard lock(pending.mutex);
        pending.posts.emplace_back(sender, sessionID);
        if (pending.posts.size() > 1) return; // the task on its way posts this one too
    }
    platform::DispatchQueue::main()->async([] {
        std::vector<std::pair<const void*, long long>> posts;
        {
            auto& pending = pendingPosts();
            std::lock_guard lock(pending.mutex);
            // Emptying the list under the lock makes the next stored event schedule a fresh task.
            // Posting happens after the lock is released, so slow observers do not hold up the
            // store's queue.
            posts.swap(pending.posts);
        }
        for (const auto& [sender, sessionID] : posts)
            platform::NotificationCenter::defaultCenter().post(
                kVQDLogCenterEventAddedNotification, sender,
                platform::Dictionary{{kVQDLogCenterEventAddedSessionIDKey, platform::Value(sessionID)}});
    });
}

// False when the key is missing or its value is not a string.
bool isText(const VQDEventParameters& p, const char* key, const char* text) {
    const platform::Value* found = p.find(key);
    return found && found->isString() && found->string() == text;
}
} // namespace

VQDLogger::VQDLogger(std::string eventName, std::string groupName)
    : eventName_(std::move(eventName)), groupName_(std::move(groupName)) {}

VQDLogger::~VQDLogger() {
    for (auto& [name, token] : observers_) platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// The logger has to be owned by a shared_ptr, because its notification observers reach it through
// weak_from_this().
std::shared_ptr<VQDLogger> VQDLogger::loggerWithEvent(const std::string& eventName, const std::string& groupName) {
    return std::make_shared<VQDLogger>(eventName, groupName);
}

std::optional<platform::Date> VQDLogger::eventDate() const {
    std::lock_guard lock(mutex_);
    return eventDate_;
}

// A null value removes the key here. That differs from setObject, which stores an empty text for
// no value, and from logWithParameters, which stores the null as it is.
void VQDLogger::addParameters(const platform::Dictionary& parameters) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : parameters) {
        if (value.isNull())
            params_.erase(key);
        else
            params_[key] = value;
    }
}

void VQDLogger::setObject(const std::optional<platform::Value>& value, const std::string& key) {
    std::lock_guard lock(mutex_);
    params_[key] = value ? *value : platform::Value("");
}

std::optional<platform::Value> VQDLogger::objectForKeyedSubscript(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = params_.find(key);
    return found == params_.end() ? std::nullopt : std::optional<platform::Value>(found->second);
}

platform::Dictionary VQDLogger::parameters() const {
    std::lock_guard lock(mutex_);
    return params_;
}

void VQDLogger::log() { logWithOrderedParamKeys(std::nullopt); }

// The parameters are copied here, on the caller's thread, so a standing logger its owner keeps
// changing never races the store's queue.
void VQDLogger::logWithOrderedParamKeys(const std::optional<std::vector<std::string>>&) {
    // The ordered keys are ignored on this path; they matter only to
    // consoleStringWithOrderedParamsKey.
    auto center = VQDLogCenter::sharedVQDLogCenter();
    // With the centre disabled the event is dropped before anything changes, so eventDate() still
    // gives the last log that was taken.
    if (!center->isEnabled()) return;
    auto event = std::make_shared<VQDLoggedEvent>(VQDLoggedEvent{eventName_, groupName_, {}});
    Snapshot snapshot{nullptr, platform::Date::now()};
    {
        // Date and parameters are handled under one lock, so a notification adding parameters on
        // another thread lands either wholly before this event or wholly after it.
        std::lock_guard lock(mutex_);
        eventDate_ = snapshot.date;
        event->parameters = VQDEventParameters(params_);
    }
    snapshot.event = std::move(event);
    insert(*center, std::move(snapshot), this);
}

// The store gets a plain function pointer and plain data, which lets it run successive events in
// one operation. The weak pointer means a waiting event does not keep its centre alive.
void VQDLogger::insert(VQDLogCenter& center, Snapshot snapshot, const void* sender) {
    center.logStore()->performEventInsertion({std::move(snapshot.event), snapshot.date, sender, center.weak_from_this()},
                                             &storeInsertion);
}

void VQDLogger::storeInsertion(platform::ManagedObjectContext& context, VQDLogStore::EventInsertion&& insertion) {
    VQDLogStore::EventInsertion taken = std::move(insertion); // the event goes once stored
    // The centre that took the event stores it; one made meanwhile (after a reset) does not.
    if (auto taker = taken.taker.lock()) storeSnapshot(context, {std::move(taken.event), taken.date}, taken.sender, *taker);
}

// The merged parameters stay in the logger and go out with its later events too. The lock must be
// released before the log call, which takes mutex_ itself.
void VQDLogger::logWithParameters(const platform::Dictionary& parameters, const std::optional<std::vector<std::string>>& keys) {
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : parameters) params_[key] = value;
    }
    logWithOrderedParamKeys(keys);
}

void VQDLogger::storeSnapshot(platform::ManagedObjectContext& context, Snapshot&& snapshot, const void* sender,
                              VQDLogCenter& center) {
    // Without a log or a current session the event is dropped, and no notification is posted.
    auto log = center.logStore()->logInContext(context);
    auto session = log ? log->logCurrentSession() : nullptr;
    if (!session) return;

    const VQDLoggedEvent& event = *snapshot.event;
    // Events of one kind come in runs, and the schema never changes: its answers for the last
    // kind are kept on the store's queue.
    struct Kind {
        std::string event, group, level;
        bool described = false;
    };
    thread_local std::optional<Kind> last;
    // Both names are compared because the level belongs to the pair. A run of A, A, B, A asks the
    // schema three times. An event the schema gives no level counts as "info".
    if (!last || last->event != event.event || last->group != event.group) {
        auto schema = VQDLogSchema::sharedInstance();
        last = Kind{event.event, event.group, schema->levelForEvent(event.event, event.group).value_or("info"),
                    schema->includesGroup(event.group)};
    }
    const std::string& level = last->level;
    const bool described = last->described;
    // The check works on a copy with the same "unknown" substitution the stored texts get. A
    // mismatch is only reported; the event goes on to the filter.
    if (described && center.logEventsToConsole()) {
        platform::Dictionary checked = event.parameters.dictionary();
        if (auto card = checked.find("cardName");
            card != checked.end() && card->second.isString() && card->second.string().empty())
            card->second = "unknown";
        if (!VQDLogSchema::sharedInstance()->areLogParametersValidForEvent(checked, event.event, event.group))
            LoggingManager::userLog("Analytics event " + event.group + "/" + event.event + " does not match its schema");
    }
    // Any one condition lets the event through. Take an "info" event in a described group whose
    // own set is only "error", with no bypass: without session defaults it is dropped, but
    // defaults containing "info" let it pass. The last condition passes everything when the
    // session has neither a set for the group nor defaults.
    const auto& groups = session->sessionGroupDictionary();
    const auto& defaults = session->sessionDefaultLevelSet();
    auto groupLevels = groups.find(event.group);
    bool passes = (groupLevels != groups.end() && groupLevels->second.contains(level)) ||
                  (defaults && defaults->contains(level)) || !described || center.bypassFilters() ||
                  (groupLevels == groups.end() && !defaults);
    if (!passes) return;

    // Each text is the event's own, in place, or one made here (a number's, a redacted one); an
    // empty card name is stored as "unknown". The store's queue reuses both lists, and the made
    // strings' room.
    thread_local std::vector<VQDEventRows::Text> stored;
    thread_local std::vector<std::string> made;
    // This list is cut to the exact parameter count because all of it goes to appendEvent, while
    // `made` only ever grows. After an event with five parameters, one with two leaves two texts
    // here and five strings there.
    stored.resize(event.parameters.size());
    if (made.size() < stored.size()) made.resize(stored.size()); // never grows while texts refer to it
    std::size_t at = 0;
    for (const auto& [key, value] : event.parameters) {
        std::string_view text;
        if (value.isString()) {
            text = value.string();
            if (text.empty() && key == "cardName") text = "unknown";
        } else {
            made[at] = VQDEvent::loggingStringForObject(value);
            text = made[at];
        }
        // The text may be a view of made[at] itself, so it is copied before that string is
        // overwritten, and the view must then be pointed at the new contents.
        if (VQDLogRedaction::mayHoldSecret(text)) {
            made[at] = VQDLogRedaction::redactedText(std::string(text));
            text = made[at];
        }
        stored[at++] = {key, text};
    }
    // The texts refer to the event and to `made`, both gone or overwritten once the next event
    // comes, so nothing may keep these views after the call returns.
    center.logStore()->appendEvent(context, event.event, event.group, level, snapshot.date, stored, session);
    // This follows the append, not the save, so observers can hear of an event whose rows are not
    // yet written.
    postEventAdded(sender, session->sessionIDValue());
}

void VQDLogger::logNowWithEvent(const std::string& event, const std::string& group, VQDEventParameters parameters,
                                const std::vector<std::string>&) {
    if ((event == "uiEvent" || event == "uiEvent2") && isText(parameters, "impression", "tap")) {
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        if (!defaults.boolForKey(kPageFirstInteractionKey)) {
            // The flag is set before the two reports, so a tap logged from inside them does not
            // report a first interaction again.
            defaults.setBool(true, kPageFirstInteractionKey);
            const platform::Value& page = parameters["pageName"];
            const platform::Value& action = parameters[event == "uiEvent" ? "uiElement" : "uiElement2"];
            LOG_GAEvent_PageFirstInteraction::logPageName(page, action);
            VQInAppAnalytics::tagEvent("pageFirstInteraction",
                                       platform::Dictionary{{"pageName", page}, {"action", action}, {"impression", "tap"}});
        }
    }
    // This has to precede the freezing below so that both consumers see "none". A missing
    // itemIDType stays missing.
    if (platform::Value* type = parameters.find("itemIDType"); type && type->isString() && type->string().empty()) *type = "none";

    // From here the event is one immutable object the in-app analytics and the store both keep:
    // neither copies it on this thread.
    std::shared_ptr<const VQDLoggedEvent> logged =
        std::make_shared<const VQDLoggedEvent>(VQDLoggedEvent{event, group, std::move(parameters)});
    // In-app analytics gets the event at once, whether or not it is then held or the centre is
    // enabled. The replay bypasses this call, so a held event is not reported twice.
    VQDLoggerInAppAnalytics::inAppAnalyticsLogEvent(logged);

    {
        std::lock_guard lock(VQDLogStore::classLock());
        // Flag and list are handled under one lock; otherwise the queueing could end between the
        // test and the push, leaving the event stranded in the list. Whether the centre is enabled
        // is asked only at the replay.
        if (gQueueing && !isSessionEvent(event)) {
            heldEvents().push_back({loggerWithEvent(event, group), logged->parameters.dictionary()});
            return;
        }
    }
    auto center = VQDLogCenter::sharedVQDLogCenter();
    if (!center->isEnabled()) return;
    insert(*center, Snapshot{std::move(logged), platform::Date::now()}, nullptr);
}

// Without parameters there is nothing to adjust, and this overload goes to the store alone, not to
// in-app analytics.
void VQDLogger::logNowWithEvent(const std::string& event, const std::string& group) {
    auto logger = loggerWithEvent(event, group);
    {
        std::lock_guard lock(VQDLogStore::classLock());
        if (gQueueing && !isSessionEvent(event)) {
            heldEvents().push_back({logger, std::nullopt});
            return;
        }
    }
    logger->log();
}

void VQDLogger::beginQueueingEventsExceptSession() {
    std::lock_guard lock(VQDLogStore::classLock());
    gQueueing = true;
}

// Clearing the flag and taking the list in one locked step leaves no event behind. The replay runs
// in order of arrival but outside the lock, so other threads can go on logging meanwhile.
void VQDLogger::endQueueingEventsExceptSession() {
    std::vector<Held> held;
    {
        std::lock_guard lock(VQDLogStore::classLock());
        gQueueing = false;
        held.swap(heldEvents());
    }
    for (const auto& h : held) {
        if (h.parameters)
            h.logger->logWithParameters(*h.parameters);
        else
            h.logger->log();
    }
}

bool VQDLogger::isQueueingEvents() {
    std::lock_guard lock(VQDLogStore::classLock());
    return gQueueing;
}

// An exact match on the two names that are never held back, so they can reach the store ahead of
// events logged before them.
bool VQDLogger::isSessionEvent(const std::string& event) { return event == "startSession" || event == "endSession"; }

void VQDLogger::installAsEntry() {
    VQDLoggerEntry::install(
        [](const std::string& event, const std::string& group, VQDEventParameters parameters,
           const std::vector<std::string>& keys) { logNowWithEvent(event, group, std::move(parameters), keys); });
}

void VQDLogger::resetForTesting() {
    {
        std::lock_guard lock(VQDLogStore::classLock());
        gQueueing = false;
        heldEvents().clear();
    }
    // A task already on its way then finds the list empty and posts nothing.
    std::lock_guard lock(pendingPosts().mutex);
    pendingPosts().posts.clear();
}

void VQDLogger::addParameterNotificationName(const std::optional<std::string>& name) {
    if (!name) return;
    std::lock_guard lock(mutex_);
    // Names are counted, and only the first request registers an observer. After two adds, one
    // removal keeps the observer and the second drops it.
    if (notifications_[*name]++ > 0) return;
    observers_[*name] = platform::NotificationCenter::defaultCenter().addObserver(
        *name, nullptr, [weak = weak_from_this()](const platform::Notification& note) {
            if (auto self = weak.lock()) self->notification(note);
        });
}

void VQDLogger::removeParameterNotificationName(const std::optional<std::string>& name) {
    if (!name) return;
    platform::ObserverToken token;
    {
        std::lock_guard lock(mutex_);
        auto found = notifications_.find(*name);
        // An unknown name is ignored; a known one loses one count here, and the observer goes only
        // when the count reaches zero.
        if (found == notifications_.end() || --found->second > 0) return;
        notifications_.erase(found);
        token = observers_[*name];
        observers_.erase(*name);
    }
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// Drops each name whatever its count, so a later removal of one of them does nothing.
void VQDLogger::removeAllParameterNotifications() {
    std::map<std::string, platform::ObserverToken> observers;
    {
        std::lock_guard lock(mutex_);
        observers.swap(observers_);
        notifications_.clear();
    }
    for (auto& [name, token] : observers) platform::NotificationCenter::defaultCenter().removeObserver(token);
}

std::vector<std::string> VQDLogger::parameterNotificationNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, count] : notifications_) names.push_back(name);
    return names;
}

// Each observed notification logs an event, even one without user info. What it carries is merged
// into the logger for good, with null values removing their keys.
void VQDLogger::notification(const platform::Notification& note) {
    if (!note.userInfo.empty()) addParameters(note.userInfo);
    log();
}

// Given keys select and order what is shown, and missing ones are skipped, but the number in
// parentheses counts all parameters: three parameters with two matching keys print "Parameters
// (3)" and two entries.
std::string VQDLogger::consoleStringWithOrderedParamsKey(const std::optional<std::vector<std::string>>& keys) const {
    platform::Dictionary params = parameters();
    auto date = eventDate();
    std::string text = "group: '" + groupName_ + "' event: '" + eventName_ +
                       "' date: " + (date ? VQDEvent::loggingStringForObject(*date) : std::string("(null)")) + " Parameters (" +
                       std::to_string(params.size()) + "): ";
    auto render = [&](const std::string& key, const platform::Value& value) {
        // Decoding comes before redaction so that a secret in URL-encoded form is seen in plain
        // text. A string that cannot be decoded is shown as it is.
        std::string shown = value.isString() ? stringByURLDecoding_vqf(value.string()).value_or(value.string())
                                             : VQDEvent::loggingStringForObject(value);
        text += key + ":'" + VQDLogRedaction::redactedText(shown) + "' ";
    };
    if (keys && !keys->empty()) {
        for (const auto& key : *keys)
            if (auto found = params.find(key); found != params.end()) render(key, found->second);
    } else {
        for (const auto& [key, value] : params) render(key, value);
    }
    return text;
}

namespace {
// Nothing reads the constant; its initialiser registers the reset when the program loads.
[[maybe_unused]] const bool kVQDLoggerResetRegistered = platform::ResetRegistry::add(&VQDLogger::resetForTesting);
} // namespace
