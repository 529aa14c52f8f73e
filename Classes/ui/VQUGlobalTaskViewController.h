#pragma once

#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalUITask.h"
#include "Classes/ui/VQUTaskProgressAlertViewController.h"
#include "Classes/ui/VQViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewController.h"

#include <map>
#include <memory>
#include <vector>

// Runs the app-wide UI tasks: a queue of waiting tasks served strictly in submission order under
// each task's execution type, and the list of running ones. It learns of a task's end from its
// flags, runs the task's completion and starts what may follow. It contains the central
// navigation controller and the bottom bar, and owns the task progress group and its alert.
// Main thread only.
class VQUGlobalTaskViewController : public platform::ViewController,
                                    public VQUTaskProgressAlertViewControllerDelegate,
                                    public VQUNavigationAnswering {
public:
    // A running task that has not ended after this long is cancelled as the session time-out
    // would cancel it: long enough for any dialogue a task holds with the user (a sign-in in the
    // browser), short enough that later work does not wait for the rest of the session.
    static constexpr double kDefaultStuckTaskTimeout = 300;

    static std::shared_ptr<VQUGlobalTaskViewController> initWithLocalRootViewController(platform::ViewControllerPtr root);
    explicit VQUGlobalTaskViewController(platform::ViewControllerPtr root);
    ~VQUGlobalTaskViewController() override;
    std::string className() const override { return "VQUGlobalTaskViewController"; }

    const platform::ViewControllerPtr& localRootViewController() const { return localRootViewController_; }
    const platform::ViewPtr& normalLevelContainerView() const { return normalLevelContainerView_; }
    const std::vector<std::shared_ptr<VQUGlobalUITask>>& queueOfAwaitingGlobalUITasks() const { return queue_; }
    const std::vector<std::shared_ptr<VQUGlobalUITask>>& arrayOfExecutingGlobalUITasks() const { return executing_; }
    const std::shared_ptr<VQFTaskProgressGroup>& taskProgressGroup() const { return taskProgressGroup_; }
    const std::shared_ptr<VQUTaskProgressAlertViewController>& taskProgressAlertVC() const { return taskProgressAlertVC_; }

    void submitGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task);
    // Drops the task when a running or waiting task counts as the same task; a dropped task is
    // cancelled and its completion runs, so whoever waits on it hears of the end. True when submitted.
    bool submitUniqueGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task);
    void executeInstantGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task);
    void executeNextGlobalUITaskIfPossible();
    void startGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task);
    void removeGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task);
    void addKVOObserversToGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task);
    void removeKVOObserversFromGlobalUITask(const std::shared_ptr<VQUGlobalUITask>& task);

    // A running task of the class or of a subclass.
    template <typename Task>
    bool isExecutingTaskOfClass() const {
        for (const auto& task : executing_)
            if (dynamic_cast<const Task*>(task.get())) return true;
        return false;
    }
    static bool taskClassExistsInTaskClassArray(const std::type_index& taskClass,
                                                const std::vector<VQUGlobalUITaskClass>& classes);

    void cancelAllGlobalUITasksOnlyNonpersistent(bool onlyNonpersistent);
    void cancelAllGlobalUITasksForFastAppSwitchingTimeout() { cancelAllGlobalUITasksOnlyNonpersistent(true); }
    void appSessionTimedOut(const platform::Notification&) { cancelAllGlobalUITasksForFastAppSwitchingTimeout(); }

    double stuckTaskTimeout() const { return stuckTaskTimeout_; }
    void setStuckTaskTimeout(double seconds) { stuckTaskTimeout_ = seconds; }

    void taskProgressAlertViewNumberOfTasksChanged(VQUTaskProgressAlertViewController& alert) override;

    // The local root's answers.
    platform::ViewControllerPtr vq_topViewController() override { return ::vq_topViewController(localRootViewController_); }
    platform::ViewControllerPtr vq_visibleViewController() override {
        return ::vq_visibleViewController(localRootViewController_);
    }

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    void taskFlagChanged(VQUGlobalUITask& task);
    bool mayStart(const VQUGlobalUITask& head) const;
    void setUp();

    platform::ViewControllerPtr localRootViewController_;
    platform::ViewPtr normalLevelContainerView_;
    std::vector<std::shared_ptr<VQUGlobalUITask>> queue_;
    std::vector<std::shared_ptr<VQUGlobalUITask>> executing_;
    std::shared_ptr<VQFTaskProgressGroup> taskProgressGroup_;
    std::shared_ptr<VQUTaskProgressAlertViewController> taskProgressAlertVC_;
    bool cancelAll_ = false;
    std::map<const VQUGlobalUITask*, std::uint64_t> observations_;
    std::map<const VQUGlobalUITask*, std::shared_ptr<platform::Timer>> stuckTimers_;
    double stuckTaskTimeout_ = kDefaultStuckTaskTimeout;
    platform::ScopedObserver timeOutObserver_;
};
