/*
 * Checks the two shared centers through which an app tells the system what is playing and receives
 * its commands. Both are reached through static accessors, so the tests create a TestEnvironment
 * first to begin with clean ones.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(NowPlayingInfoCenterTest, AssignmentsAreKeptAndAnnounced) {
    TestEnvironment env;
    auto center = NowPlayingInfoCenter::defaultCenter();
    int posted = 0;
    ScopedObserver observer(NotificationCenter::defaultCenter(), NotificationCenter::defaultCenter().addObserver(
                                                                     kNowPlayingInfoCenterDidChangeNotification, center.get(),
                                                                     [&](const Notification&) { ++posted; }));
    EXPECT_FALSE(center->nowPlayingInfo());
    // The value is wrapped as a std::string on purpose: a bare literal would be stored as a const
    // char*, and the any_cast below would throw.
    center->setNowPlayingInfo(NowPlayingInfoCenter::Info{{kMediaItemPropertyTitle, std::string("T")}});
    ASSERT_TRUE(center->nowPlayingInfo());
    EXPECT_EQ(std::any_cast<std::string>(center->nowPlayingInfo()->at(kMediaItemPropertyTitle)), "T");
    center->setNowPlayingInfo(std::nullopt);
    EXPECT_FALSE(center->nowPlayingInfo());
    // Clearing counts as an assignment too: one set and one clear make 2. No drain comes before
    // the count, so the observer runs during the assignment.
    EXPECT_EQ(posted, 2);
}

TEST(RemoteCommandCenterTest, HandlersRunInOrderOnlyWhileEnabledAndUntilRemoved) {
    TestEnvironment env;
    auto& command = RemoteCommandCenter::sharedCommandCenter()->changePlaybackPositionCommand();
    std::vector<double> seen;
    auto first = command.addTargetWithHandler([&](const RemoteCommandEvent& e) {
        // An event without a position would show up as -1.
        seen.push_back(e.positionTime.value_or(-1));
        return RemoteCommandHandlerStatus::Success;
    });
    command.addTargetWithHandler([&](const RemoteCommandEvent&) { return RemoteCommandHandlerStatus::CommandFailed; });
    // The statuses come back in the order the handlers were added, and a failing handler's status
    // is collected like any other.
    EXPECT_EQ(command.fire(12.5), (std::vector{RemoteCommandHandlerStatus::Success, RemoteCommandHandlerStatus::CommandFailed}));
    command.setEnabled(false);
    EXPECT_TRUE(command.fire(3).empty());
    command.setEnabled(true);
    command.removeTarget(first);
    EXPECT_EQ(command.fire(4).size(), 1u);
    // Neither 3, fired while disabled, nor 4, fired after the removal, reached the first handler.
    EXPECT_EQ(seen, std::vector<double>{12.5});
}

TEST(RemoteCommandCenterTest, TheTestEnvironmentStartsWithAFreshCenter) {
    {
        // This environment ends with the inner block, before the next one is made; the handler
        // added here must not outlive it, or the count below would be 1.
        TestEnvironment env;
        RemoteCommandCenter::sharedCommandCenter()->playCommand().addTargetWithHandler(
            [](const RemoteCommandEvent&) { return RemoteCommandHandlerStatus::Success; });
    }
    TestEnvironment env;
    EXPECT_EQ(RemoteCommandCenter::sharedCommandCenter()->playCommand().targetCount(), 0u);
}
