/*
 * Checks that the measured heights of card title rows are reused only while the text, fonts, line
 * limits and widths behind them stay the same, and that unused heights are dropped. Two tests go
 * through a shown screen, changing a subtitle and reloading; one drives the height cache alone,
 * where a build is the span between two beginBuild calls. The last test looks at the row objects
 * themselves, which a reload fills again unless someone else holds them.
 */
#include "Classes/cards/CardTableViewScreen.h"

#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUCardTitleRowHeightCache.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace fakecards;

namespace {

const std::string kShort = "This week";
const std::string kLong = "This week's most played songs, the albums they come from and the artists who made them, "
                          "with the charts they climbed and the places where they were heard the most";

// A titled card whose subtitle may wrap to ten lines.
std::shared_ptr<FakeCard> titledCard(fakecards::Screen& s, const std::string* subtitle) {
    // The card keeps a pointer to the caller's string, so a test changes the subtitle by assigning
    // to that string and reloading, and the string must live as long as titles are filled. The
    // limit of ten lines leaves room for the long text to grow further in a narrow table.
    auto card = s.page->add("A", {1}, true);
    card->titleText = "Top songs";
    card->fillTitle = [subtitle](VQUCardTitleConfiguration& title) {
        title.setSubtitleText(*subtitle);
        title.setMaxSubtitleLines(10);
    };
    return card;
}

} // namespace

TEST(CardTitleRowHeightsTest, KeptHeightsFollowEveryChangeOfTextAndWidth) {
    fakecards::Screen s;
    std::string subtitle = kShort;
    titledCard(s, &subtitle);
    s.show();
    const double shortHeight = s.rowRect(0, 0).height();

    subtitle = kLong;
    s.view->reloadCardTableView();
    const double longHeight = s.rowRect(0, 0).height();
    EXPECT_GT(longHeight, shortHeight) << "a longer subtitle is measured, not taken from the kept height";

    subtitle = kShort;
    s.view->reloadCardTableView();
    EXPECT_EQ(s.rowRect(0, 0).height(), shortHeight);

    // The same text in a narrower table wraps to more lines.
    subtitle = kLong;
    s.view->setFrame({0, 0, 160, 480});
    s.view->layoutIfNeeded();
    s.view->reloadCardTableView();
    EXPECT_GT(s.rowRect(0, 0).height(), longHeight);
}

TEST(CardTitleRowHeightsTest, HeightsNotAskedForInAWholeBuildAreDropped) {
    fakecards::Screen s;
    std::string subtitle = "0";
    titledCard(s, &subtitle);
    s.show();
    // Together with the first show this makes twenty builds with twenty different subtitles. A
    // height survives one build without use, so at most the current one and the one before remain.
    for (int i = 1; i < 20; ++i) {
        subtitle = std::to_string(i);
        s.view->reloadCardTableView();
    }
    EXPECT_LE(s.view->titleRowHeights().size(), 2u);
}

TEST(CardTitleRowHeightsTest, CacheHitsOnlyTheSameKey) {
    VQUCardTitleRowHeightCache cache;
    VQUCardTitleRowHeightCache::Key key;
    key.title = "Top songs";
    key.titleFont = Font::systemFontOfSize(20);
    key.rowWidth = 300;
    cache.setHeightForKey(key, 40);
    EXPECT_EQ(cache.heightForKey(key), 40);
    const std::vector<std::function<void(VQUCardTitleRowHeightCache::Key&)>> changes = {
        [](auto& k) { k.title = "Top albums"; },
        [](auto& k) { k.subtitle = "This week"; },
        [](auto& k) { k.titleFont = Font::systemFontOfSize(21); },
        [](auto& k) { k.titleFont = Font::boldSystemFontOfSize(20); },
        [](auto& k) { k.subtitleFont = Font::systemFontOfSize(12); },
        [](auto& k) { k.minSubtitleLines = 2; },
        [](auto& k) { k.maxSubtitleLines = 3; },
        [](auto& k) { k.rowWidth = 200; },
        [](auto& k) { k.accessoryWidth = 35; },
    };
    // Holds a separately made font of the same size, so a hit here shows that the key does not
    // compare fonts by identity.
    auto sameFontAgain = key;
    sameFontAgain.titleFont = Font::systemFontOfSize(20);
    EXPECT_EQ(cache.heightForKey(sameFontAgain), 40) << "fonts compare by face and size";
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // Starts from the original key each time, so exactly one field differs and a hit would
        // point to a field the comparison leaves out.
        auto changed = key;
        changes[i](changed);
        EXPECT_FALSE(cache.heightForKey(changed));
    }
    // A height used in a build outlives the next build; one left unused for a whole build goes.
    cache.beginBuild();
    EXPECT_EQ(cache.heightForKey(key), 40);
    cache.beginBuild();
    cache.beginBuild();
    EXPECT_FALSE(cache.heightForKey(key));
}

TEST(CardTitleRowHeightsTest, RowsAreFilledAnewInPlaceUnlessHeldElsewhere) {
    fakecards::Screen s;
    auto card = s.page->add("A", {2}, true);
    s.show();
    const auto& id = s.page->identifiers[0];
    auto model = s.view->internalCardContainerWithIndex(0);
    // A raw pointer on purpose: it does not own the row, so the row still counts as held by no one
    // else. The title is table row 0, so this is the card's row 0, while held below owns its row
    // 1.
    auto first = model->cardRowFromGlobalTableRowIndex(1).get();
    const auto held = s.view->cardRowFromCardContentIndexPath({0, 1}, id);

    card->rows = {3};
    s.view->reloadCardTableView();
    EXPECT_EQ(s.view->internalCardContainerWithIndex(0), model) << "the same card keeps its container";
    EXPECT_EQ(model->cardRowFromGlobalTableRowIndex(1).get(), first) << "a row no one else holds is filled again";
    const auto now = s.view->cardRowFromCardContentIndexPath({0, 1}, id);
    ASSERT_TRUE(now);
    EXPECT_NE(now, held) << "a row someone holds stays as it was";
    EXPECT_EQ(held->rowIndex, 1);
    EXPECT_EQ(model->numberOfRows(), 4);
}
