#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/system/BackgroundTasks.h"

#include <atomic>
#include <functional>
#include <memory>

class VQDLogStore;
class VQDLogReporter;

// The owner of analytics logging: the store and the reporter, the switches the logger reads,
// and the log sessions through the application's life: a new session at launch and after a
// background time-out, the session ended and everything uploaded when the application stays
// 18 s in the background. Main thread, except the switches, which any thread may read.
class VQDLogCenter : public std::enable_shared_from_this<VQDLogCenter> {
public:
    using Completion = std::function<void()>;
    static constexpr double kBackgroundStartDelay = 3;
    static constexpr double kBackgroundSessionTimeout = 15;
    static constexpr const char* kAppSessionRefreshedNotification = "kPRVAppSessionRefreshedNotification";

    static std::shared_ptr<VQDLogCenter> sharedVQDLogCenter();
    static void resetForTesting();

    VQDLogCenter();
    ~VQDLogCenter();

    bool isEnabled() const { return enabled_; }
    // An unchanged flag does nothing and does not complete.
    void setEnabled(bool enabled, Completion completion = nullptr);
    bool bypassFilters() const { return bypassFilters_; }
    void setBypassFilters(bool on) { bypassFilters_ = on; }
    bool logEventsToConsole() const { return logEventsToConsole_; }
    void setLogEventsToConsole(bool on) { logEventsToConsole_ = on; }
    bool staleness5s() const { return staleness5s_; }
    void setStaleness5s(bool on);
    bool logReportsToConsole() const { return logReportsToConsole_; }
    void setLogReportsToConsole(bool on);

    const std::shared_ptr<VQDLogStore>& logStore() const { return logStore_; }
    const std::shared_ptr<VQDLogReporter>& logReporter() const { return logReporter_; }
    double sessionDuration() const { return sessionDuration_; }

    void beginNewSessionCompletion(Completion completion);
    void endExistingSessionCompletion(Completion completion);

    void appSessionRefreshed();
    void checkAppSessionExpired();
    void appWillResignActive();
    void appDidEnterBackground();
    void appWillEnterForeground();
    // Every event handed in so far is on disk before this returns: the process is about to end.
    void appWillTerminate();
    void backgroundSessionTimerFired();
    bool isHoldingBackgroundTask() const { return backgroundTask_ != platform::BackgroundTasks::kInvalid; }

private:
    void observe();
    void startBackgroundSessionTimer(double interval);
    void stopBackgroundSessionTimer();
    void runCleanup();

    platform::SequenceChecker mainThread_;
    std::atomic<bool> enabled_{false};
    std::atomic<bool> bypassFilters_{false};
    std::atomic<bool> staleness5s_{false};
    std::atomic<bool> logEventsToConsole_{false};
    std::atomic<bool> logReportsToConsole_{false};
    std::shared_ptr<VQDLogStore> logStore_;
    std::shared_ptr<VQDLogReporter> logReporter_;
    double sessionDuration_ = 0;
    std::shared_ptr<platform::Timer> backgroundSessionTimer_;
    std::shared_ptr<platform::Timer> backgroundStartDelay_;
    platform::BackgroundTasks::Identifier backgroundTask_ = platform::BackgroundTasks::kInvalid;
    Completion endAndCleanup_;
    Completion endSessionAndReport_;
    bool forcedLogReportingInBackgroundFinished_ = false;
    bool forceCreateNewSessionWhileAppInBackgroundRequired_ = false;
    bool sessionDidEndDueToBackgroundTimeout_ = false;
    std::vector<platform::ScopedObserver> observers_;
};
