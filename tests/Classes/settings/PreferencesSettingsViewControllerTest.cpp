/*
 * Exercises the main settings screen from outside: tests replace hooks, reload the table, tap or
 * choose rows, then check the catalog, the row views, stored defaults, logged taps and alerts. The
 * hooks, alerts, defaults, cookies and accounts are shared by the whole process, so the fixture or
 * the test that changes them puts them back. A changed hook shows in the table after a reload,
 * which is why tests call sections() before looking for a row. Timed behaviour runs on the test
 * clock, moved on by hand. Rows are addressed by section and row IDs, not by their position on
 * screen.
 */
#include "Classes/settings/PreferencesSettingsViewController.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQVarnelloAccount.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/settings/PreferencesButtonRowView.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/settings/PreferencesSwitchRowView.h"
#include "Classes/sync/VQDSyncVarnelloUserController.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUPageLogging.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/VQFRevision.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/URLError.h"
#include "platform/system/LocationManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using Catalog = VQFTableSectionRowCatalog::Identifiers;
using S = PreferencesSettingsViewController;

class PreferencesSettingsTest : public ::testing::Test {
protected:
    PreferencesSettingsTest() {
        // Hooks and alerts may be left over from an earlier test, so they are cleared before a
        // screen is made. Logging is installed before that too and keeps the element names of tap
        // events alone.
        PreferencesSettingsHooks::resetForTesting();
        platform::AlertView::resetForTesting();
        VQUPageLogging logging;
        logging.logUiEvent = [this](const VQUPageLogging::UiEvent& event) {
            if (event.impression == "tap") taps_.push_back(event.uiElement);
        };
        VQUPageLogging::install(logging);
        // Much taller than a phone, to give the table room for its rows at once: rowAt finds a row
        // only when the table has a cell for it.
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 2000));
        open(false);
    }
    // A new main screen, as its opener makes it.
    void open(bool showPUSView) {
        screen_ = std::make_shared<PreferencesSettingsViewController>();
        // Set before the controller goes into a window, so its first load already knows what the
        // opener asked for.
        screen_->setShowPUSView(showPUSView);
        navigation_ = platform::NavigationController::withRootViewController(screen_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        settle();
    }
    // The own account as an earlier sign-in left it stored; authorised while its session cookie is kept.
    static void storeSignedInAccount(bool password, bool facebook, bool authorised) {
        // Writes the account to the defaults in archived form, as if an earlier run had saved it.
        // A screen opened before this call may still hold the old state, so call open afterwards.
        auto account = std::make_shared<VQVarnelloAccount>();
        account->userID = "user-7";
        account->emailAddress = "ann@example.com";
        account->isPasswordAuthorized = password;
        account->isFacebookAuthorized = facebook;
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(platform::Value(platform::KeyedArchiver::archivedData(account)),
                           VQAccountsManager::kVarnelloAccountDefaultsKey);
        ASSERT_TRUE(defaults.synchronize());
        auto& cookies = platform::HTTPCookieStorage::sharedHTTPCookieStorage();
        const platform::HTTPCookie session{VQVarnelloAccountService::kCookieName, "session", "127.0.0.1"};
        // The cookie is deleted in the other case, not just left unset, because a previous call
        // may have stored one.
        if (authorised)
            cookies.setCookie(session);
        else
            cookies.deleteCookie(session);
        // Drops the manager's current state, so that its next use starts from the account just
        // stored.
        VQAccountsManager::resetForTesting();
    }
    ~PreferencesSettingsTest() override {
        // The hooks and the logger may hold closures that point into this fixture or into a test's
        // local variables, so they must go before those do.
        PreferencesSettingsHooks::resetForTesting();
        VQUPageLogging::resetForTesting();
        VQSession::resetForTesting();
    }
    void settle() {
        // Queued work runs first because it may change rows or mark views for layout; the layout
        // pass then sees the final state.
        env_.drain();
        window_->layoutIfNeeded();
    }
    Catalog sections() {
        // Rebuilds the table so that changed hooks take effect, then returns the section IDs in
        // display order. Many tests call it just for the reload.
        screen_->reloadData();
        settle();
        return screen_->tableCatalog().arrayOfSectionIDs();
    }
    std::optional<platform::IndexPath> pathOf(long section, long row) {
        // Searches the catalog as last built, since a row's position depends on which others are
        // offered. With service 2 active, for example, row ID 2 of AudioStreaming is at index 0
        // and row ID 0 at index 2. No value means the row is not offered.
        const auto& catalog = screen_->tableCatalog();
        const auto& ids = catalog.arrayOfSectionIDs();
        for (long s = 0; s < static_cast<long>(ids.size()); ++s) {
            if (ids[static_cast<std::size_t>(s)] != section) continue;
            for (long r = 0; r < catalog.numberOfRowsForSectionWithIndex(s); ++r)
                if (catalog.rowIDForSectionIndex(s, r) == row) return platform::IndexPath{s, r};
        }
        return std::nullopt;
    }
    // Runs the test clock until an answer from elsewhere has put up an alert.
    bool alertShows() {
        // Moves the clock on by a second per round and settles, so delayed work and network
        // answers both get their turn. The result is false when the wait gives up without an
        // alert.
        return env_.runUntil([&] {
            env_.advance(1);
            settle();
            return !platform::AlertView::visibleAlerts().empty();
        });
    }
    template <typename Row>
    std::shared_ptr<Row> rowAt(long section, long row) {
        // Finds the row view by its tag inside the cell. The result is null when the row is not
        // offered, has no cell or is of another type than Row, so callers check it first.
        auto path = pathOf(section, row);
        if (!path) return nullptr;
        auto cell = screen_->tableView()->cellForRowAtIndexPath(*path);
        return cell ? std::dynamic_pointer_cast<Row>(cell->contentView()->viewWithTag(kPreferencesRowTag)) : nullptr;
    }

    platform::TestEnvironment env_;
    std::vector<std::string> taps_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<PreferencesSettingsViewController> screen_;
    std::shared_ptr<platform::NavigationController> navigation_;
};

TEST_F(PreferencesSettingsTest, SectionsFollowWhatIsOffered) {
    EXPECT_EQ(sections(), (Catalog{S::Social, S::SongPlayback, S::Settings, S::About, S::Help, S::AccountHistory}));
    EXPECT_EQ(screen_->tableCatalog().numberOfRowsForSectionWithID(S::Social), 1);

    auto& hooks = PreferencesSettingsHooks::current();
    hooks.isStreamingServiceAvailable = [](int type) { return type == 1; };
    hooks.quilloEnabledByServer = [] { return true; };
    hooks.socialIsAuthorizedForShare = [] { return true; };
    // Service 1 brings in AudioStreaming and the server's flag brings in Voice, both in fixed
    // places among the sections. Permission to share raises Social from one row to three.
    EXPECT_EQ(sections(), (Catalog{S::Social, S::SongPlayback, S::AudioStreaming, S::Voice, S::Settings, S::About, S::Help,
                                   S::AccountHistory}));
    EXPECT_EQ(screen_->tableCatalog().numberOfRowsForSectionWithID(S::Social), 3);

    // The active service's auto-add switch stands right under its row.
    hooks.isStreamingServiceAvailable = [](int) { return true; };
    hooks.activeStreamingServiceType = [] { return 2; };
    sections();
    const auto& catalog = screen_->tableCatalog();
    // Display order differs from ID order here: IDs 2, 1 and 0 stand at indexes 0, 1 and 2.
    EXPECT_EQ(catalog.rowIDForSectionID(S::AudioStreaming, 0), 2);
    EXPECT_EQ(catalog.rowIDForSectionID(S::AudioStreaming, 1), 1);
    EXPECT_EQ(catalog.rowIDForSectionID(S::AudioStreaming, 2), 0);
    EXPECT_TRUE(pathOf(S::SongPlayback, 3));
    // Signed out, nobody sees the edit-profile or sign-out rows, whatever the opener asked.
    screen_->setShowPUSView(true);
    sections();
    EXPECT_FALSE(pathOf(S::AccountHistory, 0));
    EXPECT_FALSE(pathOf(S::AccountHistory, 4));
}

TEST_F(PreferencesSettingsTest, StreamingAccountWithoutFullSongsShowsNoMarkAndCannotBeChosen) {
    PreferencesSettingsHooks::current().streamingAccount = [] {
        // Signed in but without full songs. The row is still listed, but it has no mark on the
        // right and cannot be highlighted, while the previews row below it in the checks still
        // can.
        return PreferencesSettingsHooks::StreamingAccount{true, false, "Ann"};
    };
    sections();
    auto path = pathOf(S::SongPlayback, 2);
    ASSERT_TRUE(path);
    EXPECT_FALSE(screen_->songPlaybackSectionRowDataDictionary().at(2).showSwitch);
    EXPECT_FALSE(screen_->shouldHighlightRowAtIndexPath(*screen_->tableView(), *path));
    auto row = rowAt<PreferencesRowView>(S::SongPlayback, 2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->rightView(), nullptr);
    EXPECT_TRUE(screen_->shouldHighlightRowAtIndexPath(*screen_->tableView(), *pathOf(S::SongPlayback, 1)));
}

TEST_F(PreferencesSettingsTest, ChoosingAPlayerMovesTheMarkAndStoresTheChoice) {
    PreferencesSettingsHooks::current().activeStreamingServiceType = [] { return 2; };
    sections();
    screen_->chooseDefaultPlayerAtRow(3);
    settle();
    // The choice is stored under a name, not as the row or player number, so renaming it would
    // lose choices already saved.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey("playback settings"), "AppleMusic");
    EXPECT_EQ(taps_, std::vector<std::string>{"applemusicPlayback"});
    // Looked up after settling, because a choice may reload the table and replace the row views.
    auto previews = rowAt<PreferencesRowView>(S::SongPlayback, 1);
    ASSERT_TRUE(previews);
    auto mark = std::dynamic_pointer_cast<platform::Button>(previews->rightView());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->imageForState(platform::ControlStateNormal), platform::Image::imageNamed("ic_btn_connect_uncheck_small"));
}

// The ticked row says how songs play: a default player that has no row to choose (its service not
// connected, its account without full songs, the video site off) plays previews, so previews are
// ticked, and the stored choice is kept for when the service comes back.
TEST_F(PreferencesSettingsTest, TheTickedPlayerIsTheOneSongsPlayWith) {
    struct Case {
        std::int64_t player;
        bool youtube;
        int active;
        bool spotifySignedIn;
        bool premium;
        long ticked;
    };
    // Player 5 ticks row 2 only with service 1 active and an account that is signed in with full
    // songs; player 6 ticks row 3 only with service 2 active; player 3 ticks row 0 only with the
    // video setting on. Otherwise the tick falls back to row 1. The last case has everything
    // available, yet player 1 stays on row 1.
    const Case cases[] = {
        {5, false, 0, false, false, 1}, {5, true, 0, true, false, 1},   {5, false, 1, true, true, 2},
        {6, false, 0, false, false, 1}, {6, false, 2, false, false, 3}, {3, false, 0, false, false, 1},
        {3, true, 0, false, false, 0},  {1, true, 2, true, true, 1},
    };
    auto& hooks = PreferencesSettingsHooks::current();
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    for (const auto& c : cases) {
        SCOPED_TRACE("player " + std::to_string(c.player) + ", ticked " + std::to_string(c.ticked));
        defaults.setBool(c.youtube, "youtube_enabled");
        hooks.activeStreamingServiceType = [active = c.active] { return active; };
        // Captures a copy of the case, so the hook does not depend on the loop variable.
        hooks.streamingAccount = [c] { return PreferencesSettingsHooks::StreamingAccount{c.spotifySignedIn, c.premium, "Ann"}; };
        VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(c.player, false, nullptr);
        sections();
        EXPECT_EQ(screen_->markedSongPlaybackRow(), c.ticked);
        for (long rowID = 0; rowID < 4; ++rowID) {
            auto row = rowAt<PreferencesRowView>(S::SongPlayback, rowID);
            auto mark = row ? std::dynamic_pointer_cast<platform::Button>(row->rightView()) : nullptr;
            // Rows that are not offered, or that carry no mark because they cannot be chosen, have
            // nothing to compare.
            if (!mark) continue;
            EXPECT_EQ(
                mark->imageForState(platform::ControlStateNormal),
                platform::Image::imageNamed(rowID == c.ticked ? "ic_btn_connect_check_small" : "ic_btn_connect_uncheck_small"))
                << "row " << rowID;
        }
        // The fallback affects the tick alone. If it were written back, the user's choice would be
        // lost as soon as a service was briefly unavailable.
        EXPECT_EQ(VQDPlayerCoordinator::sharedInstance()->defaultPlayer(), c.player);
    }
}

TEST_F(PreferencesSettingsTest, VersionButtonFlipsBetweenVersionAndBuild) {
    sections();
    auto row = rowAt<PreferencesButtonRowView>(S::About, 0);
    ASSERT_TRUE(row);
    const auto revision = VQFRevision::revisionFromAppBundle();
    // Both texts end in three spaces, which are part of the button title and so belong in the
    // comparison.
    const std::string version = revision.stringRepresentationWithBuild(false, true, false) + "   ";
    EXPECT_EQ(row->buttonTitle(), version);
    screen_->updateAppVersionButtonText(*row);
    EXPECT_EQ(row->buttonTitle(), revision.build() + "   ");
    screen_->updateAppVersionButtonText(*row);
    EXPECT_EQ(row->buttonTitle(), version);
}

TEST_F(PreferencesSettingsTest, BluetoothSwitchWaitsForTheAudioSetUp) {
    sections();
    auto row = rowAt<PreferencesSwitchRowView>(S::Settings, 2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->rowSwitch()->tag(), S::kBluetoothTag);
    // The tap stores the setting at once and locks the switch while the audio set-up runs. A
    // second tap in that time is refused, so two set-ups cannot overlap.
    EXPECT_TRUE(row->rowSwitch()->tap());
    EXPECT_FALSE(row->rowSwitch()->isEnabled());
    EXPECT_FALSE(row->rowSwitch()->tap());
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey("use_bt_input"));
    // The same row view is watched throughout, so the switch that was locked has to be the one
    // that is released.
    ASSERT_TRUE(env_.runUntil([&] {
        env_.drain();
        return row->rowSwitch()->isEnabled();
    }));
}

TEST_F(PreferencesSettingsTest, OneFavouritesExportAtATime) {
    int exports = 0;
    std::function<void()> finish;
    PreferencesSettingsHooks::current().emailAllBookmarks = [&](const auto&, std::function<void()> finished) {
        ++exports;
        // Keeps the completion instead of running it, which leaves the first export in progress
        // while the second request arrives. Calling it later is what allows a third.
        finish = std::move(finished);
    };
    screen_->handleEmailAllBookmarks();
    screen_->handleEmailAllBookmarks();
    EXPECT_EQ(exports, 1);
    finish();
    screen_->handleEmailAllBookmarks();
    EXPECT_EQ(exports, 2);
}

TEST_F(PreferencesSettingsTest, SignOutCancelOnlyLogsTheSkip) {
    sections();
    // Drops anything logged while the screen was opening, so the list compared below holds the
    // events of this sign-out alone.
    taps_.clear();
    screen_->handleSignOutButton();
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->tapButton(alerts[0]->cancelButtonIndex());
    settle();
    EXPECT_EQ(taps_, std::vector<std::string>{"accountSkip"});
    // The indicator belongs to a confirmed sign-out; cancelling must not leave the screen covered.
    EXPECT_FALSE(screen_->customActivityIndicatorView());
}

// With everything synced, a sign-out removes the history and favourites from the device (they
// stay in the account): the question must not promise that they stay here.
TEST_F(PreferencesSettingsTest, SignOutSaysTheSyncedHistoryLeavesTheDevice) {
    sections();
    screen_->handleSignOutButton();
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    const std::string& message = alerts[0]->message();
    // Matches fragments of the English message, so a rewording of that text has to keep these
    // phrases or change them here as well.
    EXPECT_EQ(message.find("stay on this device"), std::string::npos) << message;
    EXPECT_NE(message.find("removed from this device"), std::string::npos) << message;
    EXPECT_NE(message.find("your account"), std::string::npos) << message;
}

TEST_F(PreferencesSettingsTest, SignOutIndicatorStaysUntilTheLaterOfTwoMoments) {
    sections();
    screen_->handleSignOutButton();
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->tapButton(1);
    settle();
    ASSERT_TRUE(screen_->customActivityIndicatorView());
    // Stands in for the sync controller by posting its state change with the to-state 1, which the
    // screen takes as the arrival of the default user.
    const auto reachDefaultUser = [] {
        platform::NotificationCenter::defaultCenter().post(kVQDSyncVarnelloUserControllerStateChangedNotification, nullptr,
                                                           {{kVQDSyncVarnelloUserControllerToStateKey, platform::Value(1LL)}});
    };
    // The default user at 0.5 s: the indicator goes 2 s after the confirmation.
    env_.advance(0.5);
    reachDefaultUser();
    settle();
    env_.advance(1.4);
    settle();
    EXPECT_TRUE(screen_->customActivityIndicatorView());
    env_.advance(0.2);
    settle();
    EXPECT_FALSE(screen_->customActivityIndicatorView());

    // The default user at 3 s: 0.3 s later.
    screen_->handleSignOutButton();
    platform::AlertView::visibleAlerts().back()->tapButton(1);
    settle();
    // Now arrival is the later moment: max(2, 3.3) = 3.3, so the indicator is up at 3.2 s and gone
    // at 3.4 s.
    env_.advance(3);
    reachDefaultUser();
    settle();
    env_.advance(0.2);
    settle();
    EXPECT_TRUE(screen_->customActivityIndicatorView());
    env_.advance(0.2);
    settle();
    EXPECT_FALSE(screen_->customActivityIndicatorView());
}

TEST_F(PreferencesSettingsTest, SignOutIndicatorIsLiftedWhenTheDefaultUserNeverComes) {
    sections();
    screen_->handleSignOutButton();
    platform::AlertView::visibleAlerts().back()->tapButton(1);
    settle();
    // No state change is posted here, so the time limit is the one thing that can lift the
    // indicator. It is checked 1 s before the limit and 0.5 s after it; without the limit a
    // stalled sign-out would block the screen for good.
    env_.advance(S::kSignOutIndicatorLimit - 1);
    settle();
    EXPECT_TRUE(screen_->customActivityIndicatorView());
    env_.advance(1.5);
    settle();
    EXPECT_FALSE(screen_->customActivityIndicatorView());
}

TEST_F(PreferencesSettingsTest, RefusedLocationTurnsSharingOffAndStoresIt) {
    platform::LocationManager::resetForTesting();
    // Set before the tap, so the request for a location meets a refusal that is already in place.
    platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorizationStatus::Denied);
    PreferencesSettingsHooks::current().socialIsAuthorizedForShare = [] { return true; };
    sections();
    auto row = rowAt<PreferencesSwitchRowView>(S::Social, 1);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->rowSwitch()->tag(), S::kShareLocationTag);
    // Put into the off position by code, so the tap turns sharing on and starts the permission
    // check.
    row->rowSwitch()->setOn(false);
    EXPECT_TRUE(row->rowSwitch()->tap());
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(platform::AlertView::visibleAlerts()[0]->title(),
              VQULocalizedString::localizedStringForKey("shareLocationAlertTitleStringKey"));
    // The refusal undoes both effects of the tap: the visible switch and the stored setting.
    EXPECT_FALSE(row->rowSwitch()->isOn());
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey("locShareEnabled"));
    // The next reload shows it off too.
    auto reloaded = rowAt<PreferencesSwitchRowView>((sections(), S::Social), 1);
    // The comma expression above runs sections() before the lookup starts, so the row comes from a
    // freshly built table and reflects the stored value, not the old switch.
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(reloaded->rowSwitch()->isOn());
    // The fixture's destructor does not reset the location status, so it is done here for the
    // tests that follow.
    platform::LocationManager::resetForTesting();
}

TEST_F(PreferencesSettingsTest, ARefusedDefaultPlayerExplainsAndShowsTheStoredOneAgain) {
    // Signed in, the choice goes to the server first; nothing listens on port 1 of the loopback.
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("http://127.0.0.1:1"),
                                                             VQServerHosts::kAPIBaseURLKey);
    VQDPlayerCoordinator::Hooks hooks;
    // With this hook the coordinator treats the user as signed in and asks the server before
    // changing the player. The connection fails, which is the refusal under test.
    hooks.isLoggedIn = [] { return true; };
    VQDPlayerCoordinator::sharedInstance()->setHooks(hooks);
    PreferencesSettingsHooks::current().activeStreamingServiceType = [] { return 2; };
    sections();
    const auto before = VQDPlayerCoordinator::sharedInstance()->defaultPlayer();
    screen_->chooseDefaultPlayerAtRow(3);
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(platform::AlertView::visibleAlerts()[0]->title(),
              VQULocalizedString::localizedStringForKey("changeDefaultPlayerFailureMessage"));
    // The stored player changes after the server agrees, so a failed request leaves it as it was
    // and the mark has to return to it.
    EXPECT_EQ(VQDPlayerCoordinator::sharedInstance()->defaultPlayer(), before);
    settle();
    auto chosen = rowAt<PreferencesRowView>(S::SongPlayback, 3);
    ASSERT_TRUE(chosen);
    auto mark = std::dynamic_pointer_cast<platform::Button>(chosen->rightView());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->imageForState(platform::ControlStateNormal), platform::Image::imageNamed("ic_btn_connect_uncheck_small"));
}

TEST_F(PreferencesSettingsTest, EditProfileNeedsTheOpenersAskAndASignedInPasswordAccount) {
    struct Case {
        bool showPUSView, password, facebook, authorised, editRow, signOutRow;
    };
    // The edit row needs four things together: the opener's request, a password account, no
    // Facebook sign-in and a kept session. The sign-out row follows the opener's request alone in
    // these stored-account cases: the last one has lost its session cookie, so it loses the edit
    // row but keeps sign-out.
    const Case cases[] = {
        {true, true, false, true, true, true}, {false, true, false, true, false, false}, {true, false, false, true, false, true},
        {true, true, true, true, false, true}, {true, true, false, false, false, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The account has to be stored before the screen is made, so that the new screen starts
        // from it.
        storeSignedInAccount(c.password, c.facebook, c.authorised);
        open(c.showPUSView);
        sections();
        EXPECT_EQ(pathOf(S::AccountHistory, 0).has_value(), c.editRow) << i;
        EXPECT_EQ(pathOf(S::AccountHistory, 4).has_value(), c.signOutRow) << i;
        if (!c.editRow) continue;
        auto row = rowAt<PreferencesRowView>(S::AccountHistory, 0);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->label()->text(), VQULocalizedString::localizedStringForKey("editProfilePageTitleStringKey"));
        EXPECT_EQ(row->subLabel()->text(), "ann@example.com");
        EXPECT_TRUE(row->rightView()); // the chevron
    }
    // The fixture clears neither the cookie nor the accounts manager, and a session left behind
    // would make later tests start signed in.
    platform::HTTPCookieStorage::sharedHTTPCookieStorage().deleteCookie(
        {VQVarnelloAccountService::kCookieName, "session", "127.0.0.1"});
    VQAccountsManager::resetForTesting();
}

// The words of the toast the screen shows, or none.
std::optional<std::string> toastText(const PreferencesSettingsViewController& screen) {
    if (!screen.toastView()) return std::nullopt;
    // Looks at the toast's direct children and takes the first label. A toast without a label
    // gives no value, the same as no toast at all.
    for (const auto& child : screen.toastView()->subviews())
        if (auto label = std::dynamic_pointer_cast<platform::Label>(child)) return label->text();
    return std::nullopt;
}

TEST_F(PreferencesSettingsTest, AFailedSocialConnectSaysWhetherTheServerCouldBeReached) {
    namespace url = platform::URLError;
    const std::string unreachable = VQULocalizedString::localizedStringForKey("searchFailureCouldNotConnectAlertTitleStringKey");
    const std::string refused = VQULocalizedString::localizedStringForKey("shareBothFailedStringKey");
    // Errors where no answer came back get the "could not connect" text. A bad response means the
    // server was reached, so it gets the general failure text, as does code 3 of the social
    // domain. Code 1 in that same domain shows nothing, so the code has to be compared along with
    // the domain.
    const struct {
        platform::Error error;
        std::optional<std::string> said;
    } cases[] = {
        {url::make(url::NotConnectedToInternet), unreachable},
        {url::make(url::CannotConnectToHost), unreachable},
        {url::make(url::CannotFindHost), unreachable},
        {url::make(url::TimedOut), unreachable},
        {url::make(url::BadServerResponse), refused},
        {platform::Error{"VQSocialNetworkErrorDomain", 3, "", {}}, refused},
        {platform::Error{"VQSocialNetworkErrorDomain", 1, "", {}}, std::nullopt}, // the user's own cancel
    };
    for (const auto& c : cases) {
        // Completes at once with the case's error, before handleToggleTwitterLogin returns. The
        // closure refers to the loop variable, which works because the next round replaces the
        // hook before it is used again.
        PreferencesSettingsHooks::current().socialAuthorizeForShare = [&](auto completion) { completion(c.error); };
        // A new screen per case, so a toast from the previous one cannot be mistaken for this
        // one's, which matters most for the case that expects none.
        open(false);
        screen_->handleToggleTwitterLogin();
        settle();
        EXPECT_EQ(toastText(*screen_), c.said) << c.error.domain << " " << c.error.code;
    }
}
