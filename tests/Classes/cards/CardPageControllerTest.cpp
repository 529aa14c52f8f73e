#include "Classes/cards/FakeCardControllers.h"

#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardTableView.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fakecards;

namespace {

struct Page {
    platform::TestEnvironment env;
    FakeCardKinds kinds;
    std::shared_ptr<FakePageOwner> owner = std::make_shared<FakePageOwner>();
    std::shared_ptr<VQUCardPageController> controller = std::make_shared<VQUCardPageController>(owner);

    Page() {
        kinds.install();
        owner->log = &kinds.log;
    }
    // Applies the page and lets the table lay out everything.
    void show(const std::string& cards, double height = 2000) {
        controller->updateWithPageXMLData(pageXML(cards));
        env.drain();
        auto table = controller->cardTableView();
        ASSERT_NE(table, nullptr);
        table->setFrame({0, 0, 320, height});
        table->layoutIfNeeded();
        env.drain();
    }
    std::vector<std::string> tags() const {
        std::vector<std::string> out;
        for (const auto& c : controller->cardControllers()) out.push_back(std::static_pointer_cast<LoggingCard>(c)->tag());
        return out;
    }
    std::vector<unsigned long> positions() const {
        std::vector<unsigned long> out;
        for (const auto& c : controller->cardControllers()) out.push_back(c->cardPosition());
        return out;
    }
    long count(const std::string& line) const { return std::count(kinds.log.begin(), kinds.log.end(), line); }
};

} // namespace

TEST(CardPageControllerTest, AnUpdateKeepsTheFirstCardOfEachNameAndTypeAndStopsTheRestOnce) {
    Page p;
    p.show(card("text_card", "a") + card("text_card", "a") + card("text_card", "b") + card("text_card", "") +
           card("text_card", "c"));
    ASSERT_EQ(p.tags(), (std::vector<std::string>{"a#1", "a#2", "b#3", "-#4", "c#5"}));
    EXPECT_EQ(p.count("a#1 start"), 1);
    EXPECT_EQ(p.count("c#5 start"), 1);
    auto keptBefore = p.controller->cardControllerWithIndex(0);
    const auto oldIdentifier = keptBefore->cardIdentifier();
    const auto oldContent = keptBefore->contentDataSource();
    p.kinds.log.clear();

    // a: kept (first one); second a: stopped; b: other type, so made anew; unnamed: never kept;
    // c: gone.
    p.show(card("text_card", "a", "new") + card("image_card", "b") + card("text_card", ""));
    EXPECT_EQ(p.tags(), (std::vector<std::string>{"a#1", "b#6", "-#7"}));
    auto kept = p.controller->cardControllerWithIndex(0);
    EXPECT_EQ(kept, keptBefore);
    EXPECT_NE(kept->cardIdentifier(), oldIdentifier);
    EXPECT_NE(kept->contentDataSource(), oldContent);
    EXPECT_EQ(kept->contentDataSource()->title(), "new");
    EXPECT_EQ(p.count("a#1 start") + p.count("a#1 stop"), 0) << "a kept card hears neither start nor stop";
    for (const char* stopped : {"a#2 stop", "b#3 stop", "-#4 stop", "c#5 stop"}) EXPECT_EQ(p.count(stopped), 1) << stopped;
    for (const char* started : {"b#6 start", "-#7 start"}) EXPECT_EQ(p.count(started), 1) << started;
    for (const auto& weak : p.kinds.cards)
        if (auto card = weak.lock(); card && card->isStopped()) {
            EXPECT_EQ(card->ownerPageController(), nullptr);
        }

    // The same page again stops nothing more.
    p.kinds.log.clear();
    p.show(card("text_card", "a", "new") + card("image_card", "b") + card("text_card", ""));
    EXPECT_EQ(p.count("a#1 stop") + p.count("b#6 stop"), 0);
    EXPECT_EQ(p.count("-#7 stop"), 1);
}

TEST(CardPageControllerTest, PositionsCountEveryCardOfThePageAlsoTheSkippedOnes) {
    struct Case {
        std::string cards;
        std::vector<unsigned long> positions;
        std::vector<long> identifiers;
    } cases[] = {
        {card("text_card", "a") + card("text_card", "b") + card("text_card", "c"), {0, 1, 2}, {0, 1, 2}},
        {card("text_card", "a"), {2}, {0}},
        // The last card cannot be shown: no shown card is last.
        {card("text_card", "a") + card("text_card", "b") + card("text_card", "c", "hidden"), {0, 1}, {0, 1}},
        // A card of a kind nobody installed is left out but keeps its place; an unknown word is
        // no card at all.
        {card("nosuch", "x") + card("text_card", "a") + card("vq_account_card", "y") + card("text_card", "b"), {0, 2}, {0, 2}},
    };
    for (const auto& c : cases) {
        Page p;
        p.controller->updateWithPageXMLData(pageXML(c.cards));
        p.env.drain();
        EXPECT_EQ(p.positions(), c.positions) << c.cards;
        // Identifiers are made from the card's place on the page (the table renumbers them once it
        // counts the cards, which it has not done yet).
        std::vector<long> seeds;
        for (const auto& card : p.controller->cardControllers()) seeds.push_back(card->cardIdentifier()->cardIndex());
        EXPECT_EQ(seeds, c.identifiers) << c.cards;
    }
}

TEST(CardPageControllerTest, StopReachesOnlyStartedCardsAndTheLastReleaseStopsEveryCard) {
    Page p;
    // Two pages before the table ever loads: the first page's card is detached unstarted.
    p.controller->updateWithPageXMLData(pageXML(card("text_card", "a")));
    p.env.drain();
    p.controller->updateWithPageXMLData(pageXML(card("text_card", "b")));
    p.env.drain();
    EXPECT_EQ(p.count("a#1 stop"), 0);
    EXPECT_EQ(p.count("a#1 start"), 0);
    auto table = p.controller->cardTableView();
    table->setFrame({0, 0, 320, 800});
    table->layoutIfNeeded();
    p.env.drain();
    EXPECT_EQ(p.count("b#2 start"), 1);
    auto b = p.kinds.cards.back().lock();
    p.env.advance(1.1); // the page controller outlives its last table batch by a second
    p.controller.reset();
    EXPECT_EQ(p.count("b#2 stop"), 1);
    EXPECT_TRUE(b->isStopped());
}

TEST(CardPageControllerTest, ReplacingASetTellsNoDisappearanceAndKeptCardsAppearOnlyOnce) {
    Page p;
    p.show(card("text_card", "a") + card("text_card", "b"));
    EXPECT_EQ(p.count("a#1 appear"), 1);
    EXPECT_EQ(p.count("b#2 appear"), 1);
    p.kinds.log.clear();
    p.show(card("text_card", "a") + card("text_card", "c"));
    EXPECT_EQ(p.count("a#1 appear"), 0);
    EXPECT_EQ(p.count("a#1 disappear"), 0);
    EXPECT_EQ(p.count("b#2 disappear"), 0) << "a card dropped during the replacement is stopped, not told it left";
    EXPECT_EQ(p.count("c#3 appear"), 1);
    EXPECT_EQ(p.controller->cardTableView()->tableView()->numberOfSections(), 2);
}

TEST(CardPageControllerTest, APageWithoutCardsKeepsTheCardsAndStillReportsTheUpdate) {
    Page p;
    p.show(card("text_card", "a"));
    p.kinds.log.clear();
    p.show("");
    EXPECT_EQ(p.tags(), (std::vector<std::string>{"a#1"}));
    EXPECT_EQ(p.kinds.log, (Log{"page will update", "page did update"}));
    EXPECT_EQ(p.controller->pageAttributes()->pageLayoutId(), "L1");
    p.kinds.log.clear();
    p.controller->updateWithPageXMLData({});
    p.env.drain();
    EXPECT_TRUE(p.kinds.log.empty()) << "empty data is not parsed";
}

TEST(CardPageControllerTest, InsertionsGoInAscendingOrderAndTheLastCardAloneIsLast) {
    Page p;
    p.show(card("text_card", "a") + card("text_card", "b"));
    auto content = [](const std::string& name) {
        auto c = std::make_shared<VQFCardContentDataSource>();
        c->initWithXMLAttributes({{"name", platform::Value(name)}, {"title", platform::Value("T")}});
        return c;
    };
    // Given out of order, they go in by ascending index, each into the page as it is at its turn;
    // one past the count at its turn adds nothing.
    p.controller->insertCardsWithConfigurations(
        {{"text_card", content("end"), 2}, {"text_card", content("top"), 0}, {"text_card", content("far"), 9}});
    p.env.drain();
    EXPECT_EQ(p.tags(), (std::vector<std::string>{"top#3", "a#1", "end#4", "b#2"}));
    EXPECT_EQ(p.positions(), (std::vector<unsigned long>{0, 1, 1, 2}));
    EXPECT_EQ(p.controller->cardTableView()->tableView()->numberOfSections(), 4);
    // At the end, the card before it is last no longer.
    p.controller->insertCardsWithConfigurations({{"text_card", content("tail"), 4}});
    p.env.drain();
    EXPECT_EQ(p.positions(), (std::vector<unsigned long>{0, 1, 1, 1, 2}));
    // Inserted cards start with the table's next load.
    p.controller->cardTableView()->reloadCardTableView();
    p.controller->cardTableView()->layoutIfNeeded();
    p.env.drain();
    EXPECT_EQ(p.count("top#3 start"), 1);
    EXPECT_EQ(p.count("tail#5 start"), 1);
}

TEST(CardPageControllerTest, VisibleIndexSkipsCardsThatShowNothing) {
    Page p;
    p.show(card("text_card", "a") + card("text_card", "b") + card("text_card", "c"));
    auto empty = std::static_pointer_cast<LoggingCard>(p.controller->cardControllerWithIndex(0));
    empty->rows = 0;
    empty->contentDataSource()->setTitle(std::nullopt);
    auto last = p.controller->cardControllerWithIndex(2);
    EXPECT_EQ(p.controller->visibleIndexOfCardController(*last), 1);
    EXPECT_EQ(last->positionOnPage(), 2);
    EXPECT_EQ(p.controller->cardControllerWithCardName("b"), p.controller->cardControllerWithIndex(1));
    EXPECT_EQ(p.controller->cardControllerWithCardName("nosuch"), nullptr);
    EXPECT_EQ(p.controller->cardControllerWithIndex(3), nullptr);
}

TEST(CardPageControllerTest, PagesApplyInTheOrderTheirXmlWasGivenHoweverLongEachParseTakes) {
    Page p;
    // The first XML is large and parses long after the second, small one.
    std::string many;
    for (int i = 0; i < 4000; ++i) many += card("text_card", "old" + std::to_string(i));
    p.controller->updateWithPageXMLData(pageXML(many));
    p.controller->updateWithPageXMLData(pageXML(card("text_card", "new")));
    ASSERT_TRUE(p.env.runUntil([&] { return !p.controller->hasPendingWork(); }));
    p.env.drain();
    ASSERT_TRUE(p.controller->pageContentDataSource());
    ASSERT_EQ(p.controller->pageContentDataSource()->cardSpecifiers().size(), 1u);
    EXPECT_EQ(p.controller->pageContentDataSource()->cardSpecifiers().front()->contentDataSource->cardName(), "new");
    EXPECT_EQ(p.tags(), (std::vector<std::string>{"new#4001"}));
}
