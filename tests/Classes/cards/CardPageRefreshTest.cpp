// A shown page of list cards refreshed: cards read from the same bytes keep the rows and heights
// the table counted, every other card is counted again and shows its new rows, and the page stays
// where it was scrolled.
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUPageViewController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string tracksCard(int n, int tracks, const std::string& title = "") {
    const std::string name = std::to_string(n);
    std::string xml = "<card type=\"top_track_list_card\" name=\"tracks" + name + "\" title=\"" +
                      (title.empty() ? "Top tracks " + name : title) +
                      "\" type_variant=\"number_play_track_artist\"><data_objects><data_object name=\"tracks\">"
                      "<track_list total_count=\"" +
                      std::to_string(tracks) + "\"><tracks>";
    for (int t = 0; t < tracks; ++t)
        xml += "<track track_id=\"T" + name + "_" + std::to_string(t) + "\" title=\"Song " + std::to_string(t) +
               "\" artist_display_name=\"Artist " + name + "\"/>";
    return xml + "</tracks></track_list></data_object></data_objects></card>\n";
}

platform::Data page(const std::vector<std::string>& cards, const std::string& pageTitle = "Charts") {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvane search_token=\"t\">\n<page type=\"generic\" "
                      "page_title=\"" +
                      pageTitle + "\" layout_id=\"l\"/>\n";
    for (const auto& card : cards) xml += card;
    xml += "</corvane>\n";
    return platform::Data(xml.begin(), xml.end());
}

class ShownCardPage : public ::testing::Test {
protected:
    void SetUp() override {
        CardKindsInstaller::install();
        window_->setRootViewController(page_);
        window_->makeKeyAndVisible();
    }
    void show(const platform::Data& xml) {
        page_->pageController()->updateWithPageXMLData(xml);
        ASSERT_TRUE(env_.runUntil(
            [&] {
                window_->layoutIfNeeded();
                return !page_->isBusy() && !page_->pageController()->hasPendingWork();
            },
            10));
    }
    VQUCardTableView& table() { return *page_->pageController()->cardTableView(); }
    // Per card: whether the last count kept its rows, and how many it shows.
    std::vector<bool> kept() {
        std::vector<bool> out;
        for (long s = 0; s < table().tableView()->numberOfSections(); ++s)
            out.push_back(table().internalCardContainerWithIndex(s)->keepsRows);
        return out;
    }
    std::vector<long> rows() {
        std::vector<long> out;
        for (long s = 0; s < table().tableView()->numberOfSections(); ++s)
            out.push_back(table().tableView()->numberOfRowsInSection(s));
        return out;
    }

    platform::TestEnvironment env_;
    std::shared_ptr<VQUPageViewController> page_ = std::make_shared<VQUPageViewController>();
    std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
};

} // namespace

TEST_F(ShownCardPage, TheSamePageAgainKeepsEveryCardsRowsAndShowsWhatAFreshPageShows) {
    const auto xml = page({tracksCard(0, 3), tracksCard(1, 2), tracksCard(2, 4)});
    show(xml);
    const auto controllers = page_->pageController()->cardControllers();
    const auto rowsFirst = rows();
    const double height = table().tableView()->contentSize().height;
    EXPECT_EQ(kept(), (std::vector<bool>{false, false, false}));

    show(xml);
    EXPECT_EQ(page_->pageController()->cardControllers(), controllers);
    EXPECT_EQ(kept(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(rows(), rowsFirst);
    EXPECT_EQ(table().tableView()->contentSize().height, height);
    EXPECT_FALSE(table().tableView()->visibleCells().empty());
    EXPECT_TRUE(table().lastUpdateStatus().ok());
}

TEST_F(ShownCardPage, OnlyTheCardsWhoseBytesChangedAreCountedAgain) {
    show(page({tracksCard(0, 3), tracksCard(1, 2), tracksCard(2, 4)}));
    const auto before = rows();

    // One more track in the middle card, a new title on the last.
    show(page({tracksCard(0, 3), tracksCard(1, 3), tracksCard(2, 4, "Renamed")}));
    EXPECT_EQ(kept(), (std::vector<bool>{true, false, false}));
    const auto after = rows();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1] + 1);
    EXPECT_EQ(after[2], before[2]);
    auto title = std::static_pointer_cast<VQUListCardController>(page_->pageController()->cardControllerWithIndex(2));
    EXPECT_EQ(title->contentDataSource()->title(), "Renamed");
}

TEST_F(ShownCardPage, AChangeOutsideTheCardsOrToTheCardsSinceTheyWereReadCountsThemAgain) {
    const auto xml = page({tracksCard(0, 3), tracksCard(1, 2)});
    show(xml);
    const auto first = rows();

    // The page around the cards changed: a card may read the page.
    show(page({tracksCard(0, 3), tracksCard(1, 2)}, "Other charts"));
    EXPECT_EQ(kept(), (std::vector<bool>{false, false}));

    // The first card's list grew after it was read, as loading more does: the same bytes again
    // give it back its three tracks.
    auto grown = std::static_pointer_cast<VQUListCardController>(page_->pageController()->cardControllerWithIndex(0));
    auto extra = std::make_shared<PeravoTrack>();
    grown->listContent()->addItems({extra});
    show(page({tracksCard(0, 3), tracksCard(1, 2)}, "Other charts"));
    EXPECT_EQ(kept(), (std::vector<bool>{false, true}));
    EXPECT_EQ(rows(), first);

    // The same bytes, but a shared object of the page shown was changed since.
    page_->pageController()->setPageSharedObject(std::string("x"), "note");
    show(page({tracksCard(0, 3), tracksCard(1, 2)}, "Other charts"));
    EXPECT_EQ(kept(), (std::vector<bool>{false, false}));
}

namespace {

// What a page shows, card by card: rows, row heights, titles and tracks.
struct ShownCards {
    std::vector<long> rows;
    std::vector<double> heights;
    std::vector<std::string> texts;
    bool operator==(const ShownCards&) const = default;
};

ShownCards shownCards(VQUCardPageController& controller) {
    ShownCards out;
    auto& list = *controller.cardTableView()->tableView();
    for (long s = 0; s < list.numberOfSections(); ++s) {
        out.rows.push_back(list.numberOfRowsInSection(s));
        for (long r = 0; r < list.numberOfRowsInSection(s); ++r)
            out.heights.push_back(list.rectForRowAtIndexPath({s, r}).height());
    }
    for (const auto& card : controller.cardControllers()) {
        auto content = std::static_pointer_cast<VQUListCardController>(card)->listContent();
        std::string text = content->cardName().value_or("") + ": " + content->title().value_or("");
        for (const auto& item : content->items().value_or(VQFListCardContentDataSource::Items{}))
            if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) text += " " + track->trackId().value_or("?");
        out.texts.push_back(text);
    }
    return out;
}

} // namespace

TEST_F(ShownCardPage, ARefreshWithOneCardChangedOneGoneAndOneNewShowsTheNewPageAndKeepsTheRest) {
    std::vector<std::string> before, after;
    for (int n = 0; n < 8; ++n) before.push_back(tracksCard(n, 2 + n % 3));
    after = before;
    after[2] = tracksCard(2, 5);                       // changed
    after.erase(after.begin() + 5);                    // gone
    after.insert(after.begin() + 3, tracksCard(9, 1)); // new
    show(page(before));
    auto& controller = *page_->pageController();
    std::map<std::string, std::shared_ptr<VQFCardContentDataSource>> contents;
    std::map<std::string, std::shared_ptr<VQUCardController>> controllers;
    for (const auto& card : controller.cardControllers()) {
        contents[*card->contentDataSource()->cardName()] = card->contentDataSource();
        controllers[*card->contentDataSource()->cardName()] = card;
    }

    show(page(after));

    // The same as the new page shown on its own.
    auto fresh = std::make_shared<VQUPageViewController>();
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    window->setRootViewController(fresh);
    window->makeKeyAndVisible();
    fresh->pageController()->updateWithPageXMLData(page(after));
    ASSERT_TRUE(env_.runUntil(
        [&] {
            window->layoutIfNeeded();
            return !fresh->isBusy() && !fresh->pageController()->hasPendingWork();
        },
        10));
    const ShownCards refreshed = shownCards(controller);
    EXPECT_EQ(refreshed, shownCards(*fresh->pageController()));
    ASSERT_EQ(refreshed.texts.size(), 8u);
    EXPECT_EQ(refreshed.texts[2], "tracks2: Top tracks 2 T2_0 T2_1 T2_2 T2_3 T2_4");
    EXPECT_EQ(refreshed.texts[3], "tracks9: Top tracks 9 T9_0");
    EXPECT_EQ(table().tableView()->contentSize().height,
              fresh->pageController()->cardTableView()->tableView()->contentSize().height);

    // The unchanged cards keep their controllers and contents; the changed one keeps its
    // controller with new content, and the new one has both new.
    const auto cards = controller.cardControllers();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::string name = *cards[i]->contentDataSource()->cardName();
        SCOPED_TRACE(name);
        EXPECT_EQ(cards[i] == controllers[name], name != "tracks9");
        EXPECT_EQ(cards[i]->contentDataSource() == contents[name], name != "tracks2" && name != "tracks9");
        EXPECT_EQ(cards[i]->contentDataSource()->internalOwnerPageDataSource(), controller.pageContentDataSource());
    }
    // The cards before the first change keep the rows the table counted; the table inserts the
    // rest anew.
    EXPECT_EQ(kept(), (std::vector<bool>{true, true, false, false, false, false, false, false}));
    EXPECT_TRUE(table().lastUpdateStatus().ok());
}

// Both refreshes are read beside the page shown when they were asked for; the second is applied
// over the first.
TEST_F(ShownCardPage, RefreshesAskedBackToBackShowTheLastPage) {
    show(page({tracksCard(0, 3), tracksCard(1, 2), tracksCard(2, 4)}));
    auto& controller = *page_->pageController();
    const auto first = controller.cardControllers();
    controller.updateWithPageXMLData(page({tracksCard(0, 3), tracksCard(1, 1), tracksCard(2, 4)}));
    show(page({tracksCard(0, 3), tracksCard(1, 2), tracksCard(3, 2)}));
    EXPECT_EQ(rows(), (std::vector<long>{4, 3, 3})); // a title row and the tracks
    const auto cards = controller.cardControllers();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0], first[0]);
    EXPECT_EQ(cards[1], first[1]);
    EXPECT_EQ(*cards[2]->contentDataSource()->cardName(), "tracks3");
    for (const auto& card : cards)
        EXPECT_EQ(card->contentDataSource()->internalOwnerPageDataSource(), controller.pageContentDataSource());
}

TEST_F(ShownCardPage, AReloadAskedWhileARefreshIsShownCountsTheCardAgain) {
    const auto xml = page({tracksCard(0, 3), tracksCard(1, 2)});
    show(xml);
    const auto before = rows();
    auto parsed = VQFPageContentDataSource::initWithXMLData(xml);
    bool parsedWhole = false;
    parsed->parsePageWithCompletionHandler([&](bool ok, const std::optional<platform::Error>&) { parsedWhole = ok; },
                                           platform::DispatchQueue::main());
    ASSERT_TRUE(env_.runUntil([&] { return parsedWhole; }, 10));

    // An animated change of the first card holds the queue, so the refresh's first batch, which
    // keeps both cards, and the reload that changes the second run back to back, before the
    // refresh's last batch.
    platform::View::setAnimationsRunOnClock(true);
    auto controller = page_->pageController();
    controller->reconfigureCardWithCardIdentifier(controller->cardControllerWithIndex(0)->cardIdentifier(), nullptr, 0.3);
    controller->updatePageDataSourceWithPageDataSource(parsed);
    auto card = std::static_pointer_cast<VQUListCardController>(controller->cardControllerWithIndex(1));
    controller->reloadCardDataWithCardIdentifier(card->cardIdentifier(),
                                                 [card] { card->listContent()->addItems({std::make_shared<PeravoTrack>()}); });
    env_.advance(2); // the animation's end, on the test clock
    ASSERT_TRUE(env_.drain());
    window_->layoutIfNeeded();
    EXPECT_FALSE(controller->hasPendingWork());
    platform::View::setAnimationsRunOnClock(false);
    EXPECT_EQ(rows(), (std::vector<long>{before[0], before[1] + 1}));
    EXPECT_TRUE(table().lastUpdateStatus().ok());
}

TEST_F(ShownCardPage, ARefreshKeepsWhereThePageWasScrolled) {
    std::vector<std::string> cards;
    for (int n = 0; n < 20; ++n) cards.push_back(tracksCard(n, 4));
    const auto xml = page(cards);
    show(xml);
    const auto shown = page_->pageController()->cardTableView();
    shown->setFrame({0, 0, 375, 667});
    page_->view()->addSubview(shown);
    window_->layoutIfNeeded();
    auto& list = *table().tableView();
    ASSERT_GT(list.contentSize().height, 1500);
    list.setContentOffset({0, 900});
    window_->layoutIfNeeded();
    const auto rowsShown = list.indexPathsForVisibleRows();
    ASSERT_FALSE(rowsShown.empty());
    EXPECT_GT(rowsShown.front().section, 0);
    show(xml);
    EXPECT_EQ(list.contentOffset().y, 900);
    EXPECT_EQ(list.indexPathsForVisibleRows(), rowsShown);
}
