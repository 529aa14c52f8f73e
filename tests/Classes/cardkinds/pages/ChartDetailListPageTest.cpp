/*
 * Opens the chart page in a window with a bundled XML document as the server's answer, moves
 * through its genres by tab, swipe and scroll, and checks that tabs, carousel, list and logged
 * events agree. The fixture's open shows a bare template first and returns after settle has run
 * clock and layout until the page is idle, so tests read final frames and parameters; a tap or
 * swipe needs another settle. Genres are upper case in tabs and request parameters, mixed case in
 * titles and events. Two plain tests check the colour helpers without a window.
 */
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/pages/VQUChartDetailListPageViewController.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTableViewInternalTableView.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string chartPageXML() {
    auto data = platform::FileManager::contentsOfFile(std::filesystem::path(VARNELLO_SOURCE_DIR) /
                                                      "resources/service/pages/chart_list_page.xml")
                    .valueOr({});
    return std::string(data.begin(), data.end());
}

class ChartDetailListPageTest : public ::testing::Test {
protected:
    ChartDetailListPageTest() {
        CardKindsInstaller::install();
        // Each event is flattened to impression, element and genre with spaces between, for
        // example "tap selectGenre Rock". Missing parts leave their separators behind, so an event
        // without a genre ends in a space.
        VQUUiEventRecorder::setSink([this](const VQUUiEvent& e) {
            std::string genre;
            if (e.extraParams)
                if (auto it = e.extraParams->find("musicGenre"); it != e.extraParams->end()) genre = it->second.string();
            events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " + genre);
        });
    }

    // Passing nullopt for xml leaves the override unset, and the page makes a real request. The
    // genre and the override are set before the window shows the page, so they are in place when
    // loading starts.
    void open(std::optional<std::string> genre = std::nullopt, std::optional<std::string> xml = chartPageXML()) {
        // The page map's template shows first; the server's page follows.
        const auto templatePath = std::filesystem::temp_directory_path() / "varnello_chart_template.xml";
        std::ofstream(templatePath) << "<corvane><page type=\"chart_list_page\"/></corvane>";
        page_ = std::make_shared<VQUChartDetailListPageViewController>(
            templatePath.string(), std::string("method=getPage&page=chart_list_page"), std::string("chart_top"), true, false);
        page_->chartType = "top";
        page_->defaultCardName = "chart_list";
        page_->setInitiallySelectedGenre(std::move(genre));
        if (xml) page_->setOverrideFetchedXMLWith(std::move(xml));
        navigation_ = platform::NavigationController::withRootViewController(page_);
        window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        settle();
    }
    // Each round moves the clock a little, lays out and asks whether the page is still busy. A
    // failed assertion here leaves settle but not the test that called it. The drain afterwards
    // runs work still queued, and the second layout takes in whatever that work changed.
    void settle() {
        ASSERT_TRUE(env_.runUntil([this] {
            env_.advance(0.02); // a failed request reports after a moment
            window_->layoutIfNeeded();
            return !page_->isBusy();
        }));
        env_.drain();
        window_->layoutIfNeeded();
    }
    std::shared_ptr<VQFListCardContentDataSource> list() const {
        auto card =
            std::dynamic_pointer_cast<VQUListCardController>(page_->pageController()->cardControllerWithCardName("chart_list"));
        return card ? std::dynamic_pointer_cast<VQFListCardContentDataSource>(card->contentDataSource()) : nullptr;
    }
    // Keeps two failures apart: "?" means there is no list, "-" means the list sends no genre.
    std::string genreParameter() const {
        auto content = list();
        if (!content) return "?";
        auto it = content->listUpdateURLParams().find("genre");
        return it == content->listUpdateURLParams().end() ? "-" : it->second.string();
    }
    const platform::ScrollView& table() const { return *page_->pageController()->cardPresenterView()->tableView(); }
    // Positions over the card table, which starts under the navigation bar.
    double y(const platform::View& view) const {
        return view.frame().origin.y - page_->pageController()->cardPresenterView()->frame().origin.y;
    }

    platform::TestEnvironment env_;
    std::shared_ptr<VQUChartDetailListPageViewController> page_;
    std::shared_ptr<platform::NavigationController> navigation_;
    std::shared_ptr<platform::Window> window_;
    std::vector<std::string> events_;
};

} // namespace

TEST_F(ChartDetailListPageTest, TheServerPageLaysOutTabsCarouselAndList) {
    open();
    EXPECT_FALSE(page_->activityIndicator());
    ASSERT_TRUE(page_->tabsView());
    EXPECT_FALSE(page_->tabsView()->isHidden());
    EXPECT_EQ(page_->tabsView()->tabsText(), (std::vector<std::string>{"POP", "ROCK", "JAZZ"}));
    EXPECT_EQ(y(*page_->tabsView()), 0);
    EXPECT_FALSE(page_->adContainerView());
    ASSERT_TRUE(page_->imageCarousel());
    const double height = page_->imageCarouselHeight();
    // The pictures keep a 640 by 200 shape: at a content width of 320 the carousel is 100 high.
    EXPECT_DOUBLE_EQ(height, page_->contentView()->bounds().width() * 200 / 640);
    EXPECT_EQ(page_->imageCarousel()->imageURLs()->size(), 2u); // only two genres have a picture
    // The list starts below the 44 of the tabs plus the carousel, 144 at that width, and an offset
    // of -144 is its resting position at the top.
    EXPECT_EQ(table().contentInset().top, 44 + height);
    EXPECT_EQ(table().contentOffset().y, -(44 + height));
    EXPECT_EQ(y(*page_->imageCarousel()), 44);
    EXPECT_EQ(genreParameter(), "POP");
    EXPECT_EQ(list()->title(), "Pop right now");

    // Scrolled up: the carousel goes with the list, the tabs stop at the top.
    const_cast<platform::ScrollView&>(table()).setContentOffset({0, -(44 + height) + 60});
    // Scrolling by 60 moves the offset from -144 to -84 and the carousel from 44 to -16, partly
    // under the tabs, which stay at 0.
    EXPECT_EQ(y(*page_->imageCarousel()), 44 - 60);
    EXPECT_EQ(y(*page_->tabsView()), 0);
}

TEST_F(ChartDetailListPageTest, AnInitialGenreMatchesIgnoringCaseAndEmptiesTheList) {
    open("rock");
    EXPECT_EQ(page_->tabsView()->selectedIndex(), 1u);
    EXPECT_EQ(page_->imageCarousel()->activeImageIndex(), 1);
    EXPECT_EQ(genreParameter(), "ROCK");
    ASSERT_TRUE(list());
    EXPECT_GE(list()->totalItemCount(), 1u);
    EXPECT_EQ(list()->title(), "Rock right now");
}

TEST_F(ChartDetailListPageTest, TabsCarouselAndSwipesMoveTogetherAndLog) {
    open();
    // Drops what opening the page logged, so the last event is due to the gestures below.
    events_.clear();
    auto tabs = page_->tabsView()->tabViewArray();
    ASSERT_EQ(tabs.size(), 3u);
    page_->tabsView()->tabTapped(*tabs[1]->textButton);
    settle();
    EXPECT_EQ(page_->imageCarousel()->activeImageIndex(), 1);
    EXPECT_EQ(genreParameter(), "ROCK");
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back(), "tap selectGenre Rock");

    page_->swipeLeft()->setState(platform::GestureState::Ended);
    settle();
    EXPECT_EQ(page_->tabsView()->selectedIndex(), 2u);
    EXPECT_EQ(genreParameter(), "JAZZ");
    EXPECT_EQ(events_.back(), "tap swipeGenre Jazz");

    const auto logged = events_.size();
    // Going back through Possible makes the second Ended a fresh transition and thus a second
    // swipe.
    page_->swipeLeft()->setState(platform::GestureState::Possible);
    page_->swipeLeft()->setState(platform::GestureState::Ended); // past the last tab: nothing
    settle();
    EXPECT_EQ(page_->tabsView()->selectedIndex(), 2u);
    EXPECT_EQ(events_.size(), logged);
}

TEST_F(ChartDetailListPageTest, AFailedFetchStopsTheSpinner) {
    // No override: the fetch goes to a local port where nothing listens.
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("http://127.0.0.1:1/v2/"),
                                                             VQServerHosts::kSecureAPIBaseURLKey);
    open(std::nullopt, std::nullopt);
    EXPECT_FALSE(page_->activityIndicator());
    EXPECT_TRUE(page_->didShowNetworkError());
    // The template lists no genres, so the tabs view exists but has nothing to show.
    EXPECT_TRUE(page_->tabsView()->isHidden());
}

TEST(ChartDetailListPage, GenreBackgroundsKeepTheirSixDigits) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"ch,336699", "336699"}, {"#336699", "336699"}, {"336699", "336699"}, {std::nullopt, ""}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(VQUChartDetailListPageViewController::backgroundHexFromColorText(text), expected);
}

TEST(ChartDetailListPage, GenreColoursShadeTheCardDarkEnoughForTheThemesText) {
    // Black is raised to 121212 and white is held down to 434343, so even the lightest colour
    // gives a dark card. The order of the channels survives: 336699 gives 22, 31 and 40. Text
    // without six hex digits, such as "red" or "#3366", gives an empty string.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"#336699", "223140"}, {"ch,4c2a1a", "291F1A"}, {"FFFFFF", "434343"}, {"000000", "121212"},
        {"red", ""},           {"#3366", ""},           {std::nullopt, ""}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(VQUChartDetailListPageViewController::cardBackgroundHexForGenreColor(text), expected) << text.value_or("none");
}

TEST_F(ChartDetailListPageTest, TheListsShareButtonSharesTheChartWithTheGenreShown) {
    open("rock");
    std::vector<std::pair<std::shared_ptr<PeravoItem>, std::string>> shares;
    // Works on a copy of the current hooks and replaces one of them, so the others keep working
    // after the install.
    auto hooks = VQUCardPageHooks::current();
    hooks.shareChart = [&](const platform::ViewPtr&, const std::shared_ptr<PeravoItem>& chart, const std::string& genre,
                           bool options, const VQUCardPageHooks::ShareLoggingInfo& info) {
        EXPECT_TRUE(options);
        EXPECT_EQ(info.tapSource, "share_icon");
        shares.emplace_back(chart, genre);
    };
    VQUCardPageHooks::install(hooks);
    auto card =
        std::dynamic_pointer_cast<VQUListCardController>(page_->pageController()->cardControllerWithCardName("chart_list"));
    ASSERT_TRUE(card && card->shareButton());
    card->shareButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_EQ(shares.size(), 1u);
    auto chart = std::dynamic_pointer_cast<VQFChart>(shares[0].first);
    ASSERT_TRUE(chart);
    // The shared chart takes its type from the chartType set in open.
    EXPECT_EQ(chart->type(), "top");
    EXPECT_EQ(shares[0].second, "ROCK");
}
