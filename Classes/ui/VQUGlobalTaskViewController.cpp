/*
 * Runs app-wide UI tasks and hosts the root controller's view with the navigation bar above it. A
 * submitted task waits in queue_, moves to executing_ once mayStart allows it and is then started,
 * while an instant task goes straight to executing_. A task's end arrives through its flag
 * observer in taskFlagChanged, which runs the completion, removes the task and serves the queue
 * again. The observer therefore has to be attached before the start, because a task may end inside
 * start().
 */
#include "Classes/ui/VQUGlobalTaskViewController.h"

#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUNavigationTabBar.h"

#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {
// Posted by the application shell when the app returns after its background time-out.
const char* const kAppSessionTimedOut = "AppSessionTimedOut";
} // namespace

std::shared_ptr<VQUGlobalTaskViewController>
VQUGlobalTaskViewController::initWithLocalRootViewController(ViewControllerPtr root) {
    auto controller = std::make_shared<VQUGlobalTaskViewController>(std::move(root));
    // Done after construction because shared_from_this() needs an owning shared_ptr, which does
    // not exist while the constructor runs.
    controller->setUp();
    return controller;
}

VQUGlobalTaskViewController::VQUGlobalTaskViewController(ViewControllerPtr root) : localRootViewController_(std::move(root)) {
    queue_.reserve(10);
    executing_.reserve(10);
    taskProgressGroup_ = VQFTaskProgressGroup::init();
    taskProgressAlertVC_ = VQUTaskProgressAlertViewController::initWithTaskProgressGroup(taskProgressGroup_);
}

void VQUGlobalTaskViewController::setUp() {
    auto self = std::static_pointer_cast<VQUGlobalTaskViewController>(shared_from_this());
    taskProgressAlertVC_->view(); // loaded at once, so it hears the group from the first record on
    taskProgressAlertVC_->setDelegate(std::static_pointer_cast<VQUTaskProgressAlertViewControllerDelegate>(self));
    // Held weakly so that the notification block does not keep the controller alive.
    std::weak_ptr<VQUGlobalTaskViewController> weak = self;
    auto& center = NotificationCenter::defaultCenter();
    timeOutObserver_ = ScopedObserver(center, center.addObserver(kAppSessionTimedOut, nullptr, [weak](const Notification& n) {
        if (auto controller = weak.lock()) controller->appSessionTimedOut(n);
    }));
}

VQUGlobalTaskViewController::~VQUGlobalTaskViewController() {
    for (auto& [task, timer] : stuckTimers_) timer->cancel();
}

void VQUGlobalTaskViewController::loadView() {
    auto root = std::make_shared<View>(Screen::bounds());
    setView(root);
    normalLevelContainerView_ = std::make_shared<View>(root->bounds());
    normalLevelContainerView_->setBackgroundColor(Color::clearColor());
    normalLevelContainerView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(normalLevelContainerView_);
    if (localRootViewController_) {
        addChildViewController(localRootViewController_);
        ViewPtr content = localRootViewController_->view();
        content->setFrame(normalLevelContainerView_->bounds());
        content->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        normalLevelContainerView_->addSubview(content);
        localRootViewController_->didMoveToParentViewController(this);
    }
    // Added after the content view, so the bar is drawn above it.
    normalLevelContainerView_->addSubview(VQUNavigationTabBar::sharedInstance());
}

void VQUGlobalTaskViewController::viewWillLayoutSubviews() {
    const Rect b = normalLevelContainerView_ ? normalLevelContainerView_->bounds() : Rect();
    const double h = VQUNavigationTabBar::tabBarHeight();
    // Placed in the container's coordinates: in a container 800 high, a bar of 50 gets y = 750.
    VQUNavigationTabBar::sharedInstance()->setFrame({b.x(), b.height() - h, b.width(), h});
}

void VQUGlobalTaskViewController::submitGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task) {
    if (!task) return;
    queue_.push_back(task);
    addKVOObserversToGlobalUITask(task);
    executeNextGlobalUITaskIfPossible();
}

bool VQUGlobalTaskViewController::submitUniqueGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task) {
    if (!task) return false;
    const VQUGlobalUITask& newTask = *task;
    // typeid on a reference to a polymorphic class gives the dynamic class, so two different
    // subclasses are not taken for the same task unless a list says so.
    const std::type_index newClass = typeid(newTask);
    const auto newClasses = task->internalGlobalUITaskClasses();
    // Matches in either direction: equal classes, the other's class in the new task's list, or the
    // new class in the other's list. It is enough for one of the two tasks to name the other.
    auto same = [&](const std::shared_ptr<VQUGlobalUITask>& other) {
        const VQUGlobalUITask& otherTask = *other;
        const std::type_index otherClass = typeid(otherTask);
        return otherClass == newClass || taskClassExistsInTaskClassArray(otherClass, newClasses) ||
               taskClassExistsInTaskClassArray(newClass, other->internalGlobalUITaskClasses());
    };
    if (std::any_of(executing_.begin(), executing_.end(), same) || std::any_of(queue_.begin(), queue_.end(), same)) {
        // Dropped without a start; the cancellation and the completion tell whoever waits on it.
        task->_vqDoFinalCancellationStep();
        // A task that was never submitted has no observer from this controller, so taskFlagChanged
        // will not run its completion. The block is copied out and cleared first, so a nested look
        // at the task finds none to run again.
        if (auto completion = task->completionBlockNoRetainCycle()) {
            task->setCompletionBlockNoRetainCycle(nullptr);
            completion();
        }
        return false;
    }
    submitGlobalUITask(task);
    return true;
}

// Skips both the queue and mayStart, so the task starts whatever else is running. It still counts
// as running when later queue heads are checked.
void VQUGlobalTaskViewController::executeInstantGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task) {
    if (!task) return;
    executing_.push_back(task);
    addKVOObserversToGlobalUITask(task);
    startGlobalUITask(task);
}

// Decides by the head's execution type against the running tasks. With two type-2 tasks running, a
// type-2 head starts, while a type-0 head waits for both to end. all_of is true for an empty list,
// so types 1 and 2 also start when nothing runs.
bool VQUGlobalTaskViewController::mayStart(const VQUGlobalUITask& head) const {
    switch (head.executionType()) {
    case 0: return executing_.empty();
    case 2: return std::all_of(executing_.begin(), executing_.end(), [](const auto& t) { return t->executionType() == 2; });
    case 1:
        return std::all_of(executing_.begin(), executing_.end(),
                           [&](const auto& t) { return std::type_index(typeid(*t)) == std::type_index(typeid(head)); });
    default: return true;
    }
}

void VQUGlobalTaskViewController::executeNextGlobalUITaskIfPossible() {
    while (!cancelAll_ && !queue_.empty()) {
        // A copy of the pointer, because the erase below destroys the queue's element. The front
        // is read afresh on each pass, since start() may end the task and re-enter this method.
        std::shared_ptr<VQUGlobalUITask> head = queue_.front();
        if (!mayStart(*head)) return; // strictly in order: nothing behind it starts either
        queue_.erase(queue_.begin());
        // Listed as running before the start, so a nested call from start() already counts it in
        // mayStart.
        executing_.push_back(head);
        startGlobalUITask(head);
    }
}

void VQUGlobalTaskViewController::startGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task) {
    task->setGlobalTaskViewController(std::static_pointer_cast<VQUGlobalTaskViewController>(shared_from_this()));
    task->setWindowViewController(VQUIAssistant::sharedInstance()->appWideWindowViewController());
    // A time-out of zero or less turns the watchdog off, and persistent tasks never get one. The
    // timer is stored before start() so that a task ending at once finds it in removeGlobalUITask
    // and has it cancelled.
    if (stuckTaskTimeout_ > 0 && !task->persistsAfterFastAppSwitchingTimeout()) {
        std::weak_ptr<VQUGlobalUITask> weakTask = task;
        std::weak_ptr<VQUGlobalTaskViewController> weakSelf =
            std::static_pointer_cast<VQUGlobalTaskViewController>(shared_from_this());
        stuckTimers_[task.get()] = RunLoop::main().schedule(stuckTaskTimeout_, [weakTask, weakSelf] {
            auto self = weakSelf.lock();
            auto stuck = weakTask.lock();
            if (!self || !stuck) return;
            if (std::find(self->executing_.begin(), self->executing_.end(), stuck) != self->executing_.end())
                stuck->cancelAnimated(false);
        });
    }
    task->start();
}

// Works for a waiting or a running task, as both lists are searched. Pass a pointer held by the
// caller, not an element of either list, because the lists are edited while the argument is still
// in use.
void VQUGlobalTaskViewController::removeGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task) {
    task->cleanUpForRemoving();
    std::erase(executing_, task);
    std::erase(queue_, task);
    if (auto it = stuckTimers_.find(task.get()); it != stuckTimers_.end()) {
        it->second->cancel();
        stuckTimers_.erase(it);
    }
}

void VQUGlobalTaskViewController::addKVOObserversToGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task) {
    std::weak_ptr<VQUGlobalTaskViewController> weak = std::static_pointer_cast<VQUGlobalTaskViewController>(shared_from_this());
    // The task owns this observer and the controller owns the task, so a strong capture would form
    // an ownership cycle.
    observations_[task.get()] = task->addFlagObserver([weak](VQUGlobalUITask& changed, const std::string&) {
        if (auto self = weak.lock()) self->taskFlagChanged(changed);
    });
}

void VQUGlobalTaskViewController::removeKVOObserversFromGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task) {
    auto it = observations_.find(task.get());
    if (it == observations_.end()) return;
    task->removeFlagObserver(it->second);
    observations_.erase(it);
}

// Called for each flag announcement; a mere start is ignored. The order matters: observation ends
// first so that the end is handled once, the completion runs before removeGlobalUITask clears it,
// and the queue is served last, when the task no longer blocks mayStart.
void VQUGlobalTaskViewController::taskFlagChanged(VQUGlobalUITask& changed) {
    if (!changed.isFinished() && !changed.isCancelled()) return;
    std::shared_ptr<VQUGlobalUITask> task = changed.shared_from_this();
    // Keeps the controller alive through the steps below, even if the completion releases its last
    // other owner.
    auto keep = shared_from_this();
    removeKVOObserversFromGlobalUITask(task);
    if (auto completion = task->completionBlockNoRetainCycle()) completion();
    removeGlobalUITask(task);
    executeNextGlobalUITaskIfPossible();
}

// Searches depth first: for C in {A, group {B, C}}, A fails, the group is opened and C matches. A
// group's own type is not compared, and a group without a member function adds nothing. Groups
// must not contain themselves, directly or through others, or the recursion would not end.
bool VQUGlobalTaskViewController::taskClassExistsInTaskClassArray(const std::type_index& taskClass,
                                                                  const std::vector<VQUGlobalUITaskClass>& classes) {
    for (const VQUGlobalUITaskClass& element : classes) {
        if (element.isTaskClass) {
            if (element.type == taskClass) return true;
        } else if (element.groupMembers && taskClassExistsInTaskClassArray(taskClass, element.groupMembers())) {
            return true;
        }
    }
    return false;
}

void VQUGlobalTaskViewController::cancelAllGlobalUITasksOnlyNonpersistent(bool onlyNonpersistent) {
    // Each cancellation leads back to executeNextGlobalUITaskIfPossible through taskFlagChanged;
    // this flag stops it from starting waiting tasks in the middle of the sweep.
    cancelAll_ = true;
    // A separate list, because cancelling removes tasks from the originals. Running tasks go
    // first, newest to oldest, then the waiting ones in queue order.
    std::vector<std::shared_ptr<VQUGlobalUITask>> tasks(executing_.rbegin(), executing_.rend());
    tasks.insert(tasks.end(), queue_.begin(), queue_.end());
    for (const auto& task : tasks) {
        if (onlyNonpersistent && task->persistsAfterFastAppSwitchingTimeout()) continue;
        task->cancelAnimated(false);
    }
    cancelAll_ = false;
}

// Brings the alert in line with the number of progress records: none dismisses it, otherwise it is
// resized if present and presented if not. Without a presenter nothing happens.
void VQUGlobalTaskViewController::taskProgressAlertViewNumberOfTasksChanged(VQUTaskProgressAlertViewController& alertVC) {
    auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    if (!presenter) return;
    ViewControllerPtr alert = alertVC.shared_from_this();
    const std::size_t n = alertVC.taskProgressGroup()->allTaskProgressIdentifiers().size();
    const bool shown = presenter->isAlertViewControllerPresent(alert);
    if (n == 0) {
        if (shown) presenter->dismissAlertViewController(alert, true, nullptr);
        return;
    }
    const double h = alertVC.requiredHeightForAlert();
    if (shown) {
        presenter->resizeAlertViewController(alert, {300, h}, true, true, nullptr);
        return;
    }
    const Rect b = view()->bounds();
    const double width = 0.8 * b.width();
    // Centred, then moved 6 down, with the origin floored to whole units. For bounds of 375 by 667
    // and h = 150, the width is 300, x is 37 and y is 258 + 6 = 264.
    const Rect rect(std::floor((b.width() - width) / 2), std::floor((b.height() - h) / 2) + 6, width, h);
    presenter->presentAlertViewControllerInRect(alert, rect, nullptr, {}, true, nullptr, false, true);
}
