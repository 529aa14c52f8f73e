/*
 * Checks the account card in layers: the controller's choice of links and counts, the row's
 * heights and labels, its taps, and finally a whole page loaded from a local service. The hooks
 * read the fixture's members at call time, so a test changes signedIn_, searches_, bookmarks_ or
 * lastSignIn_ and then asks the controller or configures the row again. Opened screens and
 * interface events are collected in opened_ and events_, where the tests look for the effect of
 * taps and displays.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/accountui/VQUAccountCardContentDataSource.h"
#include "Classes/accountui/VQUAccountCardController.h"
#include "Classes/accountui/VQUAccountCardRow.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "tools/service/VarnelloService.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageEffects.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// An empty title or subtitle leaves the attribute out altogether, so the link has none rather than
// an empty one. The address is there either way.
std::shared_ptr<PeravoExternalLink> accountLink(const std::string& title, const std::string& subtitle = {}) {
    platform::Dictionary attributes{{"url", platform::Value("https://www.example.com/account")}};
    if (!title.empty()) attributes["title"] = platform::Value(title);
    if (!subtitle.empty()) attributes["subtitle"] = platform::Value(subtitle);
    return PeravoExternalLink::initWithAttributes(attributes);
}

// The name ties the link to a state of the card, such as "logged_out" or "logged_out_cta".
std::shared_ptr<VQFDataObject> linkObject(const std::string& name, std::shared_ptr<PeravoExternalLink> link) {
    auto object = VQFDataObject::initWithXMLAttributes({{"name", platform::Value(name)}});
    object->setParsedDataType(VQFDataObjectDataTypeExternalLinks);
    object->setParsedDataObject(std::static_pointer_cast<platform::Archivable>(link));
    return object;
}

// The value stays a string, as it would come from XML, so that spellings such as "no", "0" and
// "yes" can be tried.
std::shared_ptr<VQFDataObject> dictionaryObject(const std::string& value) {
    auto object = VQFDataObject::initWithXMLAttributes({{"name", platform::Value("settings")}});
    object->setParsedDataType(VQFDataObjectDataTypeDictionary);
    object->setParsedDataObject(platform::Dictionary{{"display_searches_favorites", platform::Value(value)}});
    return object;
}

// Heights and positions include the status bar, so expected values are written as S() plus a
// number and do not depend on the screen.
double S() { return platform::Screen::statusBarHeight(); }

} // namespace

// The account card's state from the installed stores and accounts, and its page.
class AccountCardTest : public ::testing::Test {
protected:
    // The hooks capture the fixture and read its members when called, so a test may change them
    // after the controller exists.
    AccountCardTest() {
        VQUGDPRFeatures::AccountHooks account;
        account.isLoggedIn = [this] { return signedIn_; };
        VQUGDPRFeatures::setAccountHooks(account);
        VQUAccountCardController::Hooks hooks;
        hooks.numberOfSearches = [this] { return searches_; };
        hooks.numberOfBookmarks = [this] { return bookmarks_; };
        hooks.lastSignInMethod = [this] { return lastSignIn_; };
        hooks.accountName = [] { return std::string("Robin"); };
        hooks.openHistory = [this](bool favourites) { opened_.push_back(favourites ? "favourites" : "searches"); };
        hooks.openSettings = [this] { opened_.push_back("settings"); };
        VQUAccountCardController::setHooks(hooks);
        // An event becomes its impression and its element joined by a space, for example "tap
        // searches"; a missing part becomes an empty string.
        VQUUiEventRecorder::setSink(
            [this](const VQUUiEvent& e) { events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("")); });
    }

    // Objects are handed over in the order given, which matters because a later link replaces an
    // earlier one of the same name.
    std::shared_ptr<VQUAccountCardController> card(const std::vector<std::shared_ptr<VQFDataObject>>& objects) {
        auto content = std::make_shared<VQUAccountCardContentDataSource>();
        content->initWithXMLAttributes({{"type", platform::Value("vq_account_card")}});
        for (const auto& object : objects) content->setParsedDataObject(object);
        return std::make_shared<VQUAccountCardController>(content);
    }
    std::shared_ptr<VQUAccountCardRow> row(double width = 375) {
        auto made = VQUCardRow::create<VQUAccountCardRow>("account");
        made->setFrame({0, 0, width, 300});
        return made;
    }
    long count(const std::string& event) const { return std::count(events_.begin(), events_.end(), event); }

    platform::TestEnvironment env_;
    bool signedIn_ = false;
    long searches_ = 0, bookmarks_ = 0;
    int lastSignIn_ = 0;
    std::vector<std::string> opened_;
    std::vector<std::string> events_;
};

TEST_F(AccountCardTest, TheStatePicksItsLinksAndTheLaterLinkWins) {
    auto controller =
        card({linkObject("logged_in", accountLink("first")), linkObject("logged_in", accountLink("second")),
              linkObject("logged_out", accountLink("new")), linkObject("logged_out_cta", accountLink("Join")),
              linkObject("logged_out_registered", accountLink("again")),
              linkObject("logged_out_registered_cta", accountLink("Sign in")), linkObject("other", accountLink("x"))});
    struct Case {
        bool signedIn;
        int lastSignIn;
        const char* link;
        const char* cta;
    };
    // A signed-in user gets the logged_in link and no call to action, whatever the last sign-in
    // method was. When signed out, 0 means never signed in and picks the plain pair; 1 and 2 both
    // pick the registered pair.
    for (const Case& c : std::vector<Case>{{true, 2, "second", nullptr},
                                           {false, 0, "new", "Join"},
                                           {false, 1, "again", "Sign in"},
                                           {false, 2, "again", "Sign in"}}) {
        signedIn_ = c.signedIn;
        lastSignIn_ = c.lastSignIn;
        EXPECT_EQ(controller->currentExternalLink()->title(), c.link);
        auto cta = controller->currentCTAExternalLink();
        // Both sides become optionals, so a missing link matches only a missing expectation.
        EXPECT_EQ(cta ? cta->title() : std::nullopt, c.cta ? std::optional<std::string>(c.cta) : std::nullopt);
    }
}

TEST_F(AccountCardTest, CountsShowForSignedInUsersAndForAllowedSignedOutOnes) {
    struct Case {
        bool signedIn;
        std::optional<std::string> display; // the dictionary's value, none without one
        long searches, bookmarks;
        bool hidden;
    };
    // Signed-in users see their counts even at zero or with a "no". Signed out, a "false" or "0"
    // hides them despite three searches; without a dictionary, one search is enough to show them
    // and none hides them.
    for (const Case& c : std::vector<Case>{
             {true, std::nullopt, 0, 0, false},
             {true, "false", 0, 0, false},
             {true, "no", 3, 0, false},
             {false, "false", 3, 0, true},
             {false, "0", 3, 0, true},
             {false, "yes", 3, 0, false},
             {false, "1", 0, 2, false},
             {false, std::nullopt, 0, 0, true},
             {false, std::nullopt, 1, 0, false},
         }) {
        signedIn_ = c.signedIn;
        searches_ = c.searches;
        bookmarks_ = c.bookmarks;
        std::vector<std::shared_ptr<VQFDataObject>> objects;
        // Without a value no dictionary is added at all, which is a different case from one that
        // says false.
        if (c.display) objects.push_back(dictionaryObject(*c.display));
        EXPECT_EQ(card(objects)->shouldHideSearchesFavorites(), c.hidden)
            << c.signedIn << " " << c.display.value_or("-") << " " << c.searches;
    }
}

TEST_F(AccountCardTest, RowHeightsAndLabelPositionsFollowTheFace) {
    auto title = accountLink("Keep your music safe");
    auto withCTA = accountLink("Create an account");
    // The signed-in face has one fixed height. The links, the hidden flag and the width do not
    // change it, as the second call at 320 shows.
    EXPECT_EQ(VQUAccountCardRow::rowHeight(true, false, title, withCTA, 375), S() + 125);
    EXPECT_EQ(VQUAccountCardRow::rowHeight(true, true, nullptr, nullptr, 320), S() + 125);
    // Hidden counts reserve 88, shown 40; no call-to-action title reserves 20, not a button band.
    const double hidden = VQUAccountCardRow::rowHeight(false, true, title, nullptr, 375);
    // Measured the way the row must do it: the bold font at 14 points, 335 wide in a row of 375,
    // rounded up to whole points.
    const double ctaLine = std::ceil(
        platform::TextLayout::measure("Create an account", platform::Font::fontWithName("HelveticaNeue-Bold", 14), 335, 1)
            .size.height);
    EXPECT_EQ(VQUAccountCardRow::rowHeight(false, true, title, withCTA, 375), hidden - 20 + ctaLine + 40);
    // A link without a title counts as no call to action, the same as null.
    EXPECT_EQ(VQUAccountCardRow::rowHeight(false, true, title, accountLink(""), 375), hidden);

    auto counted = row();
    counted->configure(false, true, title, nullptr);
    // With the counts hidden the label starts 24 lower than with them shown (44 against 20), half
    // the difference between the 88 and 40 reserved for them.
    EXPECT_EQ(counted->segmentLabel()->frame().y(), S() + 44);
    EXPECT_EQ(counted->labelTypes(), (std::vector<VQUAccountCardRow::LabelType>{VQUAccountCardRow::LabelType::title}));
    EXPECT_FALSE(counted->ctaButton());
    // The same row is configured a second time on purpose, as happens when a visible row is
    // refreshed.
    counted->configure(false, false, title, withCTA);
    EXPECT_EQ(counted->segmentLabel()->frame().y(), S() + 20);
    EXPECT_TRUE(counted->ctaButton());
    // Two configurations leave one container with one segmented label and one button.
    std::size_t containers = 0;
    // The comparison adds 0 or 1, so a container left over from the first configuration would show
    // up in the number of subviews below.
    for (const auto& view : counted->subviews()) containers += view == counted->container();
    EXPECT_EQ(containers, 1u);
    EXPECT_EQ(counted->subviews().size(), 2u); // the background image view and the container

    signedIn_ = true;
    // Turns the same row from the signed-out to the signed-in face. Null links are allowed here,
    // because the name comes from the accountName hook.
    counted->configure(true, false, nullptr, nullptr);
    EXPECT_TRUE(counted->avatar());
    // The text begins at 105, to the right of the avatar.
    EXPECT_EQ(counted->segmentLabel()->frame().x(), 105);
    EXPECT_EQ(counted->segmentLabel()->labelAtIndex(0)->text(), "Robin");
}

TEST_F(AccountCardTest, TheSignedInFaceDarkensItsPictureAndShrinksItsCountsToFit) {
    service::VarnelloService service;
    // Port 0 lets the system pick a free one, so parallel runs do not collide.
    auto port = service.start(0);
    ASSERT_TRUE(port);
    const std::string picture = "http://127.0.0.1:" + std::to_string(port.valueOr(0)) + "/images/album_sea.png";
    // Changes a copy of the installed hooks and sets it again, so the hooks of the fixture stay in
    // force.
    auto hooks = VQUAccountCardController::hooks();
    hooks.isFacebookAuthorized = [] { return true; };
    hooks.profileImageURL = [picture] { return std::optional<std::string>(picture); };
    VQUAccountCardController::setHooks(hooks);
    signedIn_ = true;

    // Narrow on purpose: two six-digit counts cannot fit beside the avatar at full size.
    auto shown = row(200);
    shown->configure(true, false, nullptr, nullptr);
    searches_ = 123456;
    bookmarks_ = 654321;
    shown->setCounts(searches_, bookmarks_);
    // The font scale depends on the label's final width, so the layout has to run first.
    shown->layoutIfNeeded();
    auto counts = shown->segmentLabel()->labelAtIndex(1);
    EXPECT_TRUE(counts->adjustsFontSizeToFitWidth());
    EXPECT_LT(counts->fontScale(), 1); // too wide for 75 points at full size
    // Only the counts may shrink; the name keeps its size.
    EXPECT_FALSE(shown->segmentLabel()->labelAtIndex(0)->adjustsFontSizeToFitWidth());

    // The picture is loaded over HTTP, so the row has no image right after it is configured.
    ASSERT_TRUE(env_.runUntil([&] { return shown->bgImgView()->image() != nullptr; }));
    auto original = platform::Image::imageWithContentsOfFile(std::string(VARNELLO_SERVICE_RESOURCES) + "/images/album_sea.png");
    ASSERT_TRUE(original);
    // Comparing pixels with the effect applied to the same file proves that the row darkened its
    // picture. The check against the original rules out an effect that changes nothing.
    auto darkened = platform::ImageEffects::applyDarkEffect(*original);
    EXPECT_EQ(shown->bgImgView()->image()->rgba(), darkened->rgba());
    EXPECT_NE(shown->bgImgView()->image()->rgba(), original->rgba());
}

TEST_F(AccountCardTest, TheCountsLineBoldsItsNumbersAndItsHalvesOpenTheHistory) {
    auto phrase = VQUAccountCardRow::countPhrase("accountCardDiscoveries", 26);
    EXPECT_EQ(phrase.string(), "26 Discoveries");
    ASSERT_FALSE(phrase.runs().empty());
    // A run may have no font of its own, so that is checked before its size is read.
    EXPECT_TRUE(std::any_of(phrase.runs().begin(), phrase.runs().end(),
                            [](const auto& run) { return run.attributes.font && run.attributes.font->pointSize() == 16; }));
    // A text with no place for a number comes back unchanged, whatever the count is.
    EXPECT_EQ(VQUAccountCardRow::countPhrase("generalOKButtonTitleStringKey", 3).string(), "OK");

    auto controller = card({linkObject("logged_out", accountLink("Hello"))});
    auto shown = row();
    // The row needs its controller before it is configured, since taps are passed on through it.
    shown->setCardController(controller);
    searches_ = 1;
    bookmarks_ = 2;
    controller->configureRow(*shown);
    // The counts line is the last label, so its index follows from the number of label types.
    auto counts = shown->segmentLabel()->labelAtIndex(shown->labelTypes().size() - 1);
    // Each half picks its own form: singular for 1, plural for 2.
    EXPECT_EQ(counts->text(), "1 Discovery  |  2 Favourites");
    ASSERT_TRUE(shown->tapViewSearchFavorites());
    const double width = shown->tapViewSearchFavorites()->bounds().width();
    // The tap area is divided in the middle. In a width of 300 these taps land at 75 and 225, on
    // either side of 150.
    shown->tapViewSearchFavoritesTapped({width / 4, 10});
    shown->tapViewSearchFavoritesTapped({width * 3 / 4, 10});
    EXPECT_EQ(opened_, (std::vector<std::string>{"searches", "favourites"}));
    EXPECT_EQ(count("tap searches"), 1);
    EXPECT_EQ(count("tap favorite"), 1);

    // Once the card controller is gone a tap does nothing and logs nothing.
    controller.reset();
    shown->tapViewSearchFavoritesTapped({width * 3 / 4, 10});
    shown->settingsButtonTapped();
    EXPECT_EQ(opened_.size(), 2u);
    EXPECT_EQ(count("tap favorite"), 1);
}

TEST_F(AccountCardTest, AnUnopenableLinkIsNotHighlightedAndItsTapDoesNothing) {
    auto link = PeravoExternalLink::initWithAttributes({{"title", platform::Value("Nowhere")}, {"url", platform::Value("")}});
    auto controller = card({linkObject("logged_out", link)});
    // Neither a screen nor an event may result, so a tap that led nowhere is not counted either.
    controller->tapRow();
    EXPECT_TRUE(events_.empty());
    // A card without links gives null rather than an empty link.
    EXPECT_FALSE(card({})->currentExternalLink());
}

// The page of the local service with the account card, signed out then signed in.
TEST_F(AccountCardTest, ThePageShowsTheCardAndLogsItsDisplaysOncePerType) {
    service::VarnelloService service;
    auto port = service.start(0);
    ASSERT_TRUE(port);
    // Must be stored before the page is created, so that its requests go to the local service.
    platform::UserDefaults::standardUserDefaults().setObject(
        platform::Value("http://127.0.0.1:" + std::to_string(port.valueOr(0)) + "/v2/"), VQServerHosts::kSecureAPIBaseURLKey);
    // Has to come before the page loads, so that the account card in the reply gets this
    // controller.
    VQUAccountCardController::install();
    auto page = std::make_shared<VQUGenericPageViewController>("", "method=getPage&page=account_page", "account_page");
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    // Laying out on every pass lets rows be built while the page is still loading. The drain and
    // the last layout then take in what the final answer queued. A failed assertion leaves only
    // this lambda, so the checks after a call still have to stop the test themselves.
    auto settle = [&] {
        ASSERT_TRUE(env_.runUntil([&] {
            window->layoutIfNeeded();
            return !page->isBusy();
        }));
        env_.drain();
        window->layoutIfNeeded();
    };
    settle();
    auto controller =
        std::dynamic_pointer_cast<VQUAccountCardController>(page->pageController()->cardControllerWithCardName("account"));
    ASSERT_TRUE(controller);
    auto shown = std::dynamic_pointer_cast<VQUAccountCardRow>(controller->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->segmentLabel()->labelAtIndex(0)->text(), "Keep your music safe");
    EXPECT_TRUE(shown->ctaButton());
    EXPECT_TRUE(shown->backgroundDarkLayer()->isHidden());
    EXPECT_EQ(count("display navSettings"), 1);
    EXPECT_EQ(count("display vqAccountTitle"), 1);

    // The first search reconfigures the visible row with the counts line.
    searches_ = 1;
    controller->asyncTableViewDataSourceDidChangeContent();
    // The old row pointer gains the tap area, so the row was configured again in place and not
    // replaced.
    EXPECT_TRUE(shown->tapViewSearchFavorites());
    EXPECT_EQ(count("display vqAccountTitle"), 1); // once per card

    // Signing in rebuilds the card after half a second.
    signedIn_ = true;
    controller->accountControllerIsLoggedInChanged();
    // Stops at 0.4 seconds, short of the half second, where the row must still show the signed-out
    // face. The further 0.2 brings the total to 0.6 and passes it.
    env_.advance(0.4);
    env_.drain();
    EXPECT_FALSE(shown->avatar());
    env_.advance(0.2);
    settle();
    // Fetched again because the rebuild may have put another row in this place.
    auto rebuilt = std::dynamic_pointer_cast<VQUAccountCardRow>(controller->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->avatar());
    EXPECT_FALSE(rebuilt->backgroundDarkLayer()->isHidden());
    // The row on the page must have the same height that rowHeight gives for the signed-in face.
    EXPECT_EQ(rebuilt->frame().height(), S() + 125);
    service.stop();
}
