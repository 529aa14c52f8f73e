/*
 * Checks the item header row by setting its item and text lines, laying it out where frames
 * matter, and reading back the toolbar, labels and taps. The item's kind selects the toolbar's
 * buttons, while the title and subtitle lines are set separately. Frames are read after an
 * explicit layoutSubviews call, since most of these rows stand alone without a table. The last
 * test goes the other way and opens a whole page, to see the row that a track header card
 * installs.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/feed/VQUItemHeaderInfoCardRow.h"
#include "Classes/cardkinds/item/VQUTrackHeaderCardController.h"
#include "Classes/cards/ServiceCardPage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

// Rows are 320 points wide, so centred content has its middle at 160. Setting the frame is all
// this does about layout; a test that reads subview frames calls layoutSubviews first.
std::shared_ptr<VQUItemHeaderInfoCardRow> headerRow(double height) {
    auto row = VQUCardRow::create<VQUItemHeaderInfoCardRow>("header");
    row->setFrame({0, 0, 320, height});
    return row;
}

platform::AttributedString text(const std::string& s) { return platform::AttributedString(s); }

} // namespace

TEST(ItemHeaderInfoRowTest, ToolbarItemsFollowTheItemKindAndTheSameItemKeepsThem) {
    auto track = std::make_shared<PeravoTrack>();
    auto album = std::make_shared<PeravoAlbum>();
    // The expected codes are in toolbar order. The tap test below receives 2 from the bookmark
    // button and 3 from the share button; the middle code is 0 for a track and 1 for an artist or
    // album.
    struct Case {
        std::shared_ptr<PeravoItem> item;
        std::vector<int> items;
    };
    const Case cases[] = {
        {track, {2, 0, 3}}, {std::make_shared<PeravoArtist>(), {2, 1, 3}},
        {album, {2, 1, 3}}, {std::make_shared<PeravoVideo>(), {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        auto row = headerRow(164);
        // Starting from a track means that the video and null cases must remove buttons already
        // there, not just add none. In the first case the second call passes the same track
        // object, and the items must survive it.
        row->setItem(track); // a row reused from a track page
        row->setItem(c.item);
        EXPECT_EQ(row->actionsToolbar()->items(), c.items);
    }

    // Flexible spaces between the items and 45 points (the bar's 16 and a fixed 29) at each edge.
    auto row = headerRow(164);
    row->setItem(album);
    row->layoutSubviews();
    const auto& toolbar = *row->actionsToolbar();
    // With a width of 320 the bookmark button starts at 45 and the share button ends at 275. The
    // play button sits inside another view, so that view's middle is compared with 160. The bar
    // ends 12 points above the row's bottom, at 164 - 12 = 152.
    EXPECT_EQ(toolbar.bookmarkButton()->frame().x(), 45);
    EXPECT_EQ(toolbar.shareButton()->frame().maxX(), 320 - 45);
    EXPECT_DOUBLE_EQ(toolbar.basicPlayButton()->superview()->frame().midX(), 160);
    EXPECT_EQ(row->actionsToolbar()->frame().maxY(), 164 - 12);

    // The same item object again leaves the toolbar as it is.
    const auto first = row->actionsToolbar()->basicPlayButton();
    row->setItem(album);
    // Comparing the button objects, not their looks, shows that the toolbar was not rebuilt.
    EXPECT_EQ(row->actionsToolbar()->basicPlayButton(), first);
}

TEST(ItemHeaderInfoRowTest, BasicPlayIsEnabledOnlyWithSomethingToPlay) {
    auto artistWithoutSongs = headerRow(164);
    artistWithoutSongs->setItem(std::make_shared<PeravoArtist>());
    EXPECT_FALSE(artistWithoutSongs->actionsToolbar()->containsMedia());

    auto artistWithEmptySongs = headerRow(164);
    // For an artist, a content list that is set counts as media even when it is empty. The artist
    // above has no list at all and gives false.
    artistWithEmptySongs->setContent(VQFDataObjectList::initWithArray({}));
    artistWithEmptySongs->setItem(std::make_shared<PeravoArtist>());
    EXPECT_TRUE(artistWithEmptySongs->actionsToolbar()->containsMedia());

    auto emptyAlbum = headerRow(164);
    emptyAlbum->setItem(std::make_shared<PeravoAlbum>());
    // A new album with nothing added to it gives false, unlike the artist with an empty list.
    EXPECT_FALSE(emptyAlbum->actionsToolbar()->containsMedia());
}

TEST(ItemHeaderInfoRowTest, AnEmptyLineCollapsesAndTheLinesBelowMoveUp) {
    auto row = headerRow(164);
    row->setItemTitle("Harbour Lights");
    row->setItemPrimarySubtitle(text("The Lanterns"));
    row->setItemSecondarySubtitle(text("Night Ferry"));
    row->setSecondarySubtitleAlbumReleaseDateLabelText(text(" — May 2024"));
    row->layoutSubviews();
    // The frame is copied, so it keeps the values of this first layout after later layouts move
    // the label. The y position stored next is the baseline for the checks below.
    const auto primary = row->primarySubtitleLabel()->frame();
    const double withGap = row->secondarySubtitleLabel()->frame().y();
    EXPECT_GT(primary.height(), 0);
    EXPECT_GT(withGap, primary.maxY());
    EXPECT_DOUBLE_EQ(primary.midX(), 160);
    // The album name and the date are centred together.
    EXPECT_DOUBLE_EQ(row->secondarySubtitleLabel()->frame().x() + row->secondarySubtitleLabel()->frame().width(),
                     row->secondarySubtitleAlbumReleaseDateLabel()->frame().x());
    // The left edge of the name and the right edge of the date must average 160. The tolerance
    // allows for rounding, since the widths come from measured text.
    EXPECT_NEAR((row->secondarySubtitleLabel()->frame().x() + row->secondarySubtitleAlbumReleaseDateLabel()->frame().maxX()) / 2,
                160, 0.01);

    // A missing line loses its height and also the gap below it: the next line then starts exactly
    // at the collapsed line's bottom edge.
    row->setItemPrimarySubtitle(std::nullopt);
    row->layoutSubviews();
    EXPECT_EQ(row->primarySubtitleLabel()->frame().height(), 0);
    EXPECT_EQ(row->secondarySubtitleLabel()->frame().y(), row->primarySubtitleLabel()->frame().maxY());
    EXPECT_LT(row->secondarySubtitleLabel()->frame().y(), withGap);

    // Setting the same text again must restore the exact earlier position, so collapsing leaves no
    // lasting offset.
    row->setItemPrimarySubtitle(text("The Lanterns"));
    row->layoutSubviews();
    EXPECT_EQ(row->secondarySubtitleLabel()->frame().y(), withGap);

    // An empty album name collapses its line; the date stays.
    row->setItemSecondarySubtitle(text(""));
    row->layoutSubviews();
    EXPECT_EQ(row->secondarySubtitleLabel()->frame().height(), 0);
    EXPECT_GT(row->secondarySubtitleAlbumReleaseDateLabel()->frame().height(), 0);
}

TEST(ItemHeaderInfoRowTest, ALineWithTheSameTextTakesNewAttributes) {
    auto row = headerRow(132);
    row->setItemPrimarySubtitle(text("The Lanterns"));
    platform::TextAttributes attributes;
    attributes.foregroundColor = platform::Color::redColor();
    platform::AttributedString red("The Lanterns", attributes);
    // The characters match those already shown and the colour alone differs. A setter that
    // compared plain strings would skip this update and leave the old colour.
    row->setItemPrimarySubtitle(red);
    EXPECT_EQ(row->primarySubtitleLabel()->attributedText(), red);
}

TEST(ItemHeaderInfoRowTest, TapsReachTheHandlerByCodeAndDisabledLinesTakeNone) {
    auto row = headerRow(164);
    std::vector<long> taps;
    row->setSelectHandler([&](VQUItemHeaderInfoCardRowInterface&, long item) { taps.push_back(item); });
    // The item must be set before the toolbar taps, because the bookmark and share buttons come
    // from the item's kind.
    row->setItem(std::make_shared<PeravoTrack>());
    row->setItemPrimarySubtitleButtonEnabled(true);
    row->setItemSecondarySubtitleButtonEnabled(false);
    row->primarySubtitleButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    row->secondarySubtitleButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    row->actionsToolbar()->bookmarkButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    row->actionsToolbar()->shareButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // Four taps are sent and three arrive. The primary line reports 4, the disabled secondary line
    // reports nothing, and the toolbar buttons report 2 and 3.
    EXPECT_EQ(taps, (std::vector<long>{4, 2, 3}));
}

// Gives the page test its own suite name and takes all its behaviour, including open and card,
// from the base.
class ItemHeaderRowPage : public ServiceCardPage {};

TEST_F(ItemHeaderRowPage, TheTrackHeaderShowsTheTrackInTheInstalledRow) {
    open("item_cards_page");
    auto header = card<VQUTrackHeaderCardController>("track_header");
    ASSERT_TRUE(header);
    // The cast yields null if the page installed another row class, and the assertion then stops
    // the test before the row is used.
    auto row = std::dynamic_pointer_cast<VQUItemHeaderInfoCardRow>(header->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->itemTitle(), "Harbour Lights");
    EXPECT_EQ(row->frame().height(), 164);
    // A width above zero shows that the line received text and was laid out by the page, as this
    // test makes no layout call itself.
    EXPECT_GT(row->primarySubtitleLabel()->frame().width(), 0);
}
