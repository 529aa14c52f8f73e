/*
 * Ties the log store and the reporter to the application's life cycle. Notifications arrive
 * through observers that hold the center weakly; they save the log, start uploads, or end and
 * begin sessions. In the background two things run side by side, an upload and a timer, and the
 * session is ended only when both are through. The closures endAndCleanup_ and
 * endSessionAndReport_ carry that state from one step to the next and exist only while a
 * background task is held. Apart from the atomic switches, the state belongs to the main thread.
 */
#include "Classes/logging/VQDLogCenter.h"

#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/logging/VQDLogReporter.h"
#include "Classes/logging/VQDLogSessionSettings.h"
#include "Classes/logging/VQDLogStore.h"
#include "Classes/logging/VQDLogger.h"
#include "Classes/net/VQLApplicationNotifications.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"

namespace {
platform::UserDefaults& centerDefaults() { return platform::UserDefaults::standardUserDefaults(); }
} // namespace

std::shared_ptr<VQDLogCenter> VQDLogCenter::sharedVQDLogCenter() {
    // observe takes weak_from_this, which is empty until a shared_ptr owns the center, so it runs
    // here and not in the constructor.
    return platform::SharedInstance<VQDLogCenter>::get([] {
        auto center = std::make_shared<VQDLogCenter>();
        center->observe();
        return center;
    });
}

void VQDLogCenter::resetForTesting() { platform::SharedInstance<VQDLogCenter>::reset(); }

// The session duration saved by an earlier refresh applies until appSessionRefreshed brings a new
// one.
VQDLogCenter::VQDLogCenter()
    : logStore_(std::make_shared<VQDLogStore>()), logReporter_(VQDLogReporter::initWithLogStore(logStore_)),
      sessionDuration_(centerDefaults().doubleForKey("session_duration")) {}

VQDLogCenter::~VQDLogCenter() {
    // The observers go first, so no notification arrives while the rest is taken down. A
    // background task still held is ended too, as nothing else would end it afterwards.
    observers_.clear();
    if (backgroundSessionTimer_) backgroundSessionTimer_->cancel();
    if (backgroundStartDelay_) backgroundStartDelay_->cancel();
    if (backgroundTask_ != platform::BackgroundTasks::kInvalid) platform::BackgroundTasks::end(backgroundTask_);
    logStore_->invalidate();
}

void VQDLogCenter::observe() {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<VQDLogCenter> weak = weak_from_this();
    // The handlers hold the center weakly: observers_ belongs to the center, and a strong
    // reference would keep it alive for good.
    auto on = [&](const char* name, void (VQDLogCenter::*handler)()) {
        observers_.emplace_back(center, center.addObserver(name, nullptr, [weak, handler](const platform::Notification&) {
            if (auto self = weak.lock()) ((*self).*handler)();
        }));
    };
    on(kAppSessionRefreshedNotification, &VQDLogCenter::appSessionRefreshed);
    on(kVQLApplicationWillResignActiveNotification, &VQDLogCenter::appWillResignActive);
    on(kVQLApplicationDidEnterBackgroundNotification, &VQDLogCenter::appDidEnterBackground);
    on(kVQLApplicationWillEnterForegroundNotification, &VQDLogCenter::appWillEnterForeground);
    on(kVQLApplicationWillTerminateNotification, &VQDLogCenter::appWillTerminate);
    // The in-app analytics counters follow the console switch.
    VQInAppAnalytics::setConsoleLoggingSwitch([weak] {
        // With the center gone the switch reads as off.
        auto self = weak.lock();
        return self && self->logEventsToConsole();
    });
}

void VQDLogCenter::setEnabled(bool enabled, Completion completion) {
    mainThread_.checkCalledOnValidSequence();
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // enabled_ changes at once, but the reporter follows only when the store has finished its own
    // switch. The completion runs last, and also when the center is gone by then.
    logStore_->setEnabled(enabled, [weak = weak_from_this(), enabled, completion] {
        if (auto self = weak.lock()) self->logReporter_->setEnabled(enabled);
        if (completion) completion();
    });
}

void VQDLogCenter::setStaleness5s(bool on) {
    // exchange returns the previous value, so test and change are one step, and the reporter hears
    // only of real changes.
    if (staleness5s_.exchange(on) != on) logReporter_->setStaleness5s(on);
}

void VQDLogCenter::setLogReportsToConsole(bool on) {
    if (logReportsToConsole_.exchange(on) != on) logReporter_->setLogReportsToConsole(on);
}

void VQDLogCenter::beginNewSessionCompletion(Completion completion) {
    mainThread_.checkCalledOnValidSequence();
    // With logging off there is no session to start, yet the completion still runs, at once, so a
    // caller waiting for it goes on. appWillEnterForeground depends on this to close its queueing.
    if (enabled_)
        logStore_->createNewSessionCompletion(std::move(completion));
    else if (completion)
        completion();
}

void VQDLogCenter::endExistingSessionCompletion(Completion completion) {
    mainThread_.checkCalledOnValidSequence();
    if (enabled_)
        logStore_->endExistingSessionCompletion(std::move(completion));
    else if (completion)
        completion();
}

void VQDLogCenter::appSessionRefreshed() {
    mainThread_.checkCalledOnValidSequence();
    auto settings = VQDLogSessionSettings::current();
    if (!settings) return;
    sessionDuration_ = settings->sessionDuration;
    centerDefaults().setDouble(sessionDuration_, "session_duration");
    double interval = settings->logMaxUpdateCheckInterval;
    // An interval of 0 leaves the saved one in force. Expiry is checked here only when the
    // interval has changed.
    if (interval != 0 && interval != centerDefaults().doubleForKey("log_max_update_chck_interval")) {
        centerDefaults().setDouble(interval, "log_max_update_chck_interval");
        checkAppSessionExpired();
    }
    // A refresh without a token keeps the saved one, and it is the saved one that goes to the
    // store below.
    if (settings->logToken) centerDefaults().setObject(platform::Value(*settings->logToken), "log_token");
    logStore_->setCurrentSessionGroups(settings->logGroups, settings->defaultLogLevels,
                                       centerDefaults().stringForKey("log_token"));
}

void VQDLogCenter::checkAppSessionExpired() {
    double interval = centerDefaults().doubleForKey("log_max_update_chck_interval");
    auto settings = VQDLogSessionSettings::current();
    if (interval == 0 || !settings || !settings->lastRefreshDate) return;
    // With an interval of 600, a refresh 600 s old asks for a new session and one 599 s old does
    // not.
    if (platform::Date::now().timeIntervalSince(*settings->lastRefreshDate) >= interval)
        VQDLogSessionSettings::requestNewSession();
}

void VQDLogCenter::appWillResignActive() {
    if (enabled_) logStore_->saveWithCompletion([] {});
}

void VQDLogCenter::appWillTerminate() {
    mainThread_.checkCalledOnValidSequence();
    if (!enabled_) return;
    logStore_->saveBeforeExit();
    // Work the main queue still runs before the process ends may log more: saved once it has.
    platform::DispatchQueue::main()->async([store = logStore_] { store->saveBeforeExit(); });
}

void VQDLogCenter::runCleanup() {
    // endAndCleanup_ is emptied before the call, so a second call does nothing, and the running
    // closure is not destroyed when it sets the member to nullptr itself.
    if (auto cleanup = std::exchange(endAndCleanup_, nullptr)) cleanup();
}

void VQDLogCenter::appDidEnterBackground() {
    mainThread_.checkCalledOnValidSequence();
    // A held task means an earlier notification is still being served; starting again would
    // overwrite its closures and lose its identifier.
    if (!enabled_ || backgroundTask_ != platform::BackgroundTasks::kInvalid) return;
    std::weak_ptr<VQDLogCenter> weak = weak_from_this();
    endAndCleanup_ = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->stopBackgroundSessionTimer();
        if (self->backgroundTask_ != platform::BackgroundTasks::kInvalid) {
            platform::BackgroundTasks::end(std::exchange(self->backgroundTask_, platform::BackgroundTasks::kInvalid));
        }
        self->endAndCleanup_ = nullptr;
        self->endSessionAndReport_ = nullptr;
    };
    // When the system's time runs out, cleanup hops to the main queue, where the center's state
    // belongs.
    backgroundTask_ = platform::BackgroundTasks::begin("log session", [weak] {
        platform::DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock()) self->runCleanup();
        });
    });
    if (backgroundTask_ == platform::BackgroundTasks::kInvalid) {
        endAndCleanup_ = nullptr;
    } else {
        // Both flags start afresh for each stay in the background; values left from an earlier one
        // would let the session end before this upload is through.
        forcedLogReportingInBackgroundFinished_ = false;
        forceCreateNewSessionWhileAppInBackgroundRequired_ = false;
        // Ends the session, saves, uploads and cleans up, each step started by the completion of
        // the one before. The time-out flag is set as soon as the session has ended, so a return
        // to the foreground during the upload still begins a new session.
        endSessionAndReport_ = [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->forceCreateNewSessionWhileAppInBackgroundRequired_ = false;
            self->endExistingSessionCompletion([weak] {
                auto self = weak.lock();
                if (!self) return;
                self->sessionDidEndDueToBackgroundTimeout_ = true;
                self->logStore_->saveWithCompletion([weak] {
                    auto self = weak.lock();
                    if (!self) return;
                    self->logReporter_->forceLogReportingWithCompletion([weak] {
                        if (auto self = weak.lock()) self->runCleanup();
                    });
                });
            });
        };
        // The delay of 3 s only starts the 15 s timer, which makes the 18 s in all.
        backgroundStartDelay_ = platform::DispatchQueue::main()->after(kBackgroundStartDelay, [weak] {
            if (auto self = weak.lock()) self->startBackgroundSessionTimer(kBackgroundSessionTimeout);
        });
        logStore_->saveWithCompletion([weak] {
            auto self = weak.lock();
            if (!self) return;
            self->logReporter_->forceLogReportingWithCompletion([weak] {
                auto self = weak.lock();
                if (!self) return;
                self->forcedLogReportingInBackgroundFinished_ = true;
                // True when the timer fired during the upload: backgroundSessionTimerFired then
                // only set the flag and left the ending of the session to this place.
                if (self->forceCreateNewSessionWhileAppInBackgroundRequired_ && self->endSessionAndReport_)
                    self->endSessionAndReport_();
            });
        });
    }
    centerDefaults().setObject(platform::Value(platform::Date::now()), "log_background_time");
}

void VQDLogCenter::backgroundSessionTimerFired() {
    stopBackgroundSessionTimer();
    if (!forcedLogReportingInBackgroundFinished_) {
        forceCreateNewSessionWhileAppInBackgroundRequired_ = true;
        return;
    }
    forceCreateNewSessionWhileAppInBackgroundRequired_ = false;
    // Empty once cleanup has run, in which case there is nothing left to end.
    if (endSessionAndReport_) endSessionAndReport_();
}

void VQDLogCenter::startBackgroundSessionTimer(double interval) {
    stopBackgroundSessionTimer();
    backgroundSessionTimer_ = platform::DispatchQueue::main()->after(interval, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->backgroundSessionTimerFired();
    });
}

void VQDLogCenter::stopBackgroundSessionTimer() {
    // Both timers are stopped. After a return within the first 3 s, a delay left running would
    // start the session timer in the foreground.
    if (backgroundSessionTimer_) backgroundSessionTimer_->cancel();
    backgroundSessionTimer_.reset();
    if (backgroundStartDelay_) backgroundStartDelay_->cancel();
    backgroundStartDelay_.reset();
}

void VQDLogCenter::appWillEnterForeground() {
    mainThread_.checkCalledOnValidSequence();
    if (!enabled_) return;
    // Comes first, so that the timers are stopped and the task released even when the session did
    // not time out and no new one is needed.
    runCleanup();
    if (!sessionDidEndDueToBackgroundTimeout_) return;
    sessionDidEndDueToBackgroundTimeout_ = false;
    // Queueing begins before the new session is asked for and ends in its completion, so the two
    // calls must stay paired.
    VQDLogger::beginQueueingEventsExceptSession();
    beginNewSessionCompletion([] { VQDLogger::endQueueingEventsExceptSession(); });
}
