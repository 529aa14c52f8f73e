/*
 * Tests the base item button, the store button and the bookmark button by setting items, tapping
 * and reading state, image and logged events. Store taps end in a fake submit hook that records
 * each link, so the test decides when a request begins and ends. Bookmark taps go to the real
 * bookmark store, and the buttons change only after the queued work has been drained. Hooks and
 * stores are shared by the whole process, so a scoped object in each test puts them back.
 */
#include "Classes/history/HistorySeed.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQUItemButtonHooks.h"
#include "Classes/cards/VQUPeravoItemBookmarkButton.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "tests/support/LoggedEvents.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

using namespace platform;

namespace {

// Either value may be absent: no id gives a track that cannot be bookmarked, and no store address
// gives one without a store link.
std::shared_ptr<PeravoTrack> storeTrack(std::optional<std::string> id, std::optional<std::string> store) {
    auto track = historySeedTrack(std::move(id), "Tide");
    track->setItmsUrl(std::move(store));
    return track;
}

// Stands for the link-request manager: keeps each submitted link and tells its start and end
// when the test says so.
struct StoreRequests {
    struct Submitted {
        std::shared_ptr<PeravoExternalLink> link;
        std::function<void()> willBegin, didFinish;
        bool cancelled = false;
    };
    // Installing replaces the process-wide hooks with ones that capture this object, so it has to
    // stay in place while they are installed.
    StoreRequests() {
        VQUItemButtonHooks hooks;
        hooks.submitStoreLink = [this](const std::shared_ptr<PeravoExternalLink>& link, std::function<void()> willBegin,
                                       std::function<void()> didFinish) -> std::function<void()> {
            // The cancel function keeps the index and not a reference, because a later push_back
            // may move the vector's elements. It also captures this object, so the tests declare
            // it before the button, which is then destroyed first.
            const std::size_t index = submitted.size();
            submitted.push_back({link, std::move(willBegin), std::move(didFinish)});
            return [this, index] { submitted[index].cancelled = true; };
        };
        // This page name turns up as pageName in the logged tap of a button that was given no page
        // of its own.
        hooks.topPageIdentity = [] { return std::optional<std::string>("track"); };
        VQUItemButtonHooks::install(std::move(hooks));
    }
    // Without the reset, later tests would call hooks that point to a destroyed object.
    ~StoreRequests() { VQUItemButtonHooks::resetForTesting(); }
    std::vector<Submitted> submitted;
};

// Has three states: an empty answer means no opinion and lets the action through, true allows it
// and false stops it.
class Refusing : public VQUPeravoItemButtonDelegate {
public:
    std::optional<bool> peravoItemButtonCanProcessButtonAction(VQUPeravoItemButton&) override { return answer; }
    std::optional<bool> answer;
};

} // namespace

TEST(VQUPeravoItemButtonTest, TheImageFillsTheMiddleTwoThirdsAndADisabledButtonShowsHalf) {
    TestEnvironment env;
    VQUPeravoItemButton button({0, 0, 44, 44});
    // The margin is a sixth of each side and the size two thirds. For 44 that is 7.33 and 29.33,
    // giving 7 and 29. For 100 it is 16.67 and 66.67, giving 17 and 66, so the origin is rounded
    // to the nearest point while the size is cut down.
    EXPECT_EQ(button.contentRectForBounds({0, 0, 44, 44}), Rect(7, 7, 29, 29));
    EXPECT_EQ(button.contentRectForBounds({0, 0, 100, 50}), Rect(17, 8, 66, 33));
    // The content rect passed in is empty, so the title's place cannot come from it.
    EXPECT_EQ(button.titleRectForContentRect({}), Rect(0, 40, 44, 10));
    button.setEnabled(false);
    EXPECT_EQ(button.alpha(), 0.5);
    button.setEnabled(true);
    EXPECT_EQ(button.alpha(), 1.0);

    auto delegate = std::make_shared<Refusing>();
    button.setDelegate(delegate);
    EXPECT_TRUE(button.delegateAllowsAction()) << "a delegate that does not answer lets it act";
    delegate->answer = false;
    EXPECT_FALSE(button.delegateAllowsAction());
}

TEST(VQUPeravoItemITMSButtonTest, SizesAndStoreAddressesByTypeAndItem) {
    TestEnvironment env;
    // Type 7 gets the same 100 by 50 as type 1.
    const std::pair<unsigned, Size> sizes[] = {{0, {65, 34}}, {1, {100, 50}}, {2, {112, 50}},
                                               {3, {89, 33}}, {4, {44, 44}},  {7, {100, 50}}};
    for (const auto& [type, size] : sizes) EXPECT_EQ(VQUPeravoItemITMSButton::sizeWithType(type), size) << type;

    const std::string store = "itms://store.example/t1";
    // Builds a finished search with the given results. The content type is passed separately from
    // the items, so a case can pair a track with any type.
    auto search = [&](PeravoItemList::Items items, std::uint64_t contentType) {
        auto list = PeravoItemList::initWithArrayContentType(std::move(items), contentType);
        auto query = PeravoQuery::initWithDate(Date(800000000));
        query->setResults(list);
        return query;
    };
    // A case sets an item or a search, or neither. A search yields an address only with exactly
    // one result and a fitting content type: types 1 and 3 pass with the same track, while type 0
    // gives nothing although that track has a link.
    struct Case {
        const char* name;
        std::shared_ptr<PeravoItem> item;
        std::shared_ptr<PeravoQuery> search;
        std::optional<std::string> address;
    } cases[] = {
        {"track", storeTrack("T1", store), nullptr, store},
        {"track without link", storeTrack("T1", std::nullopt), nullptr, std::nullopt},
        {"one track found", nullptr, search({storeTrack("T1", store)}, 1), store},
        {"one album found", nullptr, search({storeTrack("T1", store)}, 3), store},
        {"one found of content type 0", nullptr, search({storeTrack("T1", store)}, 0), std::nullopt},
        {"two found", nullptr, search({storeTrack("T1", store), storeTrack("T2", store)}, 1), std::nullopt},
        {"nothing", nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VQUPeravoItemITMSButton::storeAddress(c.item.get(), c.search), c.address) << c.name;
}

TEST(VQUPeravoItemITMSButtonTest, ATapOpensTheStoreLinkAndASecondTapCancelsTheFirst) {
    TestEnvironment env;
    testsupport::LoggedEvents logged;
    StoreRequests requests;
    auto button = VQUPeravoItemITMSButton::button();
    EXPECT_FALSE(button->isAvailable());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->currentImage()) << "unavailable: no image";
    button->setLoggingEnabled(true);
    button->setItem(storeTrack("T1", "itms://store.example/t1"));
    EXPECT_TRUE(button->isAvailable());
    EXPECT_TRUE(button->currentImage());

    // The setting is changed between two taps on the same button, which shows that it is read at
    // each tap and not when the button is made.
    for (bool inApp : {false, true}) {
        UserDefaults::standardUserDefaults().setBool(inApp, "use_inapp_itunes_browser");
        button->sendActionsForControlEvents(ControlEventTouchUpInside);
    }
    // Has to be an ASSERT, since the lines below index both entries and would read past the end if
    // one were missing.
    ASSERT_EQ(requests.submitted.size(), 2u);
    EXPECT_EQ(requests.submitted[0].link->actionURLString(), "itms://store.example/t1");
    EXPECT_EQ(requests.submitted[0].link->primaryURLBrowser(), "external_itunes");
    EXPECT_EQ(requests.submitted[1].link->primaryURLBrowser(), "internal_itunes");
    EXPECT_TRUE(requests.submitted[0].cancelled) << "a second tap cancels the first request";
    EXPECT_FALSE(requests.submitted[1].cancelled);
    const auto taps = logged.named("uiEvent");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]["pageName"], "track");
    EXPECT_EQ(taps[0]["uiElement"], "buy");
    EXPECT_EQ(taps[0]["impression"], "tap");
    EXPECT_EQ(taps[0]["itemID"], "T1");

    // The spinner covers the button while the latest request runs; the cancelled one's end
    // leaves it there.
    requests.submitted[1].willBegin();
    ASSERT_TRUE(button->progressView());
    EXPECT_EQ(button->progressView()->superview(), button);
    // The frame is the button's full 100 by 50.
    EXPECT_EQ(button->progressView()->frame(), Rect(0, 0, 100, 50));
    // A cancelled request may still report its end late. The button has to tell it from the
    // current one, or the spinner would vanish while the second request is running.
    requests.submitted[0].didFinish();
    EXPECT_TRUE(button->progressView());
    requests.submitted[1].didFinish();
    EXPECT_FALSE(button->progressView());
    EXPECT_FALSE(button->isRequestRunning());
}

TEST(VQUPeravoItemITMSButtonTest, ADestinationReplacesTheStoreLinkAndARefusingDelegateStopsTheTap) {
    TestEnvironment env;
    testsupport::LoggedEvents logged;
    StoreRequests requests;
    auto button = VQUPeravoItemITMSButton::button();
    button->setLoggingEnabled(true);
    auto delegate = std::make_shared<Refusing>();
    delegate->answer = false;
    button->setDelegate(delegate);
    button->setItem(storeTrack("T1", "itms://store.example/t1"));
    // The item has a valid store link, so only the delegate's refusal can explain why nothing is
    // submitted.
    button->simulateTap();
    EXPECT_TRUE(requests.submitted.empty());
    EXPECT_TRUE(logged.named("uiEvent").empty()) << "a refused tap logs nothing";

    // The same delegate object changes its answer and the next tap goes through, so the button
    // asks again at each tap.
    delegate->answer = true;
    auto destination = PeravoExternalLink::initWithAttributes({{"url", Value("itms://store.example/free")}});
    button->setTapDestination(destination);
    EXPECT_FALSE(button->currentImage()) << "the destination's own picture stands in, once it came";
    button->simulateTap();
    ASSERT_EQ(requests.submitted.size(), 1u);
    // Compares pointers: the destination itself is submitted, not a new link built from its
    // address.
    EXPECT_EQ(requests.submitted[0].link, destination);

    // Without a store address only a destination with an address makes a tap.
    auto bare = VQUPeravoItemITMSButton::button();
    bare->setItem(storeTrack("T2", std::nullopt));
    // A link without attributes has no address, so it neither makes the button available nor adds
    // to the one request submitted above.
    bare->setTapDestination(PeravoExternalLink::initWithAttributes({}));
    EXPECT_FALSE(bare->isAvailable());
    bare->simulateTap();
    EXPECT_EQ(requests.submitted.size(), 1u);
}

TEST(VQUPeravoItemBookmarkButtonTest, TwoButtonsOfAnItemFollowTheStoreAndAnItemWithoutIDStaysDisabled) {
    TestEnvironment env;
    HistoryStoresForTest stores;
    testsupport::LoggedEvents logged;
    // Both buttons share this track, so a change made through one has to reach the other by way of
    // the store.
    auto track = storeTrack("T1", std::nullopt);
    auto first = VQUPeravoItemBookmarkButton::button();
    auto second = VQUPeravoItemBookmarkButton::button();
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(first->alpha(), 0.5);
    first->setParentViewControllerPageName(std::string("track"));
    first->setCardName(std::string("trackHeader"));
    first->setItem(track);
    second->setItem(track);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(first->isBookmarked());
    EXPECT_EQ(first->currentImage(), VQUPeravoItemBookmarkButton::buttonImageForStateIsBookmarked(false));

    first->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_FALSE(first->isUserInteractionEnabled()) << "no second tap while the change is on its way";
    EXPECT_FALSE(second->isBookmarked()) << "the image changes once the store tells";
    // Runs the queued store work. Before this, neither button has changed its image, including the
    // tapped one.
    env.drain();
    for (const auto& button : {first, second}) {
        EXPECT_TRUE(button->isBookmarked());
        EXPECT_EQ(button->currentImage(), VQUPeravoItemBookmarkButton::buttonImageForStateIsBookmarked(true));
    }
    EXPECT_TRUE(first->isUserInteractionEnabled());

    // The change now starts from the other button and without a tap, yet it is logged too, as the
    // second event, "unfavorite".
    second->toggleBookmarkState();
    env.drain();
    EXPECT_FALSE(first->isBookmarked());
    EXPECT_FALSE(second->isBookmarked());
    const auto taps = logged.named("uiEvent");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]["uiElement"], "favorite");
    EXPECT_EQ(taps[0]["pageName"], "track");
    EXPECT_EQ(taps[0]["cardName"], "trackHeader");
    EXPECT_EQ(taps[0]["itemIDType"], "none");
    EXPECT_EQ(taps[1]["uiElement"], "unfavorite");

    auto anonymous = VQUPeravoItemBookmarkButton::button();
    anonymous->setItem(storeTrack(std::nullopt, std::nullopt));
    EXPECT_FALSE(anonymous->isEnabled());
    EXPECT_EQ(anonymous->alpha(), 0.5);
    // With no id there is nothing to store and no change will be announced. The toggle must
    // therefore leave touches on, as nothing would turn them on again.
    anonymous->toggleBookmarkState();
    EXPECT_TRUE(anonymous->isUserInteractionEnabled());
}
