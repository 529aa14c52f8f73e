/*
 * Drives a page with no navigation title through a navigation controller and a window, and checks
 * its status bar strip, the gaps above its cards, when its cards appear and how it answers a
 * notification. The fixture writes the template file and installs the tab bar hooks before a test
 * body runs. A test that needs a shown page calls open, which builds it, puts it on screen and
 * runs the environment until the page is idle. The hooks read navigation_ when they are called, so
 * they see the controller of the latest open.
 */
#include "Classes/cardkinds/pages/VQUGenericNoTitlePageViewController.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTableViewInternalTableView.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

constexpr const char* kTemplate = R"(<corvane><page type="linear_no_title"/><card type="text_card" name="a"/></corvane>)";

// A no-title page in a navigation controller in a window; its template is a file of one card.
class NoTitlePageTest : public ::testing::Test {
protected:
    NoTitlePageTest() {
        // The temporary stream is destroyed at the end of this statement, which closes the file,
        // so the template is complete on disk before a page reads it.
        std::ofstream(templatePath_) << kTemplate;
        VQUNavigationTabBarHooks hooks;
        hooks.navigationController = [this] { return navigation_; };
        hooks.landingPage = [this](const std::string& name) -> std::shared_ptr<platform::ViewController> {
            // Keeps the requested name and returns a blank controller, so a test can tell which
            // landing page was asked for without building it.
            built_.push_back(name);
            return std::make_shared<platform::ViewController>();
        };
        VQUNavigationTabBar::setHooks(std::move(hooks));
    }

    void open(bool serverUpdate, std::optional<std::string> serverXML) {
        page_ = std::make_shared<VQUGenericNoTitlePageViewController>(templatePath_, "method=getPage&page=x", "x", serverUpdate);
        if (serverXML) page_->setOverrideFetchedXMLWith(std::move(serverXML));
        navigation_ = platform::NavigationController::withRootViewController(page_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        // A failed ASSERT_TRUE returns from open only, not from the test that called it. Layout
        // runs inside the condition, so work that waits for a layout pass can go on while the page
        // is still busy.
        ASSERT_TRUE(env_.runUntil([this] {
            window_->layoutIfNeeded();
            return !page_->isBusy();
        }));
        env_.drain();
        window_->layoutIfNeeded();
    }
    // An existing presenter view is not enough: it must have been put into a parent, have its top
    // at 0 and be fully opaque, which is the end state of the slide.
    bool revealed() const {
        const auto& table = page_->pageController()->cardPresenterView();
        return table && table->superview() && table->frame().origin.y == 0 && table->alpha() == 1;
    }

    // Declared first, so it is built before the window and the page and destroyed after them.
    platform::TestEnvironment env_;
    std::string templatePath_ = ::testing::TempDir() + "no_title_template.xml";
    std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    std::shared_ptr<platform::NavigationController> navigation_;
    std::shared_ptr<VQUGenericNoTitlePageViewController> page_;
    std::vector<std::string> built_;
};

TEST_F(NoTitlePageTest, TheStripDarkensOverOneStatusBarHeight) {
    struct Case {
        double offset, opacity;
    };
    // The expected opacity is the offset over the height, held between 0 and 1: 10 / 20 = 0.5, 40
    // / 20 = 2 becomes 1, and -30 / 20 becomes 0. NaN compares false with every number, and must
    // still give 0.
    for (const Case& c : {Case{10, 0.5}, Case{40, 1}, Case{-30, 0}, Case{0, 0}, Case{NAN, 0}})
        EXPECT_EQ(VQUGenericNoTitlePageViewController::statusBarOpacity(c.offset, 20), c.opacity) << c.offset;

    open(false, std::nullopt);
    EXPECT_TRUE(page_->hidesNavigationBar());
    EXPECT_EQ(page_->statusBarLayer()->frame(), (platform::Rect{0, 0, 375, page_->statusBarHeight()}));
    auto table = page_->pageController()->cardPresenterView()->tableView();
    // Moving the table is enough to update the strip, with no layout or drain in between.
    table->setContentOffset({0, page_->statusBarHeight() / 2});
    EXPECT_DOUBLE_EQ(page_->statusBarLayer()->alpha(), 0.5);
}

// A card laid out for the top of the screen, as the account card is.
class TopCard : public VQUCardController {
public:
    TopCard() : VQUCardController(nullptr) {}
    bool fillsTopOfScreen() const override { return true; }
};

TEST_F(NoTitlePageTest, TheFirstCardStartsBelowTheStatusBarUnlessItFillsTheTop) {
    CardKindsInstaller::install();
    const std::string card =
        R"(<data_objects><data_object name="link"><external_link title="Your music"/></data_object></data_objects>)";
    open(true, "<corvane><page type=\"linear_no_title\"/><card type=\"text_card\" name=\"b\">" + card +
                   "</card><card type=\"text_card\" name=\"c\">" + card + "</card></corvane>");
    std::vector<std::shared_ptr<VQUCardController>> cards;
    for (const auto& container : page_->pageController()->cardControllerContainers()) cards.push_back(container->cardController);
    ASSERT_EQ(cards.size(), 2u);
    const double gap = page_->pageController()->cardTableView()->interCardGap();
    // The first card has to clear the strip and then keep the usual spacing. The answer -1 leaves
    // the gap to the table, which is different from 0, where the card starts at the very top.
    EXPECT_EQ(page_->gapAboveCard(*cards[0], 0, cards), page_->statusBarHeight() + gap);
    EXPECT_EQ(page_->gapAboveCard(*cards[1], 1, cards), -1) << "the table's own gap between cards";
    // TopCard is not in cards, so the 0 comes from the card passed in and not from the list.
    EXPECT_EQ(page_->gapAboveCard(TopCard(), 0, cards), 0);
}

TEST_F(NoTitlePageTest, CardsSlideInOnlyAfterTheServerPageOrAFailure) {
    open(false, std::nullopt); // the template alone
    ASSERT_TRUE(page_->pageController()->cardPresenterView());
    EXPECT_FALSE(page_->pageController()->cardPresenterView()->superview());

    open(true, R"(<corvane><page type="linear_no_title"/><card type="text_card" name="b"/></corvane>)");
    EXPECT_EQ(page_->pageUpdateState(), 2u);
    EXPECT_TRUE(revealed());

    open(false, std::nullopt); // a failed fetch shows the template's cards
    EXPECT_FALSE(revealed());
    // The failure callback is called by hand, and the cards must be in their final place at once,
    // as nothing is drained before the check.
    page_->cardPageControllerFailedToParseData();
    EXPECT_TRUE(revealed());
}

TEST_F(NoTitlePageTest, AServiceChangeOpensHistoryOnlyWhileOnScreen) {
    open(false, std::nullopt);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(VQUGenericNoTitlePageViewController::kActiveServiceChangedNotification);
    EXPECT_EQ(built_, std::vector<std::string>{"history_landing_page"});
    // Leaving the screen ends the reaction: the second post must add nothing to built_.
    page_->viewWillDisappear(false);
    center.post(VQUGenericNoTitlePageViewController::kActiveServiceChangedNotification);
    EXPECT_EQ(built_.size(), 1u);
}

TEST_F(NoTitlePageTest, ThePageManagerBuildsItForItsPageType) {
    CardKindsInstaller::install();
    // The manager is shared by the whole process, so it is reset to keep an earlier test's state
    // out of this lookup.
    VQUPageManager::resetForTesting();
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("history_landing_page", {});
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUGenericNoTitlePageViewController>(page));
}

} // namespace
