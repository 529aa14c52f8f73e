/*
 * Keeps one background task open for overlapping callers by counting them on the main thread. The
 * begin that takes the count from 0 to 1 opens the task, and the end that brings it back to 0
 * closes it.
 */
#include "VQQuillo/VQLongTaskManager.h"

#include "VQQuillo/VQLog.h"
#include "platform/foundation/SharedInstance.h"

#include <mutex>

std::shared_ptr<VQLongTaskManager> VQLongTaskManager::instance() { return platform::SharedInstance<VQLongTaskManager>::get(); }

void VQLongTaskManager::resetForTesting() { platform::SharedInstance<VQLongTaskManager>::reset(); }

void VQLongTaskManager::begin() {
    dispatch_main_queue_sync([self = shared_from_this()] {
        if (++self->taskCount_ != 1) {
            return;
        }
        // The handler holds the manager weakly, so an open task does not keep it alive.
        std::weak_ptr<VQLongTaskManager> weak = self;
        self->backgroundTaskIdentifier_ = platform::BackgroundTasks::begin("VQLongTaskManager", [weak] {
            // Run on the main thread by the platform; the count stays as it is.
            auto manager = weak.lock();
            VQAssert(false, "background task expiration triggered");
            if (manager && manager->backgroundTaskIdentifier_ != platform::BackgroundTasks::kInvalid) {
                platform::BackgroundTasks::end(manager->backgroundTaskIdentifier_);
                manager->backgroundTaskIdentifier_ = platform::BackgroundTasks::kInvalid;
            }
        });
    });
}

void VQLongTaskManager::end() {
    // Being queued, this can run after a later begin made on the main thread: 1 to 2, then 1, and
    // the task stays open.
    dispatch_main_queue([self = shared_from_this()] {
        if (--self->taskCount_ > 0) {
            return;
        }
        VQAssert(self->taskCount_ == 0, "mismatched background task calls");
        VQAssert(self->backgroundTaskIdentifier_ != platform::BackgroundTasks::kInvalid, "invalid background task");
        if (self->backgroundTaskIdentifier_ != platform::BackgroundTasks::kInvalid) {
            platform::BackgroundTasks::end(self->backgroundTaskIdentifier_);
            self->backgroundTaskIdentifier_ = platform::BackgroundTasks::kInvalid;
        }
        // An unmatched end leaves -1 here; back at 0, the next begin opens a task again.
        self->taskCount_ = 0;
    });
}
