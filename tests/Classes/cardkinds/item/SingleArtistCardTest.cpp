/*
 * Tests the single artist card, on an opened page and as a bare row laid out by hand. The page
 * test follows the artist from the card's content into the row's texts, picture and tag, and then
 * into the page a title tap opens. The row tests need no page: they set shape and style, force a
 * layout and compare frames. The last test covers the condition for showing the card at all.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/cardkinds/item/VQFSingleArtistCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUSingleArtistCardController.h"
#include "Classes/cardkinds/item/VQUSingleArtistCardRow.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

class ArtistCardsPage : public ServiceCardPage {};

// Returns a real row of 320 by 112 points, already laid out. Shape and style are set before
// layoutIfNeeded(), because the frames the tests read are worked out during that layout.
std::shared_ptr<VQUSingleArtistCardRow> laidOutRow(unsigned long shape, unsigned long style) {
    auto row = VQUCardRow::create<VQUSingleArtistCardRow>("r");
    row->setFrame({0, 0, 320, 112});
    row->setArtistName("Name");
    row->setDescriptionText("Words");
    row->setArtistImageViewShape(shape);
    row->setLayoutStyle(style);
    row->layoutIfNeeded();
    return row;
}

} // namespace

TEST_F(ArtistCardsPage, SingleArtistShowsOneArtistRowWithItsPictureTextsAndTag) {
    open("artist_cards_page");
    auto single = card<VQUSingleArtistCardController>("single_artist");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->items().size(), 1u);
    auto table = page_->pageController()->cardTableView();
    EXPECT_EQ(single->cardTableViewNumberOfRowsInSection(*table, 0, std::nullopt, single->cardIdentifier()), 1);
    auto row = std::dynamic_pointer_cast<VQUSingleArtistCardRow>(single->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->artistLabel()->text(), "The Lanterns");
    EXPECT_NE(row->descriptionText().find("four-piece"), std::string::npos);
    // A 68-point circle at 12, 12, the texts 12 points to its right.
    EXPECT_EQ(row->artistImageView()->frame(), (platform::Rect{12, 12, 68, 68}));
    // The picture starts at 12 and is 68 wide, so with a gap of 12 the text begins at 12 + 68 + 12
    // = 92.
    EXPECT_DOUBLE_EQ(row->artistLabel()->frame().x(), 92);
    EXPECT_GT(row->descriptionLabel()->frame().y(), row->artistLabel()->frame().y());
    auto ribbon = tagPlacement(*row);
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->corner(), VQUTagPlacement::BottomLeft);
    EXPECT_EQ(ribbon->insets(), (platform::EdgeInsets{0, 25, 12, 0}));

    // A title tap opens the artist's page, never a full list page.
    single->cardTableViewDidSelectCardTitle(*table, single->cardIdentifier());
    // opened_ holds exactly one id, so the tap led straight to the artist and opened no second
    // page.
    EXPECT_EQ(opened_, std::vector<std::string>{"A1"});
    EXPECT_TRUE(logged("tap singleArtist -"));
}

TEST(SingleArtistCardRowTest, ShapesAndStylesPlaceThePictureAndDescription) {
    auto square = laidOutRow(VQUSingleArtistCardRow::ImageShapeSquare, VQUSingleArtistCardRow::LayoutStyleTrack);
    EXPECT_EQ(square->artistImageView()->frame(), (platform::Rect{12, 0, 100, 112}));
    // The square picture spans the row's full height and ends at 12 + 100 = 112; 12 points further
    // the text starts at 124. It ends 12 points before the right edge, which leaves 320 - 124 - 12
    // = 184 points.
    EXPECT_DOUBLE_EQ(square->descriptionLabel()->frame().x(), 124);
    EXPECT_DOUBLE_EQ(square->descriptionLabel()->frame().width(), 320 - 124 - 12);

    auto feed = laidOutRow(VQUSingleArtistCardRow::ImageShapeCircle, VQUSingleArtistCardRow::LayoutStyleFeed);
    EXPECT_EQ(feed->artistImageView()->frame(), (platform::Rect{12, 12, 68, 68}));
    // The text keeps the same right margin here, since 92 + 216 = 308 in a row of 320.
    EXPECT_EQ(feed->descriptionLabel()->frame(), (platform::Rect{92, 6, 216, 60}));
    EXPECT_EQ(feed->descriptionLabel()->numberOfLines(), 4);

    // Selected or highlighted, the picture dims; released, it comes back.
    feed->setRowHighlighted(true, false);
    EXPECT_DOUBLE_EQ(feed->artistImageView()->alpha(), 0.4);
    feed->setRowHighlighted(false, false);
    EXPECT_DOUBLE_EQ(feed->artistImageView()->alpha(), 1.0);

    // A new corner mask is applied at the next layout, with a 2-point radius.
    feed->setMaskRoundedCorners(3);
    // Setting the corners alone leaves the picture without a mask. Code that changes them has to
    // wait for a layout before the result can be seen.
    EXPECT_FALSE(feed->artistImageView()->maskLayer());
    feed->layoutIfNeeded();
    EXPECT_TRUE(feed->artistImageView()->maskLayer());
}

TEST(SingleArtistCardTest, WithoutAnArtistTheCardIsNotShown) {
    auto content = std::make_shared<VQFSingleArtistCardContentDataSource>();
    auto empty = std::make_shared<VQUSingleArtistCardController>(content);
    EXPECT_FALSE(empty->canBePresented());
    // An id alone is enough for the card to be shown; the artist has no name or picture here. A
    // second controller is made over the same content, so the answer cannot come from anything the
    // first one kept.
    content->setArtist(PeravoArtist::initWithAttributes({{"artist_id", platform::Value("A1")}}, std::nullopt, nullptr));
    auto single = std::make_shared<VQUSingleArtistCardController>(content);
    EXPECT_TRUE(single->canBePresented());
    EXPECT_EQ(single->configuration().maximumVisibleItems, 1u);
    EXPECT_EQ(single->configuration().rowHeight, 112.f);
}
