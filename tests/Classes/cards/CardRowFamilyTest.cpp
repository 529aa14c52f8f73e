#include "Classes/Model/PeravoAlbum.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/item/VQFAlbumCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailAlbumCardRow.h"
#include "Classes/cardkinds/lists/VQUMoreItemsCardRow.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"
#include "Classes/cards/VQUTitleSubtitleCardRow.h"
#include "Classes/cards/VQUTitleSubtitleRightImageCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Rect;
using Row = VQUImageTitleSubtitleAccessoryViewCardRow;

class CardRowFamilyTest : public ::testing::Test {
protected:
    template <typename R = Row>
    std::shared_ptr<R> row(Rect frame) {
        auto made = VQUCardRow::create<R>("row");
        made->setFrame(frame);
        return made;
    }
    platform::TestEnvironment env;
};

TEST_F(CardRowFamilyTest, LayoutPlacesElementsInTheirOrder) {
    auto r = row(Rect(0, 0, 320, 60));
    r->layoutIfNeeded();
    EXPECT_EQ(r->labels()->frame(), Rect(12, 9, 250, 42));
    EXPECT_EQ(r->imageView()->frame(), Rect(264, 8, 44, 44));

    auto imageFirst = row(Rect(0, 0, 300, 60));
    imageFirst->setCardRowElementsOrder({Row::ElementImage, Row::ElementLabels});
    imageFirst->layoutIfNeeded();
    EXPECT_EQ(imageFirst->imageView()->frame(), Rect(12, 8, 44, 44));
    EXPECT_EQ(imageFirst->labels()->frame(), Rect(65, 9, 230, 42));

    // Without the image code the image hides and its width goes to the labels.
    imageFirst->setCardRowElementsOrder({Row::ElementLabels});
    imageFirst->layoutIfNeeded();
    EXPECT_TRUE(imageFirst->imageView()->isHidden());
    EXPECT_EQ(imageFirst->labels()->frame(), Rect(12, 9, 300 - 12 - 9, 42));

    // The accessory, last, keeps its size against the last spacing entry.
    auto accessory = std::make_shared<platform::View>(Rect(0, 0, 30, 20));
    auto withAccessory = row(Rect(0, 0, 300, 60));
    withAccessory->setCardRowElementsOrder({Row::ElementImage, Row::ElementLabels, Row::ElementAccessory});
    withAccessory->setAccessoryView(accessory);
    withAccessory->layoutIfNeeded();
    EXPECT_EQ(accessory->frame(), Rect(300 - 30 - 12, 20, 30, 20));
    EXPECT_EQ(withAccessory->labels()->frame().width(), 300 - 44 - 30 - (12 + 9 + 5 + 5));
    withAccessory->setAccessoryView(nullptr);
    EXPECT_FALSE(accessory->superview());
    withAccessory->layoutIfNeeded();
    EXPECT_EQ(withAccessory->labels()->frame().width(), 300 - 44 - (12 + 9 + 5 + 5));
}

TEST_F(CardRowFamilyTest, HeightFollowsTheLabelsButNeverDropsBelowTheImage) {
    EXPECT_EQ(Row::rowHeightWithTitleText(std::nullopt, std::nullopt, 320), 44);
    const std::string longText(400, 'w');
    const double height = Row::rowHeightWithTitleText(longText, "subtitle", 320, {44, 44}, {12, 9, 5, 5, 12}, {9, 9}, nullptr,
                                                      {Row::ElementLabels, Row::ElementImage});
    const double labels = VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(
        {Row::classTitleAttributes(), Row::classSubtitleAttributes()}, {longText, std::string("subtitle")}, 250);
    EXPECT_EQ(height, std::max(18 + std::floor(labels), 44.0));
    EXPECT_GT(labels, 0);
    // A tiny image: the padded text decides.
    const double textOnly = Row::rowHeightWithTitleText("Title", "Sub", 320, {4, 4}, nullptr, {Row::ElementLabels});
    EXPECT_GT(textOnly, 18);
    EXPECT_NE(textOnly, 4);
    // The subclass's attributes take part: two-line titles grow where one-line ones do not.
    const double oneLine = Row::rowHeightWithTitleText<VQUTitleSubtitleRightImageCardRow>(longText, "s", 320);
    const double twoLines = Row::rowHeightWithTitleText<VQUTitleSubtitleLeftImageCardRow>(longText, "s", 320);
    EXPECT_GT(twoLines, oneLine);
}

TEST_F(CardRowFamilyTest, SelectionDimsTheImage) {
    auto r = row(Rect(0, 0, 320, 60));
    r->setRowSelected(true, false);
    EXPECT_EQ(r->imageView()->alpha(), 0.4);
    r->setRowHighlighted(false, true);
    EXPECT_EQ(r->imageView()->alpha(), 1.0);
    EXPECT_TRUE(r->isRowSelected());
}

TEST_F(CardRowFamilyTest, TitleRowAccessories) {
    auto title = row<VQUTitleSubtitleCardRow>(Rect(0, 0, 320, 50));
    EXPECT_EQ(title->cardRowElementsOrder(), (Row::Order{Row::ElementLabels, Row::ElementAccessory}));
    EXPECT_EQ(title->horizontalSpacing(), (Row::Spacing{12, 0, 12}));
    EXPECT_EQ(title->textElementVerticalPadding(), (VQUTextElementVerticalPadding{6, 6}));
    EXPECT_EQ(title->subtitleAttributes()->gapFromPreviousLabel(), -1.0);
    EXPECT_EQ(cardRowClass<VQUTitleSubtitleCardRow>().estimatedHeight, 50);

    title->setAccessoryType(3);
    auto indicator = std::dynamic_pointer_cast<VQUActivityIndicatorView>(title->accessoryView());
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->isAnimating());
    indicator->stopAnimating();
    title->setAccessoryType(3);
    EXPECT_EQ(title->accessoryView(), indicator); // restarted, not replaced
    EXPECT_TRUE(indicator->isAnimating());

    title->setAccessoryType(1);
    EXPECT_EQ(title->accessoryView(), title->chevronImageView());
    EXPECT_EQ(title->chevronImageView()->frame().size, (platform::Size{8, 13}));
    title->setAccessoryType(9);
    EXPECT_EQ(title->accessoryView(), title->chevronImageView());
    title->setAccessoryType(2);
    EXPECT_EQ(title->accessoryView(), title->outArrowImageView());
    title->setAccessoryType(0);
    EXPECT_FALSE(title->accessoryView());
}

TEST_F(CardRowFamilyTest, RowWithItsOwnAttributesSetsUpWithThem) {
    auto title = std::make_shared<VQUSegmentedLabelAttributes>(platform::Font::boldSystemFontOfSize(21), 2, true, 0);
    auto subtitle = std::make_shared<VQUSegmentedLabelAttributes>(platform::Font::systemFontOfSize(9), 3, true, 1);
    auto own = Row::createWithAttributes<VQUTitleSubtitleCardRow>("title", title, subtitle);
    EXPECT_EQ(own->titleAttributes(), title);
    EXPECT_EQ(own->subtitleAttributes(), subtitle);
    EXPECT_EQ(*own->labels()->labelAttributes(), (VQUSegmentedLabel::Attributes{title, subtitle}));
    ASSERT_TRUE(own->accessoryView() == nullptr);
    EXPECT_EQ(own->cardRowElementsOrder(), (Row::Order{Row::ElementLabels, Row::ElementAccessory})) << "the subclass set up";

    auto classValues = Row::createWithAttributes<VQUTitleSubtitleCardRow>("title", nullptr, nullptr);
    EXPECT_EQ(classValues->titleAttributes(), VQUTitleSubtitleCardRow::classTitleAttributes());
    EXPECT_EQ(classValues->subtitleAttributes(), VQUTitleSubtitleCardRow::classSubtitleAttributes());
}

TEST_F(CardRowFamilyTest, MoreItemsLabelMovesRightOfTheIndicatorWhileLoading) {
    auto more = row<VQUMoreItemsCardRow>(Rect(0, 0, 300, 44));
    more->layoutIfNeeded();
    EXPECT_EQ(more->moreItemsLabel()->frame().x(), 9.0);
    EXPECT_EQ(more->moreItemsLabel()->text(), VQULocalizedString::listCardLoadMoreItems());
    more->setState(1);
    more->layoutIfNeeded();
    const Rect indicator = more->activityIndicator()->frame();
    EXPECT_EQ(indicator.x(), 9.0);
    EXPECT_EQ(indicator.y(), (44 - indicator.height()) * 0.5);
    EXPECT_EQ(more->moreItemsLabel()->frame().x(), 9.0 + 9.0 + indicator.width());
    EXPECT_EQ(more->moreItemsLabel()->text(), VQULocalizedString::listCardLoadingMoreItems());
    EXPECT_TRUE(more->activityIndicator()->isAnimating());
    more->setState(0);
    more->layoutIfNeeded();
    EXPECT_EQ(more->moreItemsLabel()->frame().x(), 9.0);
    EXPECT_FALSE(more->activityIndicator()->isAnimating());
}

TEST_F(CardRowFamilyTest, AlbumRowTexts) {
    platform::Dictionary attributes{{"album_id", "a2"}, {"tracks_count", "12"}};
    auto counted = PeravoAlbum::initWithAttributes(attributes, std::nullopt, nullptr);
    EXPECT_EQ(VQUDefaultDetailAlbumCardRow::releaseYearAndTrackNumberStringWithAlbum(counted),
              "12 " + VQULocalizedString::albumPageTracksInAlbum());
    // One track, no date: the count and the singular word only.
    auto single = PeravoAlbum::initWithAttributes({{"album_id", "a3"}, {"tracks_count", "1"}}, std::nullopt, nullptr);
    EXPECT_EQ(VQUDefaultDetailAlbumCardRow::releaseYearAndTrackNumberStringWithAlbum(single),
              "1 " + VQULocalizedString::albumPageTrackInAlbum());
    auto dated =
        PeravoAlbum::initWithAttributes({{"album_id", "a4"}, {"tracks_count", "12"}, {"date", "2004"}}, std::nullopt, nullptr);
    EXPECT_EQ(VQUDefaultDetailAlbumCardRow::releaseYearAndTrackNumberStringWithAlbum(dated),
              "2004 - 12 " + VQULocalizedString::albumPageTracksInAlbum());
    EXPECT_EQ(VQUDefaultDetailAlbumCardRow::releaseYearAndTrackNumberStringWithAlbum(nullptr), "");

    auto albumRow = row<VQUDefaultDetailAlbumCardRow>(Rect(0, 0, 320, 60));
    EXPECT_EQ(albumRow->cardRowElementsOrder(), (Row::Order{0, 1, 2}));
    EXPECT_EQ(albumRow->titleAttributes()->maxNumberOfLines(), 2);
    EXPECT_TRUE(albumRow->imageView()->resizeAndAlignImage());
}

TEST_F(CardRowFamilyTest, LeftImageRowKeepsItsClassOrder) {
    auto left = row<VQUTitleSubtitleLeftImageCardRow>(Rect(0, 0, 320, 60));
    left->setCardRowElementsOrder({Row::ElementLabels});
    EXPECT_EQ(left->cardRowElementsOrder(), (Row::Order{0, 1, 2}));
    left->layoutIfNeeded();
    EXPECT_EQ(left->imageView()->frame(), Rect(12, 8, 44, 44));
    auto right = row<VQUTitleSubtitleRightImageCardRow>(Rect(0, 0, 320, 60));
    EXPECT_EQ(right->cardRowElementsOrder(), (Row::Order{1, 0}));
    EXPECT_EQ(right->titleAttributes()->maxNumberOfLines(), 1);
}

TEST_F(CardRowFamilyTest, AlbumCardsMakeTheAlbumDataSource) {
    CardKindsInstaller::install(); // as the launch does: every card kind registers its content
    for (VQFCardType type : {VQFCardType(25), VQFCardType(29)}) {
        auto cardClass = VQFCardContentDataSourceRegistry::classWithCardType(type);
        ASSERT_TRUE(cardClass);
        auto source = std::dynamic_pointer_cast<VQFAlbumCardContentDataSource>(cardClass->make());
        ASSERT_TRUE(source) << type;
        EXPECT_FALSE(source->album());
    }
}

} // namespace
