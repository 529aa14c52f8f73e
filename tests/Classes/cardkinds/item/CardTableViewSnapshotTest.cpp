/*
 * Puts four cards on one 320 by 568 screen, draws it once and checks the text dump written next to
 * the picture. Each card is described before the screen is shown, through callbacks that fill its
 * title, rows or sponsor line. The checks cover the number of sections, the place of one row and
 * two row classes. Colours and shapes are left to the eye, since of the picture itself only its
 * existence is tested.
 */
#include "Classes/cards/CardTableViewScreen.h"

#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
using namespace fakecards;

// Four kinds of card on one screen, written out to look at: a title with its chevron, rows
// with images, a sponsor row with its logo, and a card that runs to the screen's edges.
TEST(CardTableViewSnapshotTest, FourCardsDrawAsJoinedShapes) {
    fakecards::Screen s({0, 0, 320, 568});
    s.view->setInterCardGap(10);

    auto titled = s.page->add("titled", {2}, true);
    titled->fillTitle = [](VQUCardTitleConfiguration& title) {
        title.setTitleText("Top <b>tracks</b>");
        title.setSubtitleText("This week");
        title.setAccessoryType(1);
    };
    titled->separatorStyle = 1;
    // Rows that are not FakeRow are passed over. The white falls by 0.1 a row: 0.9 at index 0, 0.8
    // at index 1.
    titled->fill = [](VQUCardRow& row, long, long index) {
        if (auto* fake = dynamic_cast<FakeRow*>(&row)) fake->setBackgroundColor(Color::colorWithWhite(0.9 - 0.1 * index, 1));
    };

    auto images = s.page->add("images", {3});
    images->rowClass = &cardRowClass<VQUTitleSubtitleLeftImageCardRow>();
    images->separatorStyle = 1;
    images->fill = [](VQUCardRow& row, long, long index) {
        // A reference cast throws on a row of another class, so a wrong rowClass fails the test
        // here instead of being skipped.
        auto& imageRow = dynamic_cast<VQUTitleSubtitleLeftImageCardRow&>(row);
        imageRow.titleLabel()->setText("Song " + std::to_string(index + 1));
        imageRow.subtitleLabel()->setText("Artist");
        imageRow.imageView()->setImage(Image::filled({44, 44}, 1, 200, uint8_t(60 * index), 40, 255));
    };

    auto sponsored = s.page->add("sponsored", {1}, false, true);
    sponsored->fillSponsorship = [](VQUCardSponsorshipConfiguration& sponsorship) {
        sponsorship.setSponsorTitleText("Brought to you by");
        sponsorship.setSponsorImage(Image::filled({80, 20}, 1, 30, 90, 200, 255));
    };

    auto edge = s.page->add("edge", {2});
    auto descriptor = std::make_shared<VQUCardAppearanceDescriptor>();
    descriptor->setGapFromLeftEdge(0);
    descriptor->setGapFromRightEdge(0);
    descriptor->setCornerRadius(0);
    descriptor->setIgnoresLeadingCorners(true);
    descriptor->setBackgroundColorWithHexString("ffe0b0");
    // Entries go by card position: three nulls for the first three cards, then the descriptor for
    // the fourth.
    s.page->descriptors = {nullptr, nullptr, nullptr, descriptor};
    (void)edge;
    s.show();

    testsupport::UISnapshot shot = testsupport::writeUISnapshot(*s.view, "card_table_four_cards");
    EXPECT_TRUE(std::filesystem::exists(shot.png));
    EXPECT_NE(shot.dump.find("sections=4"), std::string::npos) << shot.dump;
    // Section 2 is the third card added. Its single content row is row 0, so the sponsor row comes
    // after it as row 1.
    EXPECT_NE(shot.dump.find("[2,1]@"), std::string::npos) << "the sponsor row is listed with its place";
    EXPECT_NE(shot.dump.find("VQUSponsorshipCardRow"), std::string::npos);
    EXPECT_NE(shot.dump.find("VQUTitleSubtitleCardRow"), std::string::npos);
}
