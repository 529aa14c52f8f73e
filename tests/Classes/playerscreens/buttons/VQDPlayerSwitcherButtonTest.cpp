/*
 * Checks the player switcher button against fake services of types 1 to 6: which image it shows,
 * which services its menu lists, and what choosing a row does to the queue. The fixture gives the
 * button a root view controller and a recording delegate. A test then loads a queue into the
 * coordinator, hands the button an item and reads its image, its entries or its popup menu. Taps
 * and choices are sent as control events and row selections, so they pass through the button's own
 * handling, and env is drained before results that may arrive later are checked.
 */
#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButton.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/playerscreens/controls/VQUPopupMenuItemTableViewCell.h"
#include "Classes/ui/VQUCalloutTutorial.h"

namespace {

struct SwitcherEvents : VQDPlayerSwitcherButtonDelegate {
    // Both lists keep the order of the calls, so a test can check the order of the rows as well as
    // which services were offered.
    std::vector<std::int64_t> displayed, selected;
    void playerMenuItemDisplayed(std::int64_t type) override { displayed.push_back(type); }
    void playerMenuItemSelected(std::int64_t type) override { selected.push_back(type); }
};

class PlayerSwitcherTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        root->view()->setFrame({0, 0, 320, 480});
        button->setRootViewController(root);
        button->setDelegate(events);
        // Images the bundle has, so that the switcher's choice can be told apart.
        fakes.services[1]->menuItemConfig()->switcherButtonImage = "ic_btn_drill_down";
        fakes.services[3]->menuItemConfig()->switcherButtonImage = "versefallTag";
        for (std::int64_t type = 1; type <= 6; ++type)
            fakes.services[type]->menuItemConfig()->menuItemString = "s" + std::to_string(type);
    }
    // An open menu, its root and its source hold each other.
    void TearDown() override {
        // A menu that a choice or a notification has already closed has no parent any more, so
        // this only removes one a test left open. It has to happen before the base class takes
        // down the coordinator.
        if (auto menu = button->menuPopupVC(); menu && menu->parentViewController()) menu->removeMenu();
        PlayerCoordinatorTest::TearDown();
    }
    // Loads the queue and plays its first entry.
    void playQueue(std::vector<std::shared_ptr<VQDPlaylistItem>> queue, std::int64_t index = 0) {
        load(std::move(queue));
        play(index);
    }
    std::string imageName() const {
        auto image = button->imageForState(platform::ControlStateNormal);
        return image ? image->name() : "<none>";
    }
    // Builds the entries afresh on each call. That writes to the services' own configs, so entries
    // obtained earlier show the state of the latest build.
    std::vector<std::int64_t> entryTypes() const {
        std::vector<std::int64_t> types;
        for (const auto& entry : button->buildMenuEntries()) types.push_back(entry->playerType);
        return types;
    }
    // Replaces the answer of each fake service, whatever the item. A type missing from the set
    // refuses from now on, so a second call does not add to the first.
    void canPlayOnly(std::set<std::int64_t> types) {
        for (auto& [type, service] : fakes.services) {
            const bool can = types.count(type) > 0;
            // The flag is captured by value because the lambda outlives this pass of the loop.
            service->fake()->canPlay = [can](const VQDPlayerItem&) { return can; };
        }
    }

    platform::ViewControllerPtr root = std::make_shared<platform::ViewController>();
    // The button is made with the fixture, but has no root, delegate or item until SetUp and the
    // test supply them.
    std::shared_ptr<VQDPlayerSwitcherButton> button = VQDPlayerSwitcherButton::initWithFrame({0, 0, 44, 44});
    std::shared_ptr<SwitcherEvents> events = std::make_shared<SwitcherEvents>();
    std::shared_ptr<PeravoTrack> track = testsupport::makeTrack("7");
};

} // namespace

TEST_F(PlayerSwitcherTest, ShowsTheActiveServiceOnlyOnTheNowPlayingItemAndFollowsIt) {
    EXPECT_EQ(imageName(), "<none>"); // nothing plays: both absent, but no active player
    auto first = VQDPlaylistItem::initWithItemType(1, track);
    auto video = VQDPlaylistItem::initWithItemType(3, std::string("video-id"));
    playQueue({first, video});
    EXPECT_EQ(imageName(), "<none>"); // a button without item is not the track's
    button->setItem(VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
    EXPECT_EQ(imageName(), "ic_btn_drill_down");

    // A second button, for the video, stays without an image while the track plays. The two must
    // swap once the queue moves on.
    auto other = VQDPlayerSwitcherButton::initWithFrame({0, 0, 44, 44});
    other->setItem(VQDPlayerItem(std::string("video-id")));
    EXPECT_EQ(other->imageForState(platform::ControlStateNormal), nullptr);
    // Moving to index 1 makes service 3 active and the video the item now playing. The track's
    // button loses its image and the other shows the one set on service 3.
    play(1);
    EXPECT_EQ(imageName(), "<none>");
    ASSERT_TRUE(other->imageForState(platform::ControlStateNormal));
    EXPECT_EQ(other->imageForState(platform::ControlStateNormal)->name(), "versefallTag");

    // With no active player left, even the button whose item was playing has no image to show.
    coordinator->stopWithCompletionBlock(nullptr);
    env.drain();
    EXPECT_EQ(other->imageForState(platform::ControlStateNormal), nullptr);
}

TEST_F(PlayerSwitcherTest, ATrackListsEnabledServicesInTypeOrderWithTheActiveOneFirst) {
    fakes.services[4]->setServiceEnabled(false);
    fakes.services[6]->setServiceEnabled(false);
    // With this flag a service is dropped from the menu when it cannot play the item. Without it,
    // the service stays listed but disabled.
    fakes.services[2]->menuItemConfig()->showMenuItemOnlyWhenPlayable = true;
    fakes.services[5]->menuItemConfig()->showMenuItemOnlyWhenPlayable = true;
    defaults().setBool(true, "youtube_enabled");
    playQueue({VQDPlaylistItem::initWithItemType(3, track)});
    ASSERT_EQ(coordinator->activePlayer()->type(), 3);
    button->setItem(VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
    // Library and Spotify cannot play it: Spotify is left out, the preview stays, faded.
    canPlayOnly({2, 3});
    // Type 3 is active and comes first. Type 1 cannot play the track but has no flag, so it stays,
    // disabled; 2 is flagged but playable; 5 is flagged and refuses, so it goes; 4 and 6 are
    // switched off. That leaves 3, 1, 2.
    EXPECT_EQ(entryTypes(), (std::vector<std::int64_t>{3, 1, 2}));
    const auto entries = button->buildMenuEntries();
    EXPECT_TRUE(entries[0]->enabled);
    EXPECT_FALSE(entries[1]->enabled);
    EXPECT_EQ(entries[0]->menuItemLoggingString, "youTube");
    EXPECT_EQ(entries[2]->menuItemLoggingString, "library");

    // The entries are the services' own: the menu built last rewrites them.
    canPlayOnly({1, 2, 3, 5});
    EXPECT_EQ(entryTypes(), (std::vector<std::int64_t>{3, 1, 2, 5}));
    // Read from the service and not from the entries above: the config that was disabled by the
    // earlier build is now enabled, since type 1 can play the track.
    EXPECT_TRUE(fakes.services[1]->menuItemConfig()->enabled);
}

TEST_F(PlayerSwitcherTest, AVideoOrARecordedSearchListsOnlyItsOwnService) {
    struct Case {
        const char* name;
        std::int64_t type;
        VQDPlayerItem item;
    };
    const Case cases[] = {
        {"video", 3, VQDPlayerItem(std::string("video-id"))},
        {"recorded search", 4, VQDPlayerItem(PeravoQuery::initWithDate(platform::Date(1000)))},
    };
    for (const auto& c : cases) {
        // Switched off before the queue is loaded, to show that the item's own service is listed
        // even then. For a track, a service that is switched off is left out.
        fakes.services[c.type]->setServiceEnabled(false);
        playQueue({VQDPlaylistItem::initWithItemType(c.type, c.item)});
        button->setItem(c.item);
        const auto entries = button->buildMenuEntries();
        // Asserted and not just expected, because the next lines read the first entry.
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0]->playerType, c.type) << c.name;
        EXPECT_FALSE(entries[0]->enabled) << c.name; // listed without asking, but not to be chosen
    }
}

TEST_F(PlayerSwitcherTest, AChoicePlaysTheNowPlayingItemAgainThroughTheChosenService) {
    auto first = VQDPlaylistItem::initWithItemType(2, track);
    playQueue({VQDPlaylistItem::initWithItemType(1, std::string("other")), first}, 1);
    // Set so that the test can see the choice clear it again, along with changing the entry's
    // type.
    first->setIgnoreItemType(true);
    button->setItem(VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
    // Service 2 is active here, so the image set on service 1 must not show yet. This makes the
    // check at the end meaningful.
    EXPECT_NE(imageName(), "ic_btn_drill_down");
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    auto menu = button->menuPopupVC();
    ASSERT_TRUE(menu);
    // The active type 2 leads and the rest follow in type order, so row 0 is type 2 and row 1 is
    // type 1. The row selected below depends on this.
    EXPECT_EQ(events->displayed, (std::vector<std::int64_t>{2, 1, 3, 4, 5, 6}));
    menu->view()->layoutIfNeeded();
    menu->tableView()->selectRowByUser({0, 1});
    env.drain();
    EXPECT_EQ(events->selected, (std::vector<std::int64_t>{1}));
    // The queue entry is changed in place: its type goes from 2 to 1 while the index stays at 1,
    // so the entry before it is untouched.
    EXPECT_FALSE(first->ignoreItemType());
    EXPECT_EQ(first->itemType(), 1);
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    EXPECT_EQ(coordinator->activePlayer()->type(), 1);
    // One load means the chosen player was started once, not once for the change of type and again
    // for the play.
    EXPECT_EQ(fakes.player(1)->count("load"), 1u);
    EXPECT_FALSE(menu->parentViewController());
    // The same item, now through the preview player: the switcher shows that service.
    EXPECT_EQ(imageName(), "ic_btn_drill_down");
}

TEST_F(PlayerSwitcherTest, OfflineAChoiceOnlyShowsTheNoConnectionToast) {
    auto first = VQDPlaylistItem::initWithItemType(1, track);
    playQueue({first});
    std::vector<std::string> toasts;
    // The hooks are copied, changed and set back as a whole, so the ones the fixture installed
    // stay in force.
    auto hooks = coordinator->hooks();
    hooks.showNoConnectionToast = [&toasts](const std::string& text) { toasts.push_back(text); };
    coordinator->setHooks(hooks);
    // The network goes away only after the first entry has started, so service 1 is already the
    // active one.
    testsupport::setNetworkReachable(env, false);
    button->setItem(VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    button->menuPopupVC()->view()->layoutIfNeeded();
    // Service 1 is active and takes row 0, so row 2 stands for another service and choosing it
    // would normally switch players.
    button->menuPopupVC()->tableView()->selectRowByUser({0, 2});
    env.drain();
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(coordinator->activePlayer()->type(), 1);
}

TEST_F(PlayerSwitcherTest, TheListeningScreenClosesTheMenuWithoutAChoice) {
    playQueue({VQDPlaylistItem::initWithItemType(1, track)});
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // Holding the menu here keeps it alive after the button drops it, so its parent and cover
    // button can still be examined.
    auto menu = button->menuPopupVC();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->parentViewController(), root);
    platform::NotificationCenter::defaultCenter().post(kQuilloListeningScreenShownNotification);
    env.drain();
    EXPECT_FALSE(button->menuPopupVC());
    EXPECT_FALSE(menu->parentViewController());
    // The cover button has to go with the menu, or it would stay on screen over the root's view.
    EXPECT_FALSE(menu->coverButton()->superview());
    EXPECT_TRUE(events->selected.empty());
}

TEST_F(PlayerSwitcherTest, WithoutRootATapDoesNothingAndWithoutNowPlayingTheMenuIsEmpty) {
    auto gone = std::make_shared<platform::ViewController>();
    button->setRootViewController(gone);
    // The button must not keep its root alive. Once the last owner lets go, a tap finds no root
    // and makes no menu.
    gone.reset();
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(button->menuPopupVC());
    button->setRootViewController(root);
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(button->menuPopupVC());
    // Nothing was loaded, so there are no rows. The menu is still created, with zero size and an
    // empty list, and not skipped.
    EXPECT_EQ(button->menuPopupVC()->view()->frame().size, (platform::Size{0, 0}));
    EXPECT_TRUE(button->audioPlayerPopupMenuItemConfigShown()->empty());
}
