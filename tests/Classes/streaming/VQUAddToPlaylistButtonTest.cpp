/*
 * Checks how the add-to-playlist button picks its state and what a tap does in each. The state
 * comes from the offered services, the connected one and the item; a tap then opens the chooser,
 * explains a missing track or does nothing. A recording Spotify service and a recording chooser
 * replace the real ones, and the tests play the user's part by calling
 * finishChoosingPlaylistService(). An add after choosing needs the connection first, then that
 * call with true.
 */
#include "Classes/streaming/VQUAddToPlaylistButton.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/streaming/VQUAppleMusicStreamingService.h"
#include "Classes/streaming/VQUSpotifyStreamingService.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"

#include <gtest/gtest.h>

namespace {

using State = VQUAddToPlaylistButtonState;
using Type = VQUStreamingServiceType;

// The music-streaming service with its adds recorded.
class RecordingSpotifyService : public VQUSpotifyStreamingService {
public:
    // Neither forwards to the base class nor calls the completion, so an add ends here. Options
    // and completions are counted, not kept, so that a test can require both to be absent.
    void addToPlaylistWithId(const VQDPlayerItem& item, const platform::Dictionary& options, Completion completion) override {
        added.push_back(VQDPlayerItemTrack(item));
        addedWithOptions += options.empty() ? 0 : 1;
        addedWithCompletion += completion ? 1 : 0;
    }
    std::vector<std::shared_ptr<PeravoTrack>> added;
    int addedWithOptions = 0;
    int addedWithCompletion = 0;
};

// env is declared first, so it exists before the service and the button are made and outlives
// them. The button is built before SetUp() installs the recording service, so adds reach that
// service through a later look-up.
class AddToPlaylistButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQUSpotifyStreamingService::setSharedInstance(spotify);
        // Stands in for the popup: it notes the track id it was opened for, or "none" without one,
        // and leaves the choice pending until the test finishes it.
        VQUStreamingServiceManager::setPlaylistServiceChooser(
            [this](const std::optional<std::string>& trackID) { chooserShownFor.push_back(trackID.value_or("none")); });
    }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
    static void offer(bool spotifyOn, bool appleMusicOn) {
        defaults().setBool(spotifyOn, VQUSpotifyStreamingService::kEnabledDefaultsKey);
        defaults().setBool(appleMusicOn, VQUAppleMusicStreamingService::userDefaultAppleMusicEnabledKey);
    }
    // Connects (or disconnects) a service as the manager does: the stored type, then the news.
    static void connect(Type type) {
        VQUStreamingServiceManager::sharedInstance()->setActiveServiceType(type);
        platform::NotificationCenter::defaultCenter().post(VQUStreamingServiceManager::activeServiceChanged, nullptr);
    }
    // A catalogue track, carrying an id on the named services.
    static VQDPlayerItem track(const std::string& id, std::vector<std::string> servicesWithIt = {}) {
        // track("7", {"spotify"}) gets one entry with type "spotify" and id "spotify-7". Without
        // services setIds() is not called, which leaves a track that no service is known to have.
        auto t = PeravoTrack::initWithTrackId(id, std::string("Title ") + id, std::string("Artist"), std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt);
        PeravoTrack::ServiceIds ids;
        for (const auto& service : servicesWithIt)
            ids.push_back({{"type", platform::Value(service)}, {"id", platform::Value(service + "-" + id)}});
        if (!ids.empty()) t->setIds(ids);
        return VQDPlayerItem(std::static_pointer_cast<PeravoItem>(t));
    }
    static bool showsImage(const VQUAddToPlaylistButton& button) {
        return button.imageForState(platform::ControlStateNormal) != nullptr;
    }

    platform::TestEnvironment env;
    std::shared_ptr<RecordingSpotifyService> spotify = std::make_shared<RecordingSpotifyService>();
    std::vector<std::string> chooserShownFor;
    std::shared_ptr<VQUAddToPlaylistButton> button = VQUAddToPlaylistButton::initWithFrame({0, 0, 44, 44});
};

} // namespace

// The raw values run from 0 to 3. The neighbours on both sides, -1 and 4, give an empty optional
// instead of being cast to a state that doesn't exist.
TEST(AddToPlaylistButtonStateTest, OnlyTheFourRawValuesAreStates) {
    EXPECT_EQ(VQUAddToPlaylistButtonStateFromRawValue(0), State::unavailable);
    EXPECT_EQ(VQUAddToPlaylistButtonStateFromRawValue(3), State::trackNotAvailable);
    EXPECT_FALSE(VQUAddToPlaylistButtonStateFromRawValue(-1));
    EXPECT_FALSE(VQUAddToPlaylistButtonStateFromRawValue(4));
}

// The cases show which condition wins. No offer or no item gives unavailable, even with a service
// connected. Without a connection the button offers the choice, whatever ids the track has. Once
// connected, the track's ids decide: a Spotify id is no help while Apple Music is active, and a
// query, having no track, counts as not available.
TEST_F(AddToPlaylistButtonTest, TheStateFollowsTheOfferedServicesTheConnectedOneAndTheItem) {
    auto query = std::make_shared<PeravoQuery>();
    const struct Case {
        const char* name;
        bool spotifyOn, appleMusicOn;
        Type connected;
        std::optional<VQDPlayerItem> item;
        State state;
    } cases[] = {
        {"nothing offered", false, false, Type::none, track("1", {"spotify"}), State::unavailable},
        {"nothing offered, one connected", false, false, Type::spotify, track("1", {"spotify"}), State::unavailable},
        {"no item", true, false, Type::none, std::nullopt, State::unavailable},
        {"offered, none connected", true, false, Type::none, track("1"), State::chooseService},
        {"only the other offered", false, true, Type::none, track("1"), State::chooseService},
        {"connected and the track is there", true, false, Type::spotify, track("1", {"spotify"}), State::addToPlaylist},
        {"connected, the track is elsewhere", true, true, Type::appleMusic, track("1", {"spotify"}), State::trackNotAvailable},
        {"connected, the subscription has it", true, true, Type::appleMusic, track("1", {"applemusic"}), State::addToPlaylist},
        {"connected, no track", true, false, Type::spotify, VQDPlayerItem(query), State::trackNotAvailable},
    };
    for (const auto& c : cases) {
        offer(c.spotifyOn, c.appleMusicOn);
        VQUStreamingServiceManager::sharedInstance()->setActiveServiceType(c.connected);
        // The type was stored without posting the news, so it is setItem() that must work the
        // state out afresh. The button is reused from case to case, which also shows that nothing
        // of the previous state sticks.
        button->setItem(c.item);
        EXPECT_EQ(button->addToPlaylistState(), c.state) << c.name;
        // The image and the touches belong to chooseService alone; in addToPlaylist the button is
        // inert to real touches.
        EXPECT_EQ(button->isUserInteractionEnabled(), c.state == State::chooseService) << c.name;
        EXPECT_EQ(showsImage(*button), c.state == State::chooseService) << c.name;
        if (c.state == State::chooseService) {
            EXPECT_EQ(button->imageForState(platform::ControlStateNormal),
                      platform::Image::imageNamed(VQUAddToPlaylistButton::kChooseServiceImageName))
                << c.name;
        }
    }
    // Setting the state stores it and nothing more.
    button->setAddToPlaylistState(State::chooseService);
    EXPECT_EQ(button->addToPlaylistState(), State::chooseService);
    // The last case left touches off. They stay off although the stored state is now
    // chooseService, so the state setter does not refresh the button.
    EXPECT_FALSE(button->isUserInteractionEnabled());
}

TEST_F(AddToPlaylistButtonTest, ATapOpensTheChooserAndOnlyAChosenServiceAdds) {
    offer(true, false);
    button->setItem(track("7", {"spotify"}));
    ASSERT_EQ(button->addToPlaylistState(), State::chooseService);
    // A real tap, off screen as much as on: the chooser with the track's id for its logging.
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(chooserShownFor, (std::vector<std::string>{"7"}));
    // A choice made from the button is meant to go on to connecting, and the manager keeps that
    // wish while the chooser is open.
    EXPECT_TRUE(VQUStreamingServiceManager::sharedInstance()->continueConnectingUponSelection());
    // Cancelled: nothing is added, and the button still offers the chooser.
    VQUStreamingServiceManager::sharedInstance()->finishChoosingPlaylistService(false);
    EXPECT_TRUE(spotify->added.empty());
    EXPECT_EQ(button->addToPlaylistState(), State::chooseService);

    // Chosen and connected: the connection's news first, then the add, once, with no options
    // and no completion.
    button->simulateButtonTap();
    // The button follows the connection's news at once, while the add still waits for the choice
    // to be finished below.
    connect(Type::spotify);
    EXPECT_EQ(button->addToPlaylistState(), State::addToPlaylist);
    EXPECT_FALSE(showsImage(*button));
    EXPECT_FALSE(button->isUserInteractionEnabled());
    VQUStreamingServiceManager::sharedInstance()->finishChoosingPlaylistService(true);
    // The second call finds no pending choice any more, so the count of one add also proves that
    // the first call used it up.
    VQUStreamingServiceManager::sharedInstance()->finishChoosingPlaylistService(true);
    ASSERT_EQ(spotify->added.size(), 1u);
    EXPECT_EQ(spotify->added[0]->trackId(), std::optional<std::string>("7"));
    EXPECT_EQ(spotify->addedWithOptions + spotify->addedWithCompletion, 0);
    // The track has a Spotify id, so the add raises no alert.
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());

    // Disconnected: the image is back and the button takes taps again.
    connect(Type::none);
    EXPECT_EQ(button->addToPlaylistState(), State::chooseService);
    EXPECT_TRUE(showsImage(*button));
    EXPECT_TRUE(button->isUserInteractionEnabled());
}

// The button is out of scope before the choice is made. The pending add must therefore keep what
// it needs alive by itself; with just a weak reference to the button, track "5" would be lost.
TEST_F(AddToPlaylistButtonTest, AButtonMadeForOneTapStillAddsTheSongOnceAServiceIsChosen) {
    // A voice command makes a button, taps it and lets it go; the user then picks a service.
    offer(true, false);
    {
        auto once = VQUAddToPlaylistButton::initWithFrame({});
        once->setItem(track("5", {"spotify"}));
        once->simulateButtonTap();
    }
    ASSERT_EQ(chooserShownFor, (std::vector<std::string>{"5"}));
    connect(Type::spotify);
    VQUStreamingServiceManager::sharedInstance()->finishChoosingPlaylistService(true);
    ASSERT_EQ(spotify->added.size(), 1u);
    EXPECT_EQ(spotify->added[0]->trackId(), std::optional<std::string>("5"));
}

// The service is connected before the item is set, so the state is trackNotAvailable by the time
// of the tap. simulateButtonTap() is used because touches are off in that state.
TEST_F(AddToPlaylistButtonTest, ATrackTheServiceLacksIsNotAddedButExplained) {
    offer(true, false);
    connect(Type::spotify);
    button->setItem(track("8", {"applemusic"}));
    ASSERT_EQ(button->addToPlaylistState(), State::trackNotAvailable);
    button->simulateButtonTap();
    EXPECT_TRUE(spotify->added.empty());
    // visibleAlerts() is read into a local list, so it has to be fetched again after the next tap.
    // The first alert is not dismissed, which is why the second explanation is found at index 1.
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), VQULocalizedString::spotifyAddToPlaylistTrackNotAvailableOnSpotifyMessageTitle());
    EXPECT_EQ(alerts[0]->message(), VQULocalizedString::spotifyAddToPlaylistTrackNotAvailableOnSpotifyMessage());
    EXPECT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), VQULocalizedString::generalOKButtonTitleStringKey());

    // The subscription service says so in its own words.
    offer(true, true);
    connect(Type::appleMusic);
    button->setItem(track("9", {"spotify"}));
    button->simulateButtonTap();
    alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1]->message(), VQULocalizedString::appleMusicTrackNotAvailable());
}

TEST_F(AddToPlaylistButtonTest, WithoutAnOfferOrAnItemATapDoesNothing) {
    offer(false, false);
    button->setItem(track("9", {"spotify"}));
    button->simulateButtonTap();
    // No item at all, even with the state set by hand.
    offer(true, false);
    auto empty = VQUAddToPlaylistButton::initWithFrame({});
    // A state set by hand passes for a tappable one, so the tap itself has to notice that there is
    // no item before it opens the chooser.
    empty->setAddToPlaylistState(State::chooseService);
    empty->simulateButtonTap();
    EXPECT_TRUE(chooserShownFor.empty());
    EXPECT_TRUE(spotify->added.empty());
    // Nothing offered: the manager's chooser answers no at once.
    offer(false, false);
    // Starts out empty, so comparing it with false also proves that an answer came. With no drain
    // in between, that answer is given before the call returns, and the last check shows no
    // chooser was opened for it.
    std::optional<bool> answer;
    VQUStreamingServiceManager::sharedInstance()->choosePlaylistServiceWithTrackIDForLogging(
        std::nullopt, true, [&answer](bool chosen) { answer = chosen; });
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(chooserShownFor.empty());
}
