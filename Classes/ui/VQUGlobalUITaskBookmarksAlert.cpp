/*
 * Adds a progress entry when the task starts, keeps its identifier, and lets a delayed block on
 * the main queue call end(), which removes that entry and marks the task finished. The block holds
 * the task weakly, so the timer does not keep it alive.
 */
#include "Classes/ui/VQUGlobalUITaskBookmarksAlert.h"

#include "Classes/ui/VQFTaskProgress.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "platform/foundation/DispatchQueue.h"

void VQUGlobalUITaskBookmarksAlert::start() {
    markTaskAsExecuting();
    if (auto controller = globalTaskViewController(); controller && controller->taskProgressGroup())
        progressIdentifier_ =
            controller->taskProgressGroup()->addTaskProgress(VQFTaskProgress::initWithTaskProgressType(progressType()));
    std::weak_ptr<VQUGlobalUITask> weak = weak_from_this();
    platform::DispatchQueue::main()->after(kShowTime, [weak] {
        if (auto self = std::static_pointer_cast<VQUGlobalUITaskBookmarksAlert>(weak.lock())) self->end();
    });
}

void VQUGlobalUITaskBookmarksAlert::end() {
    // The timer may fire after someone has already called end(); this check makes the later call
    // do nothing.
    if (isFinished()) return;
    if (auto controller = globalTaskViewController(); controller && controller->taskProgressGroup())
        controller->taskProgressGroup()->removeTaskProgressWithIdentifier(progressIdentifier_);
    progressIdentifier_.reset();
    markTaskAsFinished();
}
