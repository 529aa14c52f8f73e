/*
 * Checks how PremiumRowTableCell turns a link into a row: which title it shows, whether it can be
 * selected, and where the image, labels and count go. premiumLink builds the links, and the
 * fixture installs a hook that decides which addresses can be opened, so it must be in place
 * before setLink. Tests of positions set the frame and link, then force a layout before reading
 * frames.
 */
#include "Classes/pages/PremiumRowTableCell.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/pages/VQUInfoScreenHooks.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Color.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The alternative title and subtitle are in each link built here, so whether a row falls back or
// is disabled rests on alt_url alone. item_count is added just for a non-empty count.
std::shared_ptr<PeravoExternalLink> premiumLink(const std::string& url, bool fallbackUrl, const std::string& count = "") {
    Dictionary a{{"title", Value(std::string("Listen on Tide"))},
                 {"url", Value(url)},
                 {"alt_title", Value(std::string("Get Tide"))},
                 {"alt_subtitle", Value(std::string("Free for a month"))}};
    if (fallbackUrl) a["alt_url"] = Value(std::string("https://tide.example/get"));
    if (!count.empty()) a["item_count"] = Value(count);
    return PeravoExternalLink::initWithAttributes(a);
}

struct PremiumRowFixture {
    TestEnvironment env;
    std::shared_ptr<PremiumRowTableCell> row = PremiumRowTableCell::make();
    PremiumRowFixture() {
        VQUInfoScreenHooks hooks;
        // rfind with position 0 acts as a prefix test: tide-app:open/1 cannot be opened, an https
        // address can.
        hooks.canOpenURLString = [](const std::string& url) { return url.rfind("tide-app:", 0) != 0; };
        VQUInfoScreenHooks::install(hooks);
        row->setFrame({0, 0, 320, 48});
    }
};

} // namespace

TEST(PremiumRowTableCellTest, ALinkNoApplicationOpensShowsItsFallback) {
    PremiumRowFixture f;
    f.row->setLink(premiumLink("tide-app:open/1", true));
    EXPECT_EQ(f.row->label()->text(), "Get Tide");
    EXPECT_EQ(f.row->subLabel()->text(), "Free for a month");
    EXPECT_FALSE(f.row->isDisabled());
    EXPECT_EQ(f.row->selectionStyle(), TableViewCellSelectionStyle::Blue);

    // The hook from the fixture still applies to this separately made row.
    auto other = PremiumRowTableCell::make();
    other->setLink(premiumLink("tide-app:open/2", false));
    EXPECT_TRUE(other->isDisabled()) << "no fallback address";
    EXPECT_EQ(other->selectionStyle(), TableViewCellSelectionStyle::None);
    EXPECT_EQ(*other->label()->textColor(), *Color::grayColor());
}

// A count costs the title 45 points: 320 - 110 = 210 with it, 320 - 65 = 255 without. The 28-point
// image is centred in the 48-point row, as (48 - 28) / 2 = 10.
TEST(PremiumRowTableCellTest, CountNarrowsTheTitleAndThePhoneImageSits28Square) {
    PremiumRowFixture f;
    f.row->setLink(premiumLink("https://tide.example/a", false, "12"));
    f.row->layoutIfNeeded();
    EXPECT_EQ(f.row->mainImageView()->frame(), (Rect{6, 10, 28, 28}));
    EXPECT_EQ(f.row->label()->frame().width(), 320 - 110);
    EXPECT_FALSE(f.row->numberLabel()->isHidden());
    EXPECT_EQ(f.row->numberLabel()->frame().x(), f.row->disclosureImageView()->frame().x() - 49);

    auto plain = PremiumRowTableCell::make();
    plain->setFrame({0, 0, 320, 48});
    plain->setLink(premiumLink("https://tide.example/b", false));
    plain->layoutIfNeeded();
    EXPECT_EQ(plain->label()->frame().width(), 320 - 65);
    EXPECT_TRUE(plain->numberLabel()->isHidden());
}

// The dimming has to be undone in full: the label goes to 0.5 while pending and back to 1
// afterwards, even though the link stays the same.
TEST(PremiumRowTableCellTest, PendingStateDimsAndSpins) {
    PremiumRowFixture f;
    f.row->setLink(premiumLink("https://tide.example/a", false));
    f.row->setIsInPendingState(true);
    EXPECT_TRUE(f.row->isInPendingState());
    EXPECT_FALSE(f.row->imageViewProgress()->isHidden());
    EXPECT_EQ(f.row->label()->alpha(), 0.5);
    f.row->setIsInPendingState(false);
    EXPECT_FALSE(f.row->isInPendingState());
    EXPECT_EQ(f.row->label()->alpha(), 1);
}
