/*
 * Checks how a card table cell turns an appearance descriptor and a position within the card into
 * frames, a background image, a selection highlight and, in the end, pixels. The fixture builds a
 * descriptor with known numbers and a laid-out cell, and the tests compare the static calculations
 * with the frames the cell ends up with. Background images come from a manager shared between
 * cells, which keeps an entry while some cell retains it, so how long a test keeps its cells alive
 * matters. The final test renders three stacked cells and reads single pixels back.
 */
#include "Classes/cards/VQFSharedResourceManager.h"
#include "Classes/cards/VQUCardRow.h"
#include "Classes/cards/VQUCardTableCell.h"
#include "Classes/cards/VQUCardTableCellBackgroundView.h"
#include "Classes/cards/VQUCardTableCellHighlightView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewRenderer.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::EdgeInsets;
using platform::Rect;
using Background = VQUCardTableCellBackgroundView;

class CardTableCellTest : public ::testing::Test {
protected:
    // Gaps 10 and 6, a stroked 2-point border, radius 8.
    static VQUCardAppearanceDescriptorPtr wideDescriptor() {
        // The two gaps differ on purpose: swapping left and right anywhere in the geometry changes
        // the expected numbers.
        auto d = std::make_shared<VQUCardAppearanceDescriptor>();
        d->setGapFromLeftEdge(10);
        d->setGapFromRightEdge(6);
        d->setBorderWidth(2);
        d->setCornerRadius(8);
        return d;
    }

    // Returns a cell that has already been laid out, so a test can read its frames at once. The
    // separator style defaults to 1, the style that adds a point to the required height; pass 0
    // for a cell without a separator.
    std::shared_ptr<VQUCardTableCell> cell(const VQUCardAppearanceDescriptorPtr& d, unsigned long position,
                                           Rect frame = Rect(0, 0, 320, 64), unsigned long separator = 1) {
        auto c = VQUCardTableCell::initWithStyle(platform::TableViewCellStyle::Default, "card");
        c->setFrame(frame);
        c->setCardRow(VQUCardRow::create<VQUCardRow>("row"));
        c->setCardCellSeparatorStyle(separator);
        c->setCardAppearanceDescriptor(d);
        c->setCardCellPosition(position);
        c->layoutIfNeeded();
        return c;
    }

    // gtest makes a new fixture object for each test, so each test gets its own environment, and
    // it outlives the cells held in the test body's local variables.
    platform::TestEnvironment env;
};

// The border rectangle is the centre line of the stroke, so it lies half a border inside the gaps:
// x = 10 + 1 = 11 and width = 320 - 10 - 6 - 2 = 302. The row must clear the full stroke: x = 10 +
// 2 = 12 and width = 320 - 16 - 4 = 300.
TEST_F(CardTableCellTest, BorderRectangleAndRowFollowThePosition) {
    struct Case {
        unsigned long position;
        Rect border, row;
        double requiredHeight;
    };
    // For content 40 high the required height adds 1 for the separator, plus one border for the
    // top position and two for a single row: 40 + 1 + 2 = 43 and 40 + 1 + 4 = 45. Middle and
    // bottom add the separator alone, giving 41.
    const Case cases[] = {
        {VQUCardCellPositionTop, {11, 1, 302, 63}, {12, 7, 300, 57}, 43},
        {VQUCardCellPositionMiddle, {11, 0, 302, 64}, {12, 1, 300, 63}, 41},
        {VQUCardCellPositionBottom, {11, 0, 302, 63}, {12, 1, 300, 61}, 41},
        {VQUCardCellPositionSingle, {11, 0, 302, 63}, {12, 2, 300, 60}, 45},
    };
    auto d = wideDescriptor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        auto made = cell(d, c.position);
        EXPECT_EQ(Background::borderRectWithCellSize({320, 64}, c.position, *d), c.border);
        // The image view must use the same rectangle as the static calculation, because the
        // image's stroke and the row's insets are both worked out from it.
        EXPECT_EQ(made->cardCellBackgroundView()->imageView()->frame(), c.border);
        EXPECT_EQ(made->cardRow()->frame(), c.row);
        EXPECT_EQ(VQUCardTableCell::requiredHeightForContentWithHeight(40, c.position, 1, *d), c.requiredHeight);
        // The separator runs along the top of the border rectangle.
        EXPECT_EQ(made->cardCellBackgroundView()->separatorView()->frame(), Rect(11, 0, 302, 1));
        EXPECT_FALSE(made->cardCellBackgroundView()->separatorView()->isHidden());
    }
    // A position outside the four known ones gets the content height back unchanged, without even
    // the separator's point.
    EXPECT_EQ(VQUCardTableCell::requiredHeightForContentWithHeight(40, 4, 1, *d), 40);
    EXPECT_EQ(VQUCardTableCell::requiredCardRowWidthWithCellWidth(320, *d), 300);
}

TEST_F(CardTableCellTest, DefaultDescriptorGeometry) {
    auto d = std::make_shared<VQUCardAppearanceDescriptor>();
    // The same half-border rule with a 1-point border: the left edge falls at 5.5, and the top
    // moves down by 0.5, which leaves 49.5 of the 50 points.
    EXPECT_EQ(Background::borderRectWithCellSize({300, 50}, VQUCardCellPositionTop, *d), Rect(5.5, 0.5, 289, 49.5));
    EXPECT_EQ(Background::borderRectWithCellSize({300, 50}, VQUCardCellPositionMiddle, *d), Rect(5.5, 0, 289, 50));
    // An unknown position gets the bottom shape: flush at the top, half a border short at the
    // bottom.
    EXPECT_EQ(Background::borderRectWithCellSize({300, 50}, 7, *d), Rect(5.5, 0, 289, 49.5));
    EXPECT_EQ(cell(d, VQUCardCellPositionTop, Rect(0, 0, 300, 50))->cardRow()->frame(), Rect(6, 4, 288, 46));
    // Indexed by position value 0 to 3, that is top, middle, bottom and single. With separator
    // style 0 just the 1-point borders remain: one for the top, two for a single row.
    const double noSeparator[] = {41, 40, 40, 42};
    for (unsigned long p = 0; p < 4; ++p)
        EXPECT_EQ(VQUCardTableCell::requiredHeightForContentWithHeight(40, p, 0, *d), noSeparator[p]);

    // A card running to the screen's top: square, no top inset, the row right under the separator.
    d->setIgnoresLeadingCorners(true);
    EXPECT_EQ(Background::borderRectWithCellSize({300, 50}, VQUCardCellPositionTop, *d), Rect(5.5, 0, 289, 50));
    EXPECT_EQ(cell(d, VQUCardCellPositionTop, Rect(0, 0, 300, 50))->cardRow()->frame(), Rect(6, 1, 288, 49));
}

TEST_F(CardTableCellTest, BackgroundImageKeepsCornersAndBorderUnstretched) {
    auto d = wideDescriptor();
    auto image = Background::stretchableCellBackgroundImageWithCellPosition(VQUCardCellPositionTop, *d, nullptr);
    ASSERT_TRUE(image.image);
    // The image is as small as stretching allows: two corners of radius 8 and one point between
    // them to stretch, 2 * 8 + 1 = 17.
    EXPECT_EQ(image.image->size(), (platform::Size{17, 17}));
    // Insets run top, left, bottom, right. The bottom cap is 0 because a top piece has no corners
    // or border at its lower edge.
    EXPECT_EQ(image.capInsets, (EdgeInsets{8, 8, 0, 8}));
    auto middle = Background::stretchableCellBackgroundImageWithCellPosition(VQUCardCellPositionMiddle, *d, nullptr);
    // A middle piece has no corners to protect, so its side caps shrink to the border width of 2.
    EXPECT_EQ(middle.capInsets, (EdgeInsets{0, 2, 0, 2}));
    auto def = Background::stretchableCellBackgroundImageWithCellPosition(VQUCardCellPositionSingle,
                                                                          VQUCardAppearanceDescriptor(), nullptr);
    EXPECT_EQ(def.image->size(), (platform::Size{7, 7}));

    // Square corners still leave room for the border on both sides.
    d->setCornerRadius(1.5);
    // The caps now come from the border instead of the radius: 2 * 1 + 1 = 3, where a radius of
    // 1.5 would have given 4.
    d->setBorderWidth(1);
    auto square = Background::stretchableCellBackgroundImageWithCellPosition(VQUCardCellPositionSingle, *d, nullptr);
    EXPECT_EQ(square.image->size(), (platform::Size{3, 3}));
    EXPECT_EQ(square.capInsets, (EdgeInsets{1, 1, 1, 1}));
}

TEST_F(CardTableCellTest, CellsThatLookAlikeShareOneImage) {
    auto d = wideDescriptor();
    auto first = cell(d, VQUCardCellPositionTop);
    // The copy is a different descriptor object with equal values, so sharing has to go by what
    // the descriptor says and not by its identity.
    auto second = cell(d->copy(), VQUCardCellPositionTop);
    auto image = first->cardCellBackgroundView()->imageView()->image();
    EXPECT_EQ(second->cardCellBackgroundView()->imageView()->image(), image);
    EXPECT_NE(cell(d, VQUCardCellPositionBottom)->cardCellBackgroundView()->imageView()->image(), image);

    // From here on each copy changes a single property that affects the drawing. If that property
    // were left out of the image key, the cell would be given the image already made for the plain
    // descriptor.
    auto otherBorder = d->copy();
    otherBorder->setBorderColorWithHexString("ff0000");
    EXPECT_NE(cell(otherBorder, VQUCardCellPositionTop)->cardCellBackgroundView()->imageView()->image(), image);
    auto otherWidth = d->copy();
    otherWidth->setBorderWidth(3);
    EXPECT_NE(cell(otherWidth, VQUCardCellPositionTop)->cardCellBackgroundView()->imageView()->image(), image);
    auto unstroked = d->copy();
    unstroked->setStrokeBorder(false);
    EXPECT_NE(cell(unstroked, VQUCardCellPositionTop)->cardCellBackgroundView()->imageView()->image(), image);

    // An override with a colour replaces the card background.
    auto override = std::make_shared<VQUCardTableCellAppearanceOverride>();
    override->setBackgroundColorWithHexString("00FF00");
    // Hex strings are stored in lower case, so the same colour written in either case reads back
    // the same.
    EXPECT_EQ(override->backgroundColorHexString(), "00ff00");
    auto withOverride = cell(d, VQUCardCellPositionTop);
    // The cell was already laid out with the plain image and no layout call follows, so setting
    // the override must itself be enough to bring in the new image.
    withOverride->setCardAppearanceDescriptor(d, override);
    EXPECT_NE(withOverride->cardCellBackgroundView()->imageView()->image(), image);
}

TEST_F(CardTableCellTest, EntryGoesWithItsLastCell) {
    auto manager = VQUCardTableCell::sharedBackgroundImageManager();
    auto d = wideDescriptor();
    // The key is built from position, descriptor and override alone, so the test can look up the
    // entry of cells it has not made yet.
    const std::string key = Background::backgroundImageKey(VQUCardCellPositionSingle, *d, nullptr);
    auto first = cell(d, VQUCardCellPositionSingle);
    auto second = cell(d, VQUCardCellPositionSingle);
    // Both cells are registered as retainers of one entry, and the entry may go only after the
    // second one is destroyed.
    EXPECT_EQ(manager->retainerIdentifiersForKey(key).size(), 2u);
    first.reset();
    EXPECT_TRUE(manager->objectForKey(key));
    second.reset();
    EXPECT_FALSE(manager->objectForKey(key));
    // This counts the whole manager and not just this key, so a cell kept alive elsewhere would
    // make it fail.
    EXPECT_EQ(manager->numberOfEntries(), 0u);
}

TEST_F(CardTableCellTest, SelectionDrawsTheCardShapeInset) {
    auto d = wideDescriptor();
    auto c = cell(d, VQUCardCellPositionTop);
    c->setSelected(true, false);
    const auto& highlight = c->highlightView();
    // The highlight fills the area inside the stroke, so its radius is the card's less the border:
    // 8 - 2 = 6.
    EXPECT_EQ(highlight->cornerRadius(), 6);
    // Each side inset is gap plus border, 10 + 2 and 6 + 2. The top clears the border; the bottom
    // is 0 so that the highlight meets the next row.
    EXPECT_EQ(highlight->insetEdgesForColorRect(), (EdgeInsets{2, 12, 0, 8}));
    EXPECT_EQ(highlight->position(), VQUCardCellPositionTop);
    EXPECT_FALSE(highlight->isHidden());
    EXPECT_TRUE(c->cardRow()->isRowSelected());
    EXPECT_NEAR(highlight->highlightColor()->rgba().red, 0x40 / 255.0, 1e-6);
    EXPECT_EQ(highlight->highlightColor()->rgba().alpha, 1);

    // The descriptor is changed after the cell received it and is not set again, so the cell must
    // read the shared object anew when its selection changes.
    d->setSelectionStyle(1);
    d->setBackgroundColorWithHexString("804020");
    c->setSelected(false, false);
    EXPECT_TRUE(highlight->isHidden());
    EXPECT_FALSE(c->cardRow()->isRowSelected());
    auto rgba = highlight->highlightColor()->rgba();
    // Selection style 1 darkens the card's own background by halving each channel: 0x80 / 255 / 2
    // = 0x80 / 510. The colour is brought up to date even though the highlight is hidden at this
    // moment.
    EXPECT_NEAR(rgba.red, 0x80 / 510.0, 1e-6);
    EXPECT_NEAR(rgba.green, 0x40 / 510.0, 1e-6);
    EXPECT_EQ(rgba.alpha, 1);

    c->setHighlighted(true, false);
    EXPECT_TRUE(c->cardRow()->isRowHighlighted());
    EXPECT_FALSE(highlight->isHidden());

    auto bottom = cell(d, VQUCardCellPositionBottom);
    bottom->setSelected(true, false);
    EXPECT_EQ(bottom->highlightView()->insetEdgesForColorRect(), (EdgeInsets{0, 12, 2, 8}));
    EXPECT_EQ(bottom->highlightView()->roundedCorners(), 12u);
}

TEST_F(CardTableCellTest, DarkeningAndSeparatorStyles) {
    EXPECT_FALSE(VQUCardTableCell::colorByDarkeningColor(nullptr));
    // The result is opaque although the input was half transparent.
    auto dark = VQUCardTableCell::colorByDarkeningColor(platform::Color::colorWithWhite(1, 0.5));
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->rgba().red, 0.5);
    EXPECT_EQ(dark->rgba().alpha, 1);

    auto c = cell(wideDescriptor(), VQUCardCellPositionMiddle, Rect(0, 0, 320, 64), 1);
    const auto& separator = c->cardCellBackgroundView()->separatorView();
    c->setCardCellSeparatorStyle(2);
    EXPECT_FALSE(separator->isHidden());
    c->setCardCellSeparatorStyle(0);
    EXPECT_TRUE(separator->isHidden());
    // Style 2 leaves the separator's visibility as it was: still shown after style 1, still hidden
    // after style 0.
    c->setCardCellSeparatorStyle(2);
    EXPECT_TRUE(separator->isHidden());
    c->setCardCellSeparatorInset({0, 8, 0, 8});
    // The inset is taken from the border rectangle, 11 + 8 = 19 and 302 - 16 = 286, and it is
    // applied even while the separator is hidden.
    EXPECT_EQ(separator->frame(), Rect(19, 0, 286, 1));
}

TEST_F(CardTableCellTest, RowDefaults) {
    auto row = VQUCardRow::create<VQUCardRow>("anything");
    // A new row's frame is 44 high while its required height is 40, so the frame must not be taken
    // as a measurement.
    EXPECT_EQ(row->frame(), Rect(0, 0, 320, 44));
    EXPECT_EQ(row->reuseIdentifier(), "anything");
    EXPECT_EQ(row->requiredHeight(), 40);
    const VQUCardRowClass& rowClass = cardRowClass<VQUCardRow>();
    EXPECT_EQ(rowClass.globalReuseIdentifier(), "VQUCardRow");
    EXPECT_EQ(rowClass.estimatedHeight, 40);
    EXPECT_FALSE(rowClass.rowHeightNeedsToBeDeterminedInDisplayTime);
    EXPECT_EQ(rowClass.make("x")->reuseIdentifier(), "x");
}

TEST_F(CardTableCellTest, CardPiecesJoinInOneOutline) {
    // A three-row card rendered: the border pixels sit at the outline, the fill inside.
    auto d = wideDescriptor();
    d->setBackgroundColorWithHexString("ffffff");
    d->setBorderColorWithHexString("ff0000");
    auto root = std::make_shared<platform::View>(Rect(0, 0, 320, 192));
    // Black appears in neither the fill nor the border, so the gaps and the cut-off corner can be
    // told apart from the card.
    root->setBackgroundColor(platform::Color::blackColor());
    const unsigned long positions[] = {VQUCardCellPositionTop, VQUCardCellPositionMiddle, VQUCardCellPositionBottom};
    for (int i = 0; i < 3; ++i) {
        // Separator style 0 keeps separators from painting over the seams between rows. The root
        // holds the cells once the loop variable is gone.
        auto c = cell(d, positions[i], Rect(0, 64.0 * i, 320, 64), 0);
        root->addSubview(c);
    }
    auto snapshot = testsupport::writeUISnapshot(*root, "card_cells_outline");
    EXPECT_NE(snapshot.dump.find("VQUCardTableCellBackgroundView"), std::string::npos);
    // At scale 1 one pixel is one point, so the coordinates below can be read straight from the
    // layout.
    auto png = platform::ViewRenderer::renderToPNGData(*root, 1);
    ASSERT_TRUE(png);
    auto image = platform::Image::imageWithData(*png);
    ASSERT_TRUE(image);
    // Reads the colour at four bytes per pixel, row by row, and leaves out alpha. There is no
    // range check, so x and y must lie within 320 by 192.
    auto pixel = [&](int x, int y) {
        const auto& rgba = (*image)->rgba();
        const std::size_t i = (std::size_t(y) * (*image)->pixelWidth() + x) * 4;
        return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    using P = std::array<int, 3>;
    EXPECT_EQ(pixel(160, 96), (P{255, 255, 255})); // inside the card
    // The stroke is centred on x = 11 and 2 wide, so it covers pixels 10 and 11; on the right it
    // is centred on 313 and covers 312 and 313.
    EXPECT_EQ(pixel(11, 96), (P{255, 0, 0}));      // left border of a middle row
    EXPECT_EQ(pixel(312, 96), (P{255, 0, 0}));     // right border
    EXPECT_EQ(pixel(14, 96), (P{255, 255, 255}));  // the stretched middle takes no border colour
    EXPECT_EQ(pixel(309, 96), (P{255, 255, 255}));
    EXPECT_EQ(pixel(160, 64), (P{255, 255, 255})); // no border between rows
    EXPECT_EQ(pixel(160, 1), (P{255, 0, 0}));      // top border
    EXPECT_EQ(pixel(160, 190), (P{255, 0, 0}));    // bottom border
    EXPECT_EQ(pixel(5, 96), (P{0, 0, 0}));         // the gap stays outside
    EXPECT_EQ(pixel(11, 1), (P{0, 0, 0}));         // outside the rounded corner
}

} // namespace
