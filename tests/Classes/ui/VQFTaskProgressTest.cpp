/*
 * Tests the list of running tasks and the alert that displays it. A VQFTaskProgressGroup hands out
 * identifiers and posts its notifications later on the main queue; the alert follows them to
 * refill its rows and tell its delegate. A test therefore drains the environment after a change
 * before it looks at rows, counts or received notifications. Task types and statuses are plain
 * numbers, and the table of cases shows which icons, text and marker each pair gives.
 */
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUTaskProgressAlertViewController.h"
#include "Classes/ui/VQUTaskProgressTableCell.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Bundle.h"
#include "platform/ui/ViewDump.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

// Counts the calls only, so a test can tell one report per change from none or several.
struct Counter : VQUTaskProgressAlertViewControllerDelegate {
    int changes = 0;
    void taskProgressAlertViewNumberOfTasksChanged(VQUTaskProgressAlertViewController&) override { ++changes; }
};

// Collects the group's notifications as "name-suffix identifier".
struct Listener {
    std::vector<std::string> heard;
    // Declared after the list of strings and so destroyed before it: an observer is gone before
    // the list it writes to. The callbacks capture this object, so a Listener must not be copied
    // or moved.
    std::vector<ScopedObserver> observers;
    explicit Listener(const VQFTaskProgressGroup& group) {
        auto& center = NotificationCenter::defaultCenter();
        // The observers filter on the group's address, so another group in the process is not
        // heard. The tag is copied into each callback because the loop variable ends with its
        // pass.
        for (auto [name, tag] : {std::pair{NotificationVQFTaskProgressGroupAddedTaskProgress, "added"},
                                 std::pair{NotificationVQFTaskProgressGroupRemovedTaskProgress, "removed"},
                                 std::pair{NotificationVQFTaskProgressGroupTaskProgressChanged, "changed"}})
            observers.emplace_back(center,
                                   center.addObserver(name, &group, [this, tag = std::string(tag)](const Notification& n) {
                                       // Each notification must carry an "identifier" string,
                                       // which is read here without a check.
                                       heard.push_back(tag + " " + *n.userInfo.at("identifier").stringValue());
                                   }));
    }
};

struct AlertFixture {
    // Members are built in this order and destroyed in reverse: the environment exists before the
    // group and outlives the alert, and the group must exist before the alert that is given it.
    TestEnvironment env;
    std::shared_ptr<VQFTaskProgressGroup> group = VQFTaskProgressGroup::init();
    std::shared_ptr<VQUTaskProgressAlertViewController> alert =
        VQUTaskProgressAlertViewController::initWithTaskProgressGroup(group);
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
    AlertFixture() {
        alert->setDelegate(counter);
        // Rows are 50 points high, so 150 leaves room for the three rows that the tests show at
        // most.
        alert->view()->setFrame({0, 0, 300, 150});
        alert->view()->layoutIfNeeded();
    }
    std::shared_ptr<VQUTaskProgressTableCell> cell(long row) {
        // Laid out first, so that rows added or changed since the last look have their cells. The
        // result is null if there is no such row or its cell is of another class.
        alert->view()->layoutIfNeeded();
        return std::dynamic_pointer_cast<VQUTaskProgressTableCell>(alert->tableView()->cellForRowAtIndexPath({0, row}));
    }
    // Gives the icons in the order the cell holds them, so a comparison checks order as well as
    // presence.
    static std::vector<std::string> iconNames(const VQUTaskProgressTableCell& cell) {
        std::vector<std::string> names;
        for (const auto& view : cell.progressImageViews()) names.push_back(view->image()->name());
        return names;
    }
    // Reduces the status view to one word: "none" without a view, the spinner with its state, or
    // the image's name. Anything else gives "?", which matches no expected marker and so fails the
    // test.
    static std::string marker(const VQUTaskProgressTableCell& cell) {
        const ViewPtr& status = cell.progressStatusView();
        if (!status) return "none";
        if (auto spinner = std::dynamic_pointer_cast<VQUActivityIndicatorView>(status))
            return spinner->isAnimating() ? "spinner" : "stopped spinner";
        auto image = std::dynamic_pointer_cast<ImageView>(status);
        return image && image->image() ? image->image()->name() : "?";
    }
};

} // namespace

// Identifiers come from a counter and not from the number of tasks: with task 1 removed the group
// is empty, yet the next task is "2". A number is not given out again, so an old identifier can't
// lead to a newer task.
TEST(VQFTaskProgressGroupTest, IdentifiersKeepCountingAndNotificationsArriveLaterOnTheMainQueue) {
    TestEnvironment env;
    auto group = VQFTaskProgressGroup::init();
    Listener listener(*group);
    auto first = VQFTaskProgress::initWithTaskProgressType(1);
    EXPECT_EQ(group->addTaskProgress(first), "1");
    EXPECT_TRUE(listener.heard.empty()) << "posted only after addTaskProgress returned";
    env.drain();
    group->removeTaskProgressWithIdentifier("1");
    // The task is already gone. Neither this call nor the one without an identifier may announce
    // anything.
    group->removeTaskProgressWithIdentifier("1");
    group->removeTaskProgressWithIdentifier(std::nullopt);
    auto second = VQFTaskProgress::initWithTaskProgressType(2);
    EXPECT_EQ(group->addTaskProgress(second), "2");
    second->setStatus(0);
    second->setStatus(0); // the same value is announced again
    first->setStatus(1);  // no longer in the group
    env.drain();
    // The order of the calls is kept. There is no second "removed 1", and no "changed 1" for the
    // task that had left the group.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"added 1", "removed 1", "added 2", "changed 2", "changed 2"}));
    EXPECT_EQ(group->allTaskProgressIdentifiers(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(group->taskProgressWithIdentifier("2"), second);
    EXPECT_FALSE(group->taskProgressWithIdentifier("1"));
}

TEST(VQFTaskProgressGroupTest, StatusSetOnAnotherThreadIsAnnouncedOnTheMainThread) {
    TestEnvironment env;
    auto group = VQFTaskProgressGroup::init();
    Listener listener(*group);
    auto progress = VQFTaskProgress::initWithTaskProgressType(4);
    std::string id = group->addTaskProgress(progress);
    // Joined before draining, so the change has been made and its announcement queued when the
    // main thread starts to deliver.
    std::thread([&] { progress->setStatus(1); }).join();
    env.drain();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"added " + id, "changed " + id}));
}

TEST(VQUTaskProgressAlertViewControllerTest, HeightFollowsTheRowsAndTheDelegateHearsOfChanges) {
    AlertFixture f;
    // An empty alert keeps the height of one row, the same 50 that a single task takes.
    EXPECT_EQ(f.alert->requiredHeightForAlert(), 50);
    std::vector<std::string> ids;
    for (unsigned long type : {1ul, 4ul, 10ul})
        ids.push_back(f.group->addTaskProgress(VQFTaskProgress::initWithTaskProgressType(type)));
    f.env.drain();
    // Three rows of 50 points. The delegate has heard once per added task, and the three removals
    // below bring its count to 6.
    EXPECT_EQ(f.alert->requiredHeightForAlert(), 150);
    EXPECT_EQ(f.counter->changes, 3);
    for (const std::string& id : ids) f.group->removeTaskProgressWithIdentifier(id);
    f.env.drain();
    EXPECT_EQ(f.alert->requiredHeightForAlert(), 50);
    EXPECT_EQ(f.counter->changes, 6);
}

// An error message replaces the text only with status 3. For type 3, which has both icons while in
// progress, status 5 leaves only the first icon and status 8 only the second. Type 10 has no icon
// at all.
TEST(VQUTaskProgressAlertViewControllerTest, RowsShowIconsTextAndMarkerByTypeAndStatus) {
    struct Case {
        unsigned long type, status;
        std::optional<std::string> error;
        std::vector<std::string> icons;
        std::string text, marker;
    };
    const std::vector<Case> cases = {
        {0, 0, {}, {"ios7_ic-auto-tw"}, "taskProgressAutoShareInProgress", "spinner"},
        {1, 3, {}, {"ios7_ic-auto-fb"}, "taskProgressShareFailed", "ios7_ic-loading-error"},
        {1, 3, "Token expired", {"ios7_ic-auto-fb"}, "Token expired", "ios7_ic-loading-error"},
        {3, 0, {}, {"ios7_ic-auto-fb", "ios7_ic-auto-tw"}, "taskProgressShareInProgress", "spinner"},
        {3, 5, {}, {"ios7_ic-auto-fb"}, "shareBothFailedStringKey", "ios7_ic-loading-error"},
        {3, 8, {}, {"ios7_ic-auto-tw"}, "sharePreviouslyPostedStringKey", "ios7_ic-loading-error"},
        {8, 1, {}, {"ic_apple_music_toast"}, "taskProgressAddToPlaylistCompleted", "ios7_ic-loading-success"},
        {10, 0, {}, {}, "taskProgressSearchingQuillonetTextInProgress", "spinner"},
        {11, 0, {}, {"ic_toast_snapchat"}, "shareOpenSC", "spinner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " status " + std::to_string(c.status));
        // A new fixture for each case keeps the task in row 0 and leaves no marker from the case
        // before.
        AlertFixture f;
        auto progress = VQFTaskProgress::initWithTaskProgressType(c.type);
        // Set before the task joins the group, so the row's first filling already shows this
        // state.
        progress->setStatus(c.status);
        progress->setErrorMessage(c.error);
        f.group->addTaskProgress(progress);
        f.env.drain();
        auto cell = f.cell(0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(AlertFixture::iconNames(*cell), c.icons);
        // The table holds string keys. Each is looked up here with itself as the fallback, so a
        // key that has no translation is expected as it stands.
        std::string expected = Bundle::mainBundle()->localizedString(c.text, c.text);
        EXPECT_EQ(cell->progressTextLabel()->text(), c.error && c.status == 3 ? *c.error : expected);
        EXPECT_EQ(AlertFixture::marker(*cell), c.marker);
    }
}

TEST(VQUTaskProgressAlertViewControllerTest, CancelledKeepsItsMarkerAndFavouritesMarkThemselvesDone) {
    AlertFixture f;
    auto share = VQFTaskProgress::initWithTaskProgressType(2);
    std::string shareId = f.group->addTaskProgress(share);
    f.env.drain();
    share->setStatus(1);
    // Drained after each status so that the row is really filled with the tick first. Setting 1
    // and then 2 without this would leave no tick for the cancelled state to keep.
    f.env.drain();
    share->setStatus(2);
    f.env.drain();
    auto cell = f.cell(0);
    EXPECT_EQ(AlertFixture::marker(*cell), "ios7_ic-loading-success") << "cancelled keeps the tick it had";
    EXPECT_EQ(cell->progressTextLabel()->text(),
              Bundle::mainBundle()->localizedString("accountErrorCancelledErrorTitleStringKey"));

    auto favourite = VQFTaskProgress::initWithTaskProgressType(6);
    // Attached only now, when the first task's notifications have been delivered, so that it hears
    // the favourite's alone.
    Listener listener(*f.group);
    std::string favId = f.group->addTaskProgress(favourite);
    f.env.drain();
    // The test never sets this status: showing the task in the alert moved it from in progress to
    // completed.
    EXPECT_EQ(favourite->status(), 1u);
    // The favourite is in row 1, since the cancelled task still holds row 0.
    EXPECT_EQ(AlertFixture::marker(*f.cell(1)), "ios7_ic-loading-success");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"added " + favId, "changed " + favId})) << "refilled once, then no more";
}

// Puts a task in progress, a completed one and a failed one on one picture, so all three markers
// are drawn.
TEST(VQUTaskProgressAlertViewControllerTest, RenderedAlertShowsItsRows) {
    AlertFixture f;
    auto share = VQFTaskProgress::initWithTaskProgressType(3);
    f.group->addTaskProgress(share);
    auto playlist = VQFTaskProgress::initWithTaskProgressType(4);
    playlist->setStatus(1);
    f.group->addTaskProgress(playlist);
    auto failed = VQFTaskProgress::initWithTaskProgressType(1);
    failed->setStatus(3);
    f.group->addTaskProgress(failed);
    f.env.drain();
    f.alert->view()->layoutIfNeeded();
    auto snapshot = testsupport::writeUISnapshot(*f.alert->view(), "task-progress-alert");
    // The picture is only checked for existence; what the rows contain is checked in the text
    // dump.
    EXPECT_TRUE(std::filesystem::exists(snapshot.png));
    EXPECT_NE(snapshot.dump.find("VQUTaskProgressTableCell"), std::string::npos);
    // This is the displayed text and not its key, so it also shows that the strings were found in
    // the bundle.
    EXPECT_NE(snapshot.dump.find("Added to playlist"), std::string::npos) << snapshot.dump;
    // Opaque, so the page under the toast never reads through its text.
    ASSERT_TRUE(f.alert->tableView()->backgroundColor());
    EXPECT_EQ(f.alert->tableView()->backgroundColor()->rgba().alpha, 1.0);
}
