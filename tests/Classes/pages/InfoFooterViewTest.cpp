/*
 * Checks the footer under an info page, which stacks an optional map and an optional company part,
 * and the action sheet that the company part opens. The company part depends on links archived in
 * the user defaults, so a test stores them before it builds or shows the footer. Taps leave
 * through hooks, a delegate or a log notification, and FooterRecorder collects what arrives from
 * the hooks and the log.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/pages/CompanyFooterView.h"
#include "Classes/pages/DefaultFooterView.h"
#include "Classes/pages/MapFooterView.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Records the footer's log notifications and hook calls. The callbacks hold this object's address,
// so it has to stay where it was built for as long as they can run.
struct FooterRecorder {
    std::vector<std::string> logged;    // "impression type"
    std::vector<std::string> submitted; // link addresses
    int helpPushes = 0;
    ScopedObserver observer;

    FooterRecorder() {
        auto& center = NotificationCenter::defaultCenter();
        // Kept as a member so that the registration lives alongside the lists its callback writes
        // to.
        observer = ScopedObserver(
            center, center.addObserver(kVQDLogHelperCompanyFooterNotification, nullptr, [this](const Notification& n) {
                logged.push_back(n.userInfo.at("impression").string() + " " + n.userInfo.at("type").string());
            }));
        VQUInfoScreenHooks hooks;
        hooks.submitExternalLink = [this](const std::shared_ptr<PeravoExternalLink>& link) {
            // A link without an address is still recorded, as an empty string, so an unexpected
            // submission can't go unnoticed.
            submitted.push_back(link->actionURLString().value_or(""));
        };
        hooks.pushHelpBrowser = [this] { ++helpPushes; };
        VQUInfoScreenHooks::install(std::move(hooks));
    }
};

// Puts a link in the defaults in the form the footer reads: the link object is archived to bytes,
// and the bytes are stored under the key.
void storeFooterLink(const char* key, const std::string& url) {
    Dictionary attributes;
    attributes["url"] = Value(url);
    auto link = PeravoExternalLink::initWithAttributes(attributes);
    UserDefaults::standardUserDefaults().setObject(Value(KeyedArchiver::archivedData(ArchiveNode(link))), key);
}

// Finds a button by its title, since its position depends on which links are stored. Gives -1 when
// no button has that title.
long sheetIndexOf(const ActionSheet& sheet, const std::string& title) {
    for (long i = 0; i < sheet.numberOfButtons(); ++i)
        if (sheet.buttonTitleAtIndex(i) == title) return i;
    return -1;
}

// Says that it handles the rating tap, and counts the taps it is given.
struct RateTaker : CompanyFooterViewDelegate {
    int taps = 0;
    bool respondsToUserDidTapOnRateApp() const override { return true; }
    void compayFooterViewUserDidTapOnRateApp(CompanyFooterView&) override { ++taps; }
};

} // namespace

TEST(InfoFooterViewTest, MapAndCompanyPartsStackAndGrowTheFooter) {
    TestEnvironment env;
    auto footer = std::make_shared<DefaultFooterView>(Rect{0, 0, 320, 40});
    // Asking for the company part is not enough: with no link stored, the height stays at the
    // plain 40.
    footer->setShowCompanyView(true);
    EXPECT_EQ(footer->frame().height(), 40) << "no footer key: no company part";

    footer->setMapLocation(LocationCoordinate2D{48.2, 16.37}, std::nullopt);
    // The map part adds 190 to the plain 40.
    EXPECT_EQ(footer->frame().height(), 230);
    auto map = footer->mapView();
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->isScrollEnabled());
    EXPECT_FALSE(map->isZoomEnabled());
    EXPECT_EQ(map->annotations().size(), 1u);
    auto mapPart = std::dynamic_pointer_cast<MapFooterView>(footer->subviews().front());
    ASSERT_TRUE(mapPart);
    // With no title given, the map part shows its standard text.
    EXPECT_EQ(mapPart->mapTitle()->text(), VQULocalizedString::searchLocationTitleWithoutLocationStringKey());

    footer->setMapLocation(LocationCoordinate2D{1, 2}, std::string("Elsewhere"));
    EXPECT_EQ(footer->mapView(), map) << "a second location keeps the first map";
    EXPECT_EQ(footer->frame().height(), 230);

    storeFooterLink(CompanyFooterView::kContactUsKey, "https://example.com/contact");
    // Asked for again now that a link is stored, and this time the part appears. It adds 88 and
    // starts at y 190, right under the map, which leaves the plain 40 at the bottom.
    footer->setShowCompanyView(true);
    EXPECT_EQ(footer->frame().height(), 230 + 88);
    auto company = std::dynamic_pointer_cast<CompanyFooterView>(footer->subviews().back());
    ASSERT_TRUE(company);
    EXPECT_EQ(company->frame(), (Rect{0, 190, 320, 88})) << "under the map";

    // Taking the location away removes the map and its 190, while the company part stays.
    footer->setMapLocation(std::nullopt, std::nullopt);
    EXPECT_EQ(footer->frame().height(), 40 + 88);
    EXPECT_FALSE(footer->mapView());
    footer->setShowCompanyView(false);
    EXPECT_EQ(footer->frame().height(), 40);
    // The test's own pointer keeps the removed view alive, so its missing superview can be
    // checked.
    EXPECT_FALSE(company->superview());
}

TEST(InfoFooterViewTest, ContactOnlySheetSubmitsTheStoredLinkAndLogs) {
    TestEnvironment env;
    FooterRecorder recorder;
    EXPECT_FALSE(CompanyFooterView::canBeShown());
    storeFooterLink(CompanyFooterView::kContactUsKey, "https://example.com/contact");
    ASSERT_TRUE(CompanyFooterView::canBeShown());
    auto footer = CompanyFooterView::initWithFrame({0, 0, 320, 88});
    ASSERT_TRUE(footer->button());

    footer->button()->sendActionsForControlEvents(ControlEventTouchUpInside);
    auto sheet = footer->actionSheet();
    ASSERT_TRUE(sheet);
    // One stored link gives three buttons: the link, the help page and cancel.
    ASSERT_EQ(sheet->numberOfButtons(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), VQULocalizedString::pageFooterVarnelloContact());
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), VQULocalizedString::pageFooterHelpPage());
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    // Both entries are logged when the sheet opens, one for each choice other than cancel, before
    // a button is tapped.
    EXPECT_EQ(recorder.logged, (std::vector<std::string>{"display contactUs", "display help"}));

    sheet->tapButton(0);
    // The footer lets go of its sheet after a tap, so each further choice below starts with
    // handleButton to get a new one.
    EXPECT_FALSE(footer->actionSheet());
    EXPECT_EQ(recorder.submitted, (std::vector<std::string>{"https://example.com/contact"}));
    EXPECT_EQ(recorder.logged.back(), "tap contactUs");

    footer->handleButton();
    footer->actionSheet()->tapButton(1);
    EXPECT_EQ(recorder.helpPushes, 1);
    EXPECT_EQ(recorder.logged.back(), "tap help");

    footer->handleButton();
    footer->actionSheet()->tapButton(2);
    // Opening this last sheet logged "display help" again. It is still the newest entry, so the
    // cancel tap added none.
    EXPECT_EQ(recorder.logged.back(), "display help") << "cancel does nothing";
}

TEST(InfoFooterViewTest, OnlyLinksAreReadFromTheDefaults) {
    TestEnvironment env;
    FooterRecorder recorder;
    // A keyed archive of something that is not a link, and bytes that are no archive at all.
    UserDefaults::standardUserDefaults().setObject(Value(KeyedArchiver::archivedData(ArchiveNode(Value(std::string("x"))))),
                                                   CompanyFooterView::kFacebookLikeKey);
    UserDefaults::standardUserDefaults().setObject(Value(Data{1, 2, 3}), CompanyFooterView::kTwitterFollowKey);
    auto footer = CompanyFooterView::initWithFrame({0, 0, 320, 88});
    footer->handleButton();
    auto sheet = footer->actionSheet();
    // Looked up by title because the help page is offered beside the stored kinds. A key with
    // unreadable data still gets its button; it is the submission that drops out.
    sheet->tapButton(sheetIndexOf(*sheet, VQULocalizedString::pageFooterFacebookLike()));
    footer->handleButton();
    footer->actionSheet()->tapButton(sheetIndexOf(*footer->actionSheet(), VQULocalizedString::pageFooterTwitterFolow()));
    EXPECT_TRUE(recorder.submitted.empty()) << "a link that does not unarchive is not submitted";
    EXPECT_EQ(recorder.logged.back(), "tap followUs") << "its tap is still logged";
}

TEST(InfoFooterViewTest, RateGoesToTheDelegateAndBackgroundCancelsTheSheet) {
    TestEnvironment env;
    FooterRecorder recorder;
    storeFooterLink(CompanyFooterView::kAppStoreRateKey, "https://store.example/rate");
    auto footer = CompanyFooterView::initWithFrame({0, 0, 320, 88});
    auto taker = std::make_shared<RateTaker>();
    // With a delegate that takes the tap, the stored link is not submitted, though the tap is
    // logged as usual.
    footer->setCompanyFooterViewDelegate(taker);
    footer->handleButton();
    footer->actionSheet()->tapButton(0);
    EXPECT_EQ(taker->taps, 1);
    EXPECT_TRUE(recorder.submitted.empty());
    EXPECT_EQ(recorder.logged.back(), "tap rateUs");

    // Without a delegate the same tap falls back to submitting the stored link.
    footer->setCompanyFooterViewDelegate({});
    footer->handleButton();
    footer->actionSheet()->tapButton(0);
    EXPECT_EQ(recorder.submitted, (std::vector<std::string>{"https://store.example/rate"}));

    footer->handleButton();
    // Taken before the notification, because the footer drops its own pointer when the app goes to
    // the background, and the test must still see that the sheet itself was closed.
    auto sheet = footer->actionSheet();
    NotificationCenter::defaultCenter().post(kVQLApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(footer->actionSheet());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}
