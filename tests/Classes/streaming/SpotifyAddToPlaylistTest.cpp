#include "tests/Classes/account/StreamingLinkFixture.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/streaming/VQUGlobalUITaskAddTrackToSpotifyPlaylist.h"
#include "Classes/streaming/VQUSpotifyStreamingService.h"
#include "Classes/ui/UIAlertView+VQU.h"
#include "Classes/ui/VQFTaskProgress.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "platform/system/InAppAnalyticsService.h"
#include "support/PlayerFakes.h"

namespace {

// Adding identified songs to the account's playlist on the streaming service, against the
// local service's streaming interface.
class SpotifyAddToPlaylistTest : public StreamingLinkTest {
protected:
    void SetUp() override {
        StreamingLinkTest::SetUp();
        service_ = VQUSpotifyStreamingService::sharedInstance(); // the one the relaunch left
        tasks_ = VQUGlobalTaskViewController::initWithLocalRootViewController(std::make_shared<platform::ViewController>());
        VQUIAssistant::sharedInstance()->setGlobalTaskViewController(tasks_);
    }
    void TearDown() override {
        VQUIAssistant::sharedInstance()->setGlobalTaskViewController(nullptr);
        StreamingLinkTest::TearDown();
    }
    // Adds and waits for the answer.
    std::optional<bool> add(const VQDPlayerItem& item, platform::Dictionary options = {}) {
        std::optional<bool> added;
        service_->addToPlaylistWithId(item, options, [&](bool ok) { added = ok; });
        (void)testsupport::runUntilAdvancing(
            env_, [&] { return added.has_value() || !trackedAlerts_vqu().empty(); }, 0.1);
        return added;
    }
    std::vector<unsigned long> progressStatuses() const {
        std::vector<unsigned long> out;
        auto group = tasks_->taskProgressGroup();
        for (const auto& id : group->allTaskProgressIdentifiers()) out.push_back(group->taskProgressWithIdentifier(id)->status());
        return out;
    }
    std::vector<std::string> playlistTracks() const {
        auto playlists = AccountServiceTest::service_->streaming().playlistTracks();
        return playlists.empty() ? std::vector<std::string>{} : playlists.begin()->second;
    }
    std::size_t addedCount() const { return platform::InAppAnalyticsService::shared()->calls("incrementValueBy").size(); }

    std::shared_ptr<VQUGlobalTaskViewController> tasks_;
    std::shared_ptr<VQUSpotifyStreamingService> service_;
};

TEST_F(SpotifyAddToPlaylistTest, ATrackIsAddedAndItsProgressEntryGoesAfterItsTime) {
    ASSERT_TRUE(link());
    auto track = testsupport::makeTrack("T1");
    EXPECT_EQ(add(VQDPlayerItem(std::string("spotify:track:one"))), std::optional<bool>(true));
    EXPECT_EQ(playlistTracks(), std::vector<std::string>{"spotify:track:one"});
    EXPECT_EQ(addedCount(), 1u);
    // The in-progress entry only, never a completed one; it goes 1.5 s after the start.
    EXPECT_EQ(progressStatuses(), std::vector<unsigned long>{0});
    env_.advance(VQUStreamingService::kTaskProgressSeconds);
    env_.drain();
    EXPECT_TRUE(progressStatuses().empty());
}

TEST_F(SpotifyAddToPlaylistTest, WhatCannotBeAddedFailsWithTheFailedEntryAndSendsNothing) {
    ASSERT_TRUE(link());
    // Not a text or a track.
    auto query = std::make_shared<PeravoQuery>();
    EXPECT_EQ(add(VQDPlayerItem(query)), std::optional<bool>(false));
    EXPECT_EQ(progressStatuses(), std::vector<unsigned long>{VQUStreamingService::kTaskProgressStatusFailed});
    // The own account signed out and no auto-add: nothing sent; with auto-add the track goes.
    ASSERT_TRUE(controller_->logout());
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !controller_->isLoggedIn(); }, 0.1));
    if (!account()->isLoggedIn()) {
        ASSERT_TRUE(link());
    }
    EXPECT_EQ(add(VQDPlayerItem(std::string("spotify:track:two"))), std::optional<bool>(false));
    EXPECT_TRUE(playlistTracks().empty());
    EXPECT_EQ(add(VQDPlayerItem(std::string("spotify:track:two")), {{"autoAddOptionKey", platform::Value(true)}}),
              std::optional<bool>(true));
    EXPECT_EQ(playlistTracks(), std::vector<std::string>{"spotify:track:two"});
}

TEST(VQUGlobalUITaskAddTrackToSpotifyPlaylistTest, WithoutATrackOrAccountItFinishesUnattempted) {
    platform::TestEnvironment env;
    for (auto id : {std::optional<std::string>(), std::optional<std::string>("spotify:track:x")}) {
        auto task = std::make_shared<VQUGlobalUITaskAddTrackToSpotifyPlaylist>(id, false);
        EXPECT_EQ(task->executionType(), 2);
        task->start();
        EXPECT_TRUE(task->isFinished());
        EXPECT_EQ(task->status(), VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusNotFinished);
    }
}

} // namespace
