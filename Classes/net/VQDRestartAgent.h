#pragma once

#include <functional>
#include <memory>
#include <mutex>

// Counts background work so that a full restart of the application waits for it: a restart
// asked for while work runs is deferred and performed when the last piece of work ends.
class VQDRestartAgent {
public:
    static std::shared_ptr<VQDRestartAgent> sharedVQDRestartAgent();
    static void resetForTesting();

    void beginBackgroundTask();
    // At a count of 0 a deferred restart runs at once. An end without a begin is ignored.
    void endBackgroundTask();
    int backgroundTaskCount() const;

    // Performs the restart now, or defers it while background work runs.
    void requestFullRestart();
    bool isFullRestartDeferred() const;
    void performFullRestartActionsIfNeeded();

    // What a full restart does; set by whoever owns the restartable state.
    void setFullRestartActions(std::function<void()> actions);

private:
    mutable std::mutex mutex_;
    int count_ = 0;
    bool deferred_ = false;
    std::function<void()> actions_;
};
