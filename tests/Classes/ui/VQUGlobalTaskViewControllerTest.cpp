#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUWindowViewControllerOverlay.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Shared by all tasks and outlives each test, so the fixture clears it before use.
std::vector<std::string> journal; // "start A", "cancel B", "done A" ...

class Task : public VQUGlobalUITask {
public:
    Task(std::string name, long type, bool persistent = false) : name_(std::move(name)), type_(type), persistent_(persistent) {}
    void start() override {
        journal.push_back("start " + name_);
        // A started task stays running until the test finishes it or something cancels it, as
        // nothing here completes on its own.
        markTaskAsExecuting();
    }
    void cancelAnimated(bool animated) override {
        // Written before the base call, so that the cancel comes ahead of whatever the base call
        // sets off, as in "cancel STUCK" followed by "start LATER".
        journal.push_back("cancel " + name_);
        VQUGlobalUITask::cancelAnimated(animated);
    }
    long executionType() const override { return type_; }
    bool persistsAfterFastAppSwitchingTimeout() const override { return persistent_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    long type_;
    bool persistent_;
};
// Behaves like Task but has its own type, because uniqueness and execution type 1 depend on a
// task's class.
class OtherTask : public Task {
    using Task::Task;
};
class SubTask : public Task {
    using Task::Task;
};
// Counts itself and OtherTask as the same task.
class ConnectTask : public Task {
public:
    using Task::Task;
    // The second entry names no task class itself: it holds typeid(void) and a function that
    // returns the list with OtherTask. Whoever compares classes has to expand that function to
    // find the match.
    std::vector<VQUGlobalUITaskClass> internalGlobalUITaskClasses() const override {
        return {VQUGlobalUITaskClass::of<ConnectTask>(),
                {typeid(void), false, [] { return std::vector<VQUGlobalUITaskClass>{VQUGlobalUITaskClass::of<OtherTask>()}; }}};
    }
};

// The window controller's alert side, as the global task controller sees it.
struct Presenter : VQUWindowAlertPresenter {
    std::vector<std::string> calls;
    ViewControllerPtr shown;
    void presentAlertViewController(const ViewControllerPtr& c, Size s, std::weak_ptr<VQUAlertViewControllerDelegate>, bool,
                                    Completion, bool) override {
        shown = c;
        calls.push_back("present " + std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)));
    }
    void presentAlertViewControllerInRect(const ViewControllerPtr& c, Rect r, const ViewPtr&,
                                          std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion,
                                          bool cancellationPolicy, bool reposition) override {
        shown = c;
        calls.push_back("present at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
                        "x" + std::to_string(r.height()) + (cancellationPolicy ? " cancellable" : "") +
                        (reposition ? " recentred" : ""));
    }
    // A null argument is never present, even while nothing is shown, because shown is tested
    // first.
    bool isAlertViewControllerPresent(const ViewControllerPtr& c) const override { return shown && shown == c; }
    // Forgets the controller, so a later presence check answers false. The completion is not
    // called.
    void dismissAlertViewController(const ViewControllerPtr&, bool, Completion) override {
        shown.reset();
        calls.push_back("dismiss");
    }
    void resizeAlertViewController(const ViewControllerPtr&, Size s, bool, bool, Completion) override {
        calls.push_back("resize " + std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)));
    }
    ViewPtr windowView() const override { return nullptr; }
    void presentOverlay(const ViewControllerPtr&, bool, const std::optional<std::string>&, Completion) override {}
    void dismissOverlay(const ViewControllerPtr&, bool, Completion) override {}
};

struct Fixture {
    TestEnvironment env;
    std::shared_ptr<Presenter> presenter = std::make_shared<Presenter>();
    std::shared_ptr<VQUGlobalTaskViewController> controller =
        VQUGlobalTaskViewController::initWithLocalRootViewController(std::make_shared<ViewController>());
    Fixture() {
        journal.clear();
        VQUIAssistant::sharedInstance()->setAppWideWindowViewController(presenter);
        VQUIAssistant::sharedInstance()->setGlobalTaskViewController(controller);
    }
    std::vector<std::string> running() const {
        std::vector<std::string> names;
        // The cast is valid only while every submitted task derives from Task, so a test with
        // another kind of task cannot use running().
        for (const auto& t : controller->arrayOfExecutingGlobalUITasks()) names.push_back(static_cast<Task&>(*t).name());
        return names;
    }
};

template <typename T = Task>
std::shared_ptr<T> task(std::string name, long type, bool persistent = false) {
    return std::make_shared<T>(std::move(name), type, persistent);
}

} // namespace

TEST(VQUGlobalUITaskTest, IdentifiersCountFromZeroAndTheCompletionBlockDoesNotKeepItsTask) {
    Fixture f;
    auto first = task("A", 0);
    auto second = task("B", 0);
    EXPECT_EQ(first->taskUniqueIdentifier(), "0");
    EXPECT_EQ(second->taskUniqueIdentifier(), "1");

    std::weak_ptr<Task> weak = first;
    int completions = 0;
    // The block holds a strong reference to the task it is set on. If the task owned the block
    // directly, the two would keep each other alive.
    first->setCompletionBlockNoRetainCycle([first, &completions] { ++completions; }); // refers to its own task
    f.controller->submitGlobalUITask(first);
    // Drops only the test's own handle; the copy inside the block remains until the block is
    // released.
    first.reset();
    // The pointer from lock() lives to the end of this statement, so the task cannot be destroyed
    // while it is still marking itself finished.
    weak.lock()->markTaskAsFinished();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(weak.expired()) << "released with the task's removal";
    EXPECT_EQ(VQUGlobalUITask::completionBlockCount(), 0u);
}

TEST(VQUGlobalUITaskTest, FlagsChangeOnceAndNotAfterTheEnd) {
    Fixture f;
    auto t = task("A", 0);
    std::vector<std::string> heard;
    t->addFlagObserver([&](VQUGlobalUITask&, const std::string& key) { heard.push_back(key); });
    t->markTaskAsExecuting();
    t->markTaskAsExecuting();
    t->markTaskAsFinished();
    t->cancelAnimated(false);
    t->markTaskAsExecuting();
    // The repeated start is silent. Finishing reports isExecuting again as it turns false, then
    // isFinished. The cancel after the end is still reported, but the last attempt to execute
    // changes nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"isExecuting", "isExecuting", "isFinished", "isCancelled"}));
    EXPECT_TRUE(t->isFinished());
    EXPECT_FALSE(t->isExecuting());
}

TEST(VQUGlobalTaskViewControllerTest, ExecutionTypesDecideWhoRunsTogetherAndTheQueueKeepsItsOrder) {
    struct Step {
        std::string name;
        long type;
        int kind;
    }; // kind 0 Task, 1 SubTask
    struct Case {
        std::string title;
        std::vector<Step> submitted;
        std::vector<std::string> runningAfterSubmission;
        std::string finishFirst;
        std::vector<std::string> runningAfterFinish;
    };
    // In the first case P runs, Z waits because type 0 needs to be alone, and Q waits behind Z
    // although it could run beside P. When P finishes, Z starts alone and Q keeps waiting. Type 1
    // shares with its own class, yet a running subclass holds it back.
    const std::vector<Case> cases = {
        {"type 0 waits for a running type 2, then runs alone", {{"P", 2, 0}, {"Z", 0, 0}, {"Q", 2, 0}}, {"P"}, "P", {"Z"}},
        {"two type 2 run together", {{"P", 2, 0}, {"Q", 2, 0}}, {"P", "Q"}, "P", {"Q"}},
        {"type 2 waits behind a running type 0", {{"Z", 0, 0}, {"P", 2, 0}, {"Q", 2, 0}}, {"Z"}, "Z", {"P", "Q"}},
        {"type 2 behind a waiting type 0 does not start", {{"P", 2, 0}, {"Z", 0, 0}, {"Q", 2, 0}}, {"P"}, "", {"P"}},
        {"type 1 beside its own class", {{"A", 1, 0}, {"B", 1, 0}}, {"A", "B"}, "", {"A", "B"}},
        {"type 1 blocked by a running subclass", {{"S", 1, 1}, {"A", 1, 0}}, {"S"}, "S", {"A"}},
        {"any other type runs beside anything", {{"Z", 0, 0}, {"X", 7, 0}}, {"Z", "X"}, "", {"Z", "X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Fixture f;
        std::map<std::string, std::shared_ptr<Task>> byName;
        for (const Step& s : c.submitted) {
            // The cast gives both branches the same pointer type. The object stays a SubTask,
            // which is what the blocked type 1 case relies on.
            byName[s.name] = s.kind == 1 ? std::static_pointer_cast<Task>(task<SubTask>(s.name, s.type)) : task(s.name, s.type);
            f.controller->submitGlobalUITask(byName[s.name]);
        }
        EXPECT_EQ(f.running(), c.runningAfterSubmission);
        // An empty name finishes nothing, and the second check then confirms that the running list
        // has stayed as it was.
        if (!c.finishFirst.empty()) byName[c.finishFirst]->markTaskAsFinished();
        EXPECT_EQ(f.running(), c.runningAfterFinish);
    }
}

TEST(VQUGlobalTaskViewControllerTest, UniqueSubmissionDropsTheSameTaskWithACancellation) {
    Fixture f;
    auto running = task<ConnectTask>("connect", 0);
    f.controller->submitUniqueGlobalUITask(running);
    auto waiting = task<OtherTask>("other", 0);
    // OtherTask is refused although its own class says nothing of ConnectTask: the running task's
    // group is enough.
    EXPECT_FALSE(f.controller->submitUniqueGlobalUITask(waiting)) << "named in the running task's group";

    auto duplicate = task<ConnectTask>("again", 0);
    int completions = 0;
    duplicate->setCompletionBlockNoRetainCycle([&] { ++completions; });
    EXPECT_FALSE(f.controller->submitUniqueGlobalUITask(duplicate));
    EXPECT_TRUE(duplicate->isCancelled());
    EXPECT_EQ(completions, 1) << "the dropped task's waiter hears of its end";
    // The journal also holds no "cancel again", so a dropped task gets its cancelled flag and its
    // completion without a call to cancelAnimated.
    EXPECT_EQ(journal, (std::vector<std::string>{"start connect"})) << "a dropped task never starts";

    EXPECT_TRUE(f.controller->submitUniqueGlobalUITask(task("plain", 0)));
    // The plain task is type 0 and still waits behind "connect", so the match for Task comes from
    // the running ConnectTask, which derives from it. SubTask does not match.
    EXPECT_TRUE(f.controller->isExecutingTaskOfClass<Task>());
    EXPECT_TRUE(f.controller->isExecutingTaskOfClass<ConnectTask>());
    EXPECT_FALSE(f.controller->isExecutingTaskOfClass<SubTask>());
}

TEST(VQUGlobalTaskViewControllerTest, TimeOutCancelsFromTheLastStartedAndSparesPersistentTasks) {
    Fixture f;
    f.controller->submitGlobalUITask(task("P1", 2));
    f.controller->submitGlobalUITask(task("P2", 2));
    f.controller->submitGlobalUITask(task("Z", 0));
    f.controller->submitGlobalUITask(task("KEEP", 0, true));
    f.controller->submitGlobalUITask(task("W", 0));
    // Removes the starts of P1 and P2, leaving only what the time-out causes.
    journal.clear();
    NotificationCenter::defaultCenter().post("AppSessionTimedOut");
    // Running tasks go first, newest to oldest, then the waiting ones in queue order. KEEP is
    // persistent and is passed over.
    EXPECT_EQ(journal, (std::vector<std::string>{"cancel P2", "cancel P1", "cancel Z", "cancel W"}));
    EXPECT_TRUE(f.running().empty()) << "nothing starts during the sweep";
    ASSERT_EQ(f.controller->queueOfAwaitingGlobalUITasks().size(), 1u);
    // A new submission sets the queue moving again. KEEP is at its head and starts first, and as
    // type 0 it makes NEXT wait.
    f.controller->submitGlobalUITask(task("NEXT", 2));
    EXPECT_EQ(f.running(), (std::vector<std::string>{"KEEP"}));
}

TEST(VQUGlobalTaskViewControllerTest, StuckTaskIsCancelledAfterItsTimeAndLaterWorkStarts) {
    Fixture f;
    f.controller->submitGlobalUITask(task("STUCK", 0));
    f.controller->submitGlobalUITask(task("LATER", 0));
    // One short of the limit the task must still run; the advance of 2 below then takes the clock
    // 1 past it.
    f.env.advance(VQUGlobalTaskViewController::kDefaultStuckTaskTimeout - 1);
    EXPECT_EQ(f.running(), (std::vector<std::string>{"STUCK"}));
    f.env.advance(2);
    EXPECT_EQ(f.running(), (std::vector<std::string>{"LATER"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"start STUCK", "cancel STUCK", "start LATER"}));

    auto persistent = task("KEEP", 7, true);
    f.controller->executeInstantGlobalUITask(persistent);
    // Three full time-outs pass, so a persistent task that was merely given longer than the
    // default would probably show up here too.
    f.env.advance(VQUGlobalTaskViewController::kDefaultStuckTaskTimeout * 3);
    EXPECT_FALSE(persistent->isCancelled()) << "persistent tasks outlive the time-outs";
}

TEST(VQUGlobalTaskViewControllerTest, ProgressAlertIsPresentedResizedAndDismissedWithTheRecords) {
    Fixture f;
    f.controller->view()->setFrame({0, 0, 375, 667});
    auto group = f.controller->taskProgressGroup();
    std::string first = group->addTaskProgress(VQFTaskProgress::initWithTaskProgressType(1));
    // Draining after each change lets the alert catch up before the next one, so every step leaves
    // its own call in the list.
    f.env.drain();
    std::string second = group->addTaskProgress(VQFTaskProgress::initWithTaskProgressType(4));
    f.env.drain();
    group->removeTaskProgressWithIdentifier(first);
    f.env.drain();
    group->removeTaskProgressWithIdentifier(second);
    f.env.drain();
    // Each record adds 50 to the height: one gives 50, two give 100, and removing the last
    // dismisses the alert. Centring 300 in 375 leaves 37.5 on each side, and the alert is placed
    // at the whole number 37.
    EXPECT_EQ(f.presenter->calls, (std::vector<std::string>{"present at 37.000000,314.000000 300.000000x50.000000 recentred",
                                                            "resize 300x100", "resize 300x50", "dismiss"}));
}

TEST(VQUGlobalTaskViewControllerTest, ContainsTheLocalRootAndTheBottomBar) {
    Fixture f;
    ViewPtr view = f.controller->view();
    view->setFrame({0, 0, 320, 480});
    view->layoutIfNeeded();
    const auto& children = f.controller->normalLevelContainerView()->subviews();
    // Checked with an assertion because both children are indexed below. The local root comes
    // first, so the bar lies above it, 56 high at y = 424.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], f.controller->localRootViewController()->view());
    EXPECT_EQ(children[1]->frame(), Rect(0, 480 - 56, 320, 56));
}

TEST(VQUWindowViewControllerOverlayTest, CancellationPoliciesDecideWhereTouchesGo) {
    auto solid = VQUOverlayItem::itemWithView(std::make_shared<View>(Rect(0, 0, 100, 100)));
    auto through = VQUOverlayItem::itemWithView(std::make_shared<View>(Rect(200, 0, 100, 100)));
    through->setPassthroughTouches(true);
    struct Case {
        unsigned long policy;
        Point at;
        bool taken, dismisses;
    };
    // The points hit the solid item at (50, 50), the pass-through item at (250, 50) and neither at
    // (150, 300). Policy 0 never dismisses, 1 dismisses for a touch outside both items, and 2 does
    // so for the pass-through item as well. Under policy 5 even the solid item does not take its
    // touch.
    const Case cases[] = {
        {0, {50, 50}, true, false},   {0, {250, 50}, false, false}, {0, {150, 300}, false, false}, {1, {50, 50}, true, false},
        {1, {250, 50}, false, false}, {1, {150, 300}, false, true}, {2, {50, 50}, true, false},    {2, {250, 50}, false, true},
        {2, {150, 300}, false, true}, {5, {50, 50}, false, false},  {5, {150, 300}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("policy " + std::to_string(c.policy) + " at " + std::to_string(c.at.x));
        VQUWindowViewControllerOverlay overlay({solid, through}, {}, c.policy);
        auto d = overlay.dispositionOfTouchAtPoint(c.at);
        // Being taken and dismissing are separate answers: in the table a touch that dismisses is
        // never also taken by the overlay.
        EXPECT_EQ(d.takenByOverlay, c.taken);
        EXPECT_EQ(d.dismisses, c.dismisses);
    }
}
