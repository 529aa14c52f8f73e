#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/system/BackgroundTasks.h"

#include <memory>

// Keeps one application background task while any nested long task is open. Its state is
// touched only on the main thread: begin runs there (waiting when called elsewhere), end is
// queued there.
class VQ_EXPORT VQLongTaskManager : public std::enable_shared_from_this<VQLongTaskManager> {
public:
    static std::shared_ptr<VQLongTaskManager> instance();
    static void resetForTesting();

    void begin();
    void end();

    // Read on the main thread.
    long taskCount() const { return taskCount_; }
    platform::BackgroundTasks::Identifier backgroundTaskIdentifier() const { return backgroundTaskIdentifier_; }

private:
    long taskCount_ = 0;
    platform::BackgroundTasks::Identifier backgroundTaskIdentifier_ = platform::BackgroundTasks::kInvalid;
};
