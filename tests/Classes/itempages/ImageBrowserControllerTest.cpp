/*
 * Drives a browser of five picture URLs through its scroll view and checks which pages it asks
 * for, how arriving or failed pictures change the pages, and what rotation and stored defaults do.
 * The fixture replaces the page requester with a recorder, so the tests themselves deliver
 * pictures by calling pageImageArrived(). Requests land in two parallel vectors, page indexes and
 * URLs, which start filling as soon as SetUp() loads the view.
 */
#include "Classes/itempages/ImageBrowserController.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StatusBar.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ImageBrowserControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) urls.push_back("http://pictures.test/b" + std::to_string(i) + ".png");
        browser = ImageBrowserController::initWithUrls(urls, "log-1");
        // The recorder must be set before browser->view() below, because loading the view already
        // asks for pages 0 and 1.
        browser->setPageRequesterForTesting([this](std::size_t page, const std::string& url) {
            requested.push_back(page);
            requestedURLs.push_back(url);
        });
        navigation->setViewControllers({browser}, false);
        browser->view();
    }
    double pageWidth() const { return browser->frameSizeForOrientation(1).width; }

    // Declared first so that it is constructed before the controllers and destroyed after them.
    TestEnvironment env;
    std::vector<std::string> urls;
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>();
    std::shared_ptr<ImageBrowserController> browser;
    std::vector<std::size_t> requested;
    std::vector<std::string> requestedURLs;
};

TEST_F(ImageBrowserControllerTest, ScrollingToTheNextPageAsksEachPictureOnce) {
    EXPECT_EQ(browser->pageName(), "image_browser");
    EXPECT_EQ(requested, (std::vector<std::size_t>{0, 1}));
    // The three offsets, 0.4, 1 and 1.2 pages, may together add just page 2. Asking again on each
    // scroll step would repeat indexes in the list.
    browser->scrollView()->setContentOffset({pageWidth() * 0.4, 0});
    browser->scrollView()->setContentOffset({pageWidth(), 0});
    browser->scrollView()->setContentOffset({pageWidth() * 1.2, 0});
    EXPECT_EQ(requested, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(browser->startedGrabbingImagesPos(), 2);
}

TEST_F(ImageBrowserControllerTest, APictureFillsItsPageAndAFailedOneTakesItsPageAway) {
    const double w = pageWidth(), h = browser->frameSizeForOrientation(1).height;
    // The request's URL may come back with its scheme's colon turned into a dot.
    browser->pageImageArrived("http.//pictures.test/b1.png", Image::filled({200, 100}, 1, 9, 9, 9));
    auto picture = std::dynamic_pointer_cast<ImageView>(browser->pageView(1));
    ASSERT_TRUE(picture);
    // The 200 x 100 picture is scaled to the page's width and centred vertically. On a 320 x 480
    // page it would be 160 high at y = (480 - 160) / 2 = 160, with x = 320 because page 1 starts
    // one width in.
    EXPECT_EQ(picture->frame(), (Rect{w, (h - w / 2) / 2, w, w / 2}));
    EXPECT_EQ(browser->imageViews().count(urls[1]), 1u);

    browser->scrollView()->setContentOffset({w, 0});
    ASSERT_EQ(requested, (std::vector<std::size_t>{0, 1, 2}));
    // Kept from before the failure to prove that the same view object moves from index 3 to 2,
    // where its centre is 2.5 widths in, rather than being built anew.
    const auto oldThird = browser->pageView(3);
    browser->pageImageArrived(urls[2], nullptr);
    EXPECT_EQ(browser->urlList().size(), 4u);
    EXPECT_EQ(browser->scrollView()->contentSize().width, 4 * w);
    EXPECT_EQ(browser->pageView(2), oldThird);
    EXPECT_EQ(oldThird->frame().midX(), 2.5 * w);
    // The picture that moved into the gap is asked for, once.
    EXPECT_EQ(requestedURLs.back(), urls[3]);
    browser->scrollView()->setContentOffset({w * 1.1, 0});
    EXPECT_EQ(std::count(requestedURLs.begin(), requestedURLs.end(), urls[3]), 1);

    // A failure for a URL outside the list must remove nothing.
    browser->pageImageArrived("http://pictures.test/elsewhere.png", nullptr);
    EXPECT_EQ(browser->urlList().size(), 4u);
}

TEST_F(ImageBrowserControllerTest, APhoneInLandscapeHidesTheBars) {
    browser->willRotateToInterfaceOrientation(3, 0);
    EXPECT_TRUE(StatusBar::isHidden());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(browser->scrollView()->frame().size, browser->frameSizeForOrientation(3));
    browser->willRotateToInterfaceOrientation(1, 0);
    EXPECT_FALSE(StatusBar::isHidden());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(ImageBrowserControllerTest, AdTargetsNeedBothItemDefaults) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(Value("track"), "last_item_type");
    EXPECT_TRUE(browser->adTargets().empty());
    // One default alone gives no targets; with both, a single pair comes back whose first part is
    // the stored type.
    defaults.setObject(Value("T9"), "last_item_id");
    ASSERT_EQ(browser->adTargets().size(), 1u);
    EXPECT_EQ(browser->adTargets()[0].first, "track");
    EXPECT_EQ(browser->adOptions(), 19u);
}

} // namespace
