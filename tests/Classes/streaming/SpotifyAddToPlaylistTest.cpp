/*
 * Drives addToPlaylistWithId from the call to its answer and checks each outcome in up to three
 * places: the bool handed to the callback, the tracks the local server then holds, and the
 * progress entries. Those entries are read from a task view controller that SetUp hands to the
 * shared assistant, so it must be in place before a test adds anything. Work is asynchronous and
 * runs on the test environment's clock, so the tests pump until an answer or an alert turns up.
 * The last test runs the add task alone, with no linked account.
 */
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
#include "Classes/ui/VQULocalizedString.h"
#include "platform/system/InAppAnalyticsService.h"
#include "support/PlayerFakes.h"

namespace {

// Adding identified songs to the account's playlist on the streaming service, against the
// local service's streaming interface.
class SpotifyAddToPlaylistTest : public StreamingLinkTest {
protected:
    // The base SetUp must run first: the shared streaming service is fetched only after it, so
    // that the test holds the instance the code under test uses.
    void SetUp() override {
        StreamingLinkTest::SetUp();
        service_ = VQUSpotifyStreamingService::sharedInstance(); // the one the relaunch left
        tasks_ = VQUGlobalTaskViewController::initWithLocalRootViewController(std::make_shared<platform::ViewController>());
        VQUIAssistant::sharedInstance()->setGlobalTaskViewController(tasks_);
    }
    // The assistant is shared and outlives the test, so it lets go of this test's controller
    // before the base fixture is torn down.
    void TearDown() override {
        VQUIAssistant::sharedInstance()->setGlobalTaskViewController(nullptr);
        StreamingLinkTest::TearDown();
    }
    // Adds and waits for the answer.
    std::optional<bool> add(const VQDPlayerItem& item, platform::Dictionary options = {}) {
        // Empty means no answer came: the wait ended on an alert or ran out. That keeps a missing
        // answer apart from a refusal, which is false.
        std::optional<bool> added;
        service_->addToPlaylistWithId(item, options, [&](bool ok) { added = ok; });
        (void)testsupport::runUntilAdvancing(
            env_, [&] { return added.has_value() || !trackedAlerts_vqu().empty(); }, 0.1);
        return added;
    }
    // One status per entry still in the group, so comparing with a whole vector checks the number
    // of entries as well as their state. An empty vector means the entries are gone.
    std::vector<unsigned long> progressStatuses() const {
        std::vector<unsigned long> out;
        auto group = tasks_->taskProgressGroup();
        for (const auto& id : group->allTaskProgressIdentifiers()) out.push_back(group->taskProgressWithIdentifier(id)->status());
        return out;
    }
    // Looks at the first playlist on the server only. No playlist and a playlist without tracks
    // both give an empty list.
    std::vector<std::string> playlistTracks() const {
        // The qualification is needed because this class declares its own service_, which hides
        // the fixture's local server of the same name.
        auto playlists = AccountServiceTest::service_->streaming().playlistTracks();
        return playlists.empty() ? std::vector<std::string>{} : playlists.begin()->second;
    }
    // Counts the calls to the analytics counter, not the amounts passed to it.
    std::size_t addedCount() const { return platform::InAppAnalyticsService::shared()->calls("incrementValueBy").size(); }

    std::shared_ptr<VQUGlobalTaskViewController> tasks_;
    // The service under test; it hides the inherited service_, which is the server it talks to.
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
    // Moves the test clock by the service's own constant, so the check still holds if that time is
    // changed; drain then runs what has come due.
    env_.advance(VQUStreamingService::kTaskProgressSeconds);
    env_.drain();
    EXPECT_TRUE(progressStatuses().empty());
}

TEST_F(SpotifyAddToPlaylistTest, WhatCannotBeAddedFailsWithTheFailedEntryAndSendsNothing) {
    ASSERT_TRUE(link());
    // Not a text or a track.
    auto query = std::make_shared<PeravoQuery>();
    // A query is a valid player item but neither a text nor a track, so the refusal comes from its
    // kind and not from the link, which is in place.
    EXPECT_EQ(add(VQDPlayerItem(query)), std::optional<bool>(false));
    // A single element also shows that no in-progress entry was left beside the failed one.
    EXPECT_EQ(progressStatuses(), std::vector<unsigned long>{VQUStreamingService::kTaskProgressStatusFailed});
    // The own account signed out and no auto-add: nothing sent; with auto-add the track goes.
    ASSERT_TRUE(controller_->logout());
    // Logging out finishes later than the call returns, and the adds below depend on the
    // signed-out state.
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !controller_->isLoggedIn(); }, 0.1));
    // The streaming link has to be present for the next two adds, so that the own account's state
    // is what decides them. It is renewed only if the logout took it away.
    if (!account()->isLoggedIn()) {
        ASSERT_TRUE(link());
    }
    EXPECT_EQ(add(VQDPlayerItem(std::string("spotify:track:two"))), std::optional<bool>(false));
    EXPECT_TRUE(playlistTracks().empty());
    // The same URI as the refused add, so the option is the only difference between the two
    // results.
    EXPECT_EQ(add(VQDPlayerItem(std::string("spotify:track:two")), {{"autoAddOptionKey", platform::Value(true)}}),
              std::optional<bool>(true));
    EXPECT_EQ(playlistTracks(), std::vector<std::string>{"spotify:track:two"});
}

// The stored token is gone while the link stays: the reconnect alert. Declining signs the link
// out; reconnecting signs in again and then adds the track. The caller hears which happened.
TEST_F(SpotifyAddToPlaylistTest, WithoutItsTokenTheReconnectAlertSignsOutOrReconnectsAndAdds) {
    // Leaves the account linked but without a credential. It links first, so it can be called
    // again after a sign-out. The lambda must return void, because the ASSERT macros return from
    // it.
    const auto dropToken = [&] {
        ASSERT_TRUE(link());
        const auto user = account()->username(), name = account()->displayName();
        // An empty token is stored with the same user and display name, which keeps the link's
        // identity while the credential goes.
        account()->private_spotifyLoginUsingCredentials("", 0, user, name, false, nullptr);
        ASSERT_TRUE(account()->isLoggedIn());
        ASSERT_FALSE(account()->hasOAuth2Credential());
    };
    // The newest tracked alert, or null when there is none, so it serves both as the condition to
    // wait for and as the alert to tap.
    const auto alert = [] {
        auto alerts = trackedAlerts_vqu();
        return alerts.empty() ? nullptr : alerts.back();
    };

    dropToken();
    std::optional<bool> declined;
    // Called directly and not through add(), because the answer is due only after a button is
    // tapped; the optional has to live across both waits.
    service_->addToPlaylistWithId(VQDPlayerItem(std::string("spotify:track:one")), {}, [&](bool ok) { declined = ok; });
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return alert() != nullptr; }, 0.1));
    EXPECT_EQ(alert()->buttonTitleAtIndex(0), VQULocalizedString::generalNotNowButtonTitleStringKey());
    alert()->tapButton(0);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return declined.has_value(); }, 0.1));
    EXPECT_EQ(declined, std::optional<bool>(false));
    EXPECT_FALSE(account()->isLoggedIn());
    EXPECT_TRUE(playlistTracks().empty());

    dropToken();
    std::optional<bool> reconnected;
    service_->addToPlaylistWithId(VQDPlayerItem(std::string("spotify:track:two")), {}, [&](bool ok) { reconnected = ok; });
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return alert() != nullptr; }, 0.1));
    EXPECT_EQ(alert()->buttonTitleAtIndex(1), VQULocalizedString::generalReconnectButtonTitleStringKey());
    // Linking has already opened a page. Clearing this makes the next wait end only on the page
    // opened by the tap.
    opened_.clear();
    alert()->tapButton(1);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !opened_.empty(); }, 0.1));
    // Feeds the account the redirect built from the opened page, in place of a browser coming back
    // to the app. Only then can the sign-in finish and the add go on.
    ASSERT_TRUE(account()->handleOpenURL(redirectOf(port_, opened_)));
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return reconnected.has_value(); }, 0.1));
    EXPECT_EQ(reconnected, std::optional<bool>(true));
    // Signing out may have left the first link's playlist unnamed on the server: the account's own
    // playlist is the one to look in.
    auto playlists = AccountServiceTest::service_->streaming().playlistTracks();
    // Indexing a local copy: an unknown playlist id gives an empty list and a failed comparison.
    EXPECT_EQ(playlists[account()->playlistId()], std::vector<std::string>{"spotify:track:two"});
}

TEST(VQUGlobalUITaskAddTrackToSpotifyPlaylistTest, WithoutATrackOrAccountItFinishesUnattempted) {
    platform::TestEnvironment env;
    // Two cases: no track at all, and a track with no account linked to add it to.
    for (auto id : {std::optional<std::string>(), std::optional<std::string>("spotify:track:x")}) {
        auto task = std::make_shared<VQUGlobalUITaskAddTrackToSpotifyPlaylist>(id, false);
        EXPECT_EQ(task->executionType(), 2);
        // Nothing is pumped afterwards, so the task must finish within start() itself.
        task->start();
        EXPECT_TRUE(task->isFinished());
        // Being finished as a task and having completed the add are separate: isFinished() is true
        // while the status stays at its not-finished value.
        EXPECT_EQ(task->status(), VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusNotFinished);
    }
}

} // namespace
