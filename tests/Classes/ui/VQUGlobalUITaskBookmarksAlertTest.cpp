/*
 * Submits two confirmation tasks 0.3 s apart to a real global task controller, then reads the
 * progress group to show that both are visible together and that each one leaves 1.5 s after its
 * own start, whatever the other does.
 */
#include "Classes/ui/VQUGlobalUITaskBookmarksAlert.h"
#include "Classes/ui/VQFTaskProgress.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

TEST(VQUGlobalUITaskBookmarksAlertTest, TwoQuickConfirmationsRunSideBySideForTheirOwnTime) {
    platform::TestEnvironment env;
    auto controller = VQUGlobalTaskViewController::initWithLocalRootViewController(std::make_shared<platform::ViewController>());
    auto group = controller->taskProgressGroup();
    auto types = [&] {
        std::vector<unsigned long> shown;
        for (const auto& id : group->allTaskProgressIdentifiers())
            shown.push_back(group->taskProgressWithIdentifier(id)->taskProgressType());
        // Sorted so the expected lists don't depend on the order in which the group returns its
        // identifiers.
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    auto added = VQUGlobalUITaskBookmarksAlert::initForAdding(true);
    auto removed = VQUGlobalUITaskBookmarksAlert::initForAdding(false);
    EXPECT_EQ(added->executionType(), 2);
    EXPECT_EQ(added->userInteractionType(), 0);

    controller->submitGlobalUITask(added);
    env.drain();
    // Moves the clock while the first task is running, so the two end times differ: 1.5 s and 1.8
    // s.
    env.advance(0.3);
    controller->submitGlobalUITask(removed);
    env.drain();
    EXPECT_EQ(types(), (std::vector<unsigned long>{6, 7}));
    EXPECT_TRUE(added->progressIdentifier());

    env.advance(1.2); // 1.5 s after the first started
    EXPECT_EQ(types(), (std::vector<unsigned long>{7}));
    EXPECT_TRUE(added->isFinished());
    EXPECT_FALSE(added->progressIdentifier());
    EXPECT_FALSE(removed->isFinished());
    // Now at 1.8 s, which is 1.5 s after the second start at 0.3 s.
    env.advance(0.3);
    EXPECT_TRUE(types().empty());
    EXPECT_TRUE(removed->isFinished());
}
