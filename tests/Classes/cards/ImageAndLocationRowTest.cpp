/*
 * Checks two card rows and one card content object through what they expose after an update or a
 * layout. The image row gets several links in turn, so the expectations also show what one link
 * leaves behind for the next. The content object takes a link from a parsed data object, goes
 * through an archive and back, and is then updated from an empty one. The location row gets its
 * texts first and is measured after layoutIfNeeded.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/lists/VQFImageCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUImageCardRow.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQULocationCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"

#include <gtest/gtest.h>

namespace {

// Turns the pairs into text attributes; an empty list gives a link with no attributes, and a
// repeated key keeps its last value.
std::shared_ptr<PeravoExternalLink> imageLink(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    platform::Dictionary d;
    for (auto [k, v] : pairs) d[k] = platform::Value(v);
    return PeravoExternalLink::initWithAttributes(d);
}

} // namespace

TEST(ImageCardRowTest, LinkColourTextsAndCorners) {
    auto row = VQUCardRow::create<VQUImageCardRow>("r");
    row->setFrame({0, 0, 320, 100});
    // Has to be read before the first link is set, because the red link replaces it and the later
    // comparison needs the row's own colour.
    auto before = row->backgroundColor();

    // A red link colour, then a link without colour: the row's own colour comes back.
    row->setExternalLink(imageLink({{"bg_color", "#ff0000"}}), false);
    ASSERT_TRUE(row->backgroundColor());
    double red = 0, green = 0, blue = 0, alpha = 0;
    ASSERT_TRUE(row->backgroundColor()->getRed(&red, &green, &blue, &alpha));
    EXPECT_DOUBLE_EQ(red, 1.0);
    EXPECT_DOUBLE_EQ(green, 0.0);
    EXPECT_FALSE(row->segmentedLabels()); // no texts: no labels
    row->setExternalLink(imageLink({{"title", "Spring"}, {"subtitle", "picks"}}), false);
    EXPECT_EQ(row->backgroundColor(), before);
    ASSERT_TRUE(row->segmentedLabels());
    EXPECT_EQ(row->segmentedLabels()->labelAtIndex(0)->text(), "Spring");
    EXPECT_EQ(row->segmentedLabels()->labelAtIndex(1)->text(), "picks");
    // A following untitled link leaves the labels, empty.
    row->setExternalLink(imageLink({}), false);
    ASSERT_TRUE(row->segmentedLabels());
    EXPECT_EQ(row->segmentedLabels()->labelAtIndex(0)->text(), "");

    // Mask 3 radius 2 rounds the top corners only; mask 0 removes the rounding.
    row->setCornersToMask(3);
    row->setCornerRadius(2);
    // The mask is looked at only after this layout, so the test does not require the corner
    // setters to build it at once.
    row->layoutIfNeeded();
    EXPECT_TRUE(row->imageView()->maskLayer());
    EXPECT_EQ(row->imageView()->frame(), row->bounds());
    row->setCornersToMask(0);
    row->layoutIfNeeded();
    EXPECT_FALSE(row->imageView()->maskLayer());
}

TEST(ImageCardContentTest, TakesItsLinkArchivesItAndTakesANewerOneEvenWhenNone) {
    auto content = std::make_shared<VQFImageCardContentDataSource>();
    auto object = VQFDataObject::initWithXMLAttributes({{"name", platform::Value("image")}});
    object->setParsedDataType(VQFDataObjectDataTypeExternalLinks);
    // The cast fixes the static type of the pointer: a std::any matches only the exact type stored
    // in it, and a pointer to the derived link is a different type from one to its Archivable
    // base.
    object->setParsedDataObject(std::shared_ptr<platform::Archivable>(imageLink({{"title", "Pic"}})));
    content->setParsedDataObject(object);
    ASSERT_TRUE(content->externalLink());

    auto decoded = platform::KeyedUnarchiver::unarchiveObject(
        platform::KeyedArchiver::archivedData(platform::ArchiveNode(content)),
        {VQFImageCardContentDataSource::kClassName, PeravoExternalLink::kClassName, VQFCardAppearanceDataSource::kClassName});
    ASSERT_TRUE(decoded.ok());
    auto copy = std::dynamic_pointer_cast<VQFImageCardContentDataSource>(*decoded);
    ASSERT_TRUE(copy && copy->externalLink());
    EXPECT_EQ(copy->externalLink()->title(), "Pic");

    // The newer content has no link and that absence counts: the update clears the old link
    // instead of keeping it.
    content->updateWithDataSourceObject(std::make_shared<VQFImageCardContentDataSource>());
    EXPECT_FALSE(content->externalLink());
}

TEST(LocationCardRowTest, PictureTopRightTextsChainedAndMessageWrapsAt184) {
    auto row = VQUCardRow::create<VQULocationCardRow>("r");
    row->setFrame({0, 0, 320, 160});
    row->setTitle("Harbour Lights");
    row->setSubtitle("The Lanterns");
    row->setMessageString(platform::AttributedString(
        "Someone near the old pier heard this song on a rainy evening and kept it for the walk home along the water"));
    row->setLocationString("Harbour Town");
    row->layoutIfNeeded();
    EXPECT_EQ(row->title(), "Harbour Lights");
    EXPECT_EQ(row->locationString(), "Harbour Town");
    // 208 + 100 = 308 leaves 12 points to the right edge of the 320 wide row, the same as the 12
    // above the picture.
    EXPECT_EQ(row->imageView()->frame(), (platform::Rect{208, 12, 100, 100}));
    const auto message = row->messageLabel()->frame();
    // 184 is the 208 points left of the picture less 24; the height then follows from wrapping the
    // text at that width.
    EXPECT_DOUBLE_EQ(message.width(), 184);
    EXPECT_GT(message.height(), 2 * row->songNameLabel()->frame().height()); // several lines
    // Each label is placed from the bottom of the one above it, so the expectations use
    // differences and hold whatever height the text takes.
    EXPECT_DOUBLE_EQ(row->artistNameLabel()->frame().y(), row->songNameLabel()->frame().maxY() + 2);
    EXPECT_DOUBLE_EQ(message.y(), row->artistNameLabel()->frame().maxY() + 27);
    EXPECT_DOUBLE_EQ(row->locationLabel()->frame().y(), message.maxY() + 2);
    row->setRowSelected(true, false);
    EXPECT_DOUBLE_EQ(row->imageView()->alpha(), 0.4);
}
