/*
 * Checks the layout of a row with a sponsor text and an optional logo at the right edge, and the
 * initial state of the sponsorship configuration. Each layout test sets the row's properties, runs
 * a layout pass and compares the resulting frames.
 */
#include "Classes/cards/VQUCardSponsorshipConfiguration.h"
#include "Classes/cards/VQUSponsorshipCardRow.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;

class SponsorshipCardRowTest : public ::testing::Test {
protected:
    std::shared_ptr<VQUSponsorshipCardRow> row() {
        auto r = VQUCardRow::create<VQUSponsorshipCardRow>("sponsor");
        r->setFrame(Rect(0, 0, 300, 45));
        return r;
    }
    platform::TestEnvironment env;
};

TEST_F(SponsorshipCardRowTest, LogoIsScaledToTheMaximumHeightAndCut) {
    struct Case {
        double w, h, maxHeight;
        Rect logo;
    };
    // A 400 by 100 logo limited to height 32 becomes 128 by 32, at x = 300 - 12 - 128 = 160 and y
    // = 6, which is 6.5 rounded down. Smaller logos aren't enlarged, and a width of 600 is cut to
    // 142.
    const Case cases[] = {
        {400, 100, 32, {300 - 12 - 128, 6, 128, 32}},
        {600, 40, 50, {300 - 12 - 142, 2, 142, 40}},
        {20, 10, 32, {300 - 12 - 20, 17, 20, 10}},
    };
    for (const Case& c : cases) {
        auto r = row();
        r->setSponsorImageMaxHeight(c.maxHeight);
        r->setSponsorImage(platform::Image::filled({c.w, c.h}, 1, 0, 0, 0));
        r->layoutIfNeeded();
        ASSERT_TRUE(r->sponsorImageView());
        EXPECT_EQ(r->sponsorImageView()->frame(), c.logo);
        EXPECT_FALSE(r->sponsorImageView()->isHidden());
        // The text starts at 12 and ends 17 before the logo, so the first case gives a width of
        // 160 - 17 - 12 = 131.
        EXPECT_EQ(r->sponsorTextLabel()->frame(), Rect(12, 6, c.logo.x() - 17 - 12, 33));
    }
}

TEST_F(SponsorshipCardRowTest, WithoutLogoTheTextSpansTheRow) {
    auto r = row();
    // A first pass with a logo makes the image view exist, so clearing the logo has to hide it and
    // give the text the full 300 - 2 * 12 = 276.
    r->setSponsorImage(platform::Image::filled({40, 20}, 1, 0, 0, 0));
    r->layoutIfNeeded();
    r->setSponsorImage(nullptr);
    r->setSponsorText("Presented by");
    r->layoutIfNeeded();
    EXPECT_TRUE(r->sponsorImageView()->isHidden());
    EXPECT_EQ(r->sponsorTextLabel()->frame(), Rect(12, 6, 276, 33));
    EXPECT_EQ(r->sponsorText(), "Presented by");
    EXPECT_EQ(r->sponsorTextLabel()->textAlignment(), platform::TextAlignment::Right);
    EXPECT_EQ(cardRowClass<VQUSponsorshipCardRow>().estimatedHeight, 45);
    EXPECT_FALSE(cardRowClass<VQUSponsorshipCardRow>().rowHeightNeedsToBeDeterminedInDisplayTime);
}

TEST_F(SponsorshipCardRowTest, ConfigurationStartsEmpty) {
    VQUCardSponsorshipConfiguration configuration;
    EXPECT_EQ(configuration.sponsorTitleText(), "");
    EXPECT_FALSE(configuration.sponsorImageURL());
    EXPECT_FALSE(configuration.sponsorImage());
    EXPECT_EQ(configuration.sponsorImageMaxHeight(), 0);
    EXPECT_FALSE(configuration.backgroundColor().colorHexString());
    // The colour is changed in place through the accessor, so the next read sees it.
    configuration.backgroundColor().setColorWithColorHexString("ABCDEF");
    EXPECT_TRUE(configuration.backgroundColor().color());
}

} // namespace
