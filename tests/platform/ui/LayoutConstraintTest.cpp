/*
 * Checks constraint layout by final frames: visual format strings and single constraints become
 * lists, the lists are stored on a host view, and one layout pass then writes the subviews'
 * frames. Format names resolve through a map of views and, for named numbers, a map of metrics.
 * Lists added in separate calls add up, so an item's horizontal and vertical rules can come from
 * different strings. Frames are read only after layoutWithConstraints has run.
 */
#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

using platform::LayoutConstraint;

TEST(LayoutConstraintTest, AChainBetweenTheEdgesGivesTheUnsizedItemTheRest) {
    auto host = std::make_shared<platform::View>(platform::Rect{0, 0, 300, 40});
    auto left = std::make_shared<platform::View>(platform::Rect{0, 0, 30, 10});
    auto middle = std::make_shared<platform::Slider>();
    auto right = std::make_shared<platform::View>(platform::Rect{0, 0, 30, 10});
    for (auto& v : std::vector<platform::ViewPtr>{left, middle, right}) host->addSubview(v);
    // The map keys are the names used in the format, so [b] is the slider, the one item there
    // without a width.
    const LayoutConstraint::Views views{{"a", left}, {"b", middle}, {"c", right}};
    auto horizontal =
        LayoutConstraint::constraintsWithVisualFormat("|-6-[a(==30)]-gap-[b]-6-[c(==w)]-6-|", views, {{"gap", 10}, {"w", 40}});
    // Four spacings (6, gap, 6, 6) and two widths (a, c) make six; b adds none.
    ASSERT_EQ(horizontal.size(), 6u);
    LayoutConstraint::List vertical{LayoutConstraint::constraintWithItem(middle, LayoutConstraint::Attribute::CenterY, host,
                                                                         LayoutConstraint::Attribute::CenterY, 1, 0)};
    platform::addConstraints(*host, horizontal);
    platform::addConstraints(*host, vertical);
    platform::layoutWithConstraints(*host);
    // From the left, 6 + 30 + 10 puts b at 46; from the right, 300 - 6 - 40 puts c at 254, and 6
    // before it ends b at 248, leaving 202. The slider's height is 31, so centring gives (40 - 31)
    // / 2 = 4.5.
    EXPECT_EQ(left->frame(), (platform::Rect{6, 0, 30, 10}));
    EXPECT_EQ(right->frame(), (platform::Rect{254, 0, 40, 10}));
    EXPECT_EQ(middle->frame(), (platform::Rect{46, 4.5, 202, 31}));

    platform::removeConstraints(*host, horizontal);
    EXPECT_EQ(platform::constraints(*host), vertical);
}

TEST(LayoutConstraintTest, VerticalFormatsPinToEitherEdgeAndUnreadableFormatsGiveNothing) {
    auto host = std::make_shared<platform::View>(platform::Rect{0, 0, 200, 60});
    auto top = std::make_shared<platform::Slider>();
    auto bottom = std::make_shared<platform::Label>();
    bottom->setText("0:00");
    host->addSubview(top);
    host->addSubview(bottom);
    const LayoutConstraint::Views views{{"top", top}, {"bottom", bottom}};
    platform::addConstraints(*host, LayoutConstraint::constraintsWithVisualFormat("V:|[top]", views));
    platform::addConstraints(*host, LayoutConstraint::constraintsWithVisualFormat("V:[bottom]|", views));
    platform::addConstraints(*host, LayoutConstraint::constraintsWithVisualFormat("|[top]|", views));
    platform::addConstraints(*host, LayoutConstraint::constraintsWithVisualFormat("[bottom]-6-|", views));
    platform::layoutWithConstraints(*host);
    EXPECT_EQ(top->frame(), (platform::Rect{0, 0, 200, 31}));
    // The expected size is asked of the label itself, so the check doesn't depend on font metrics.
    // The right edge sits at 200 - 6 = 194.
    const auto size = bottom->sizeThatFits({100000, 100000});
    EXPECT_EQ(bottom->frame(), (platform::Rect{194 - size.width, 60 - size.height, size.width, size.height}));

    // An unknown view, a spacing name with no metric and an unclosed bracket each void the whole
    // format, even where its start is readable.
    for (const char* bad : {"|-6-[missing]", "|-x-[top]", "[top", ""})
        EXPECT_TRUE(LayoutConstraint::constraintsWithVisualFormat(bad, views).empty()) << bad;
}

TEST(LayoutConstraintTest, AnItemCentredAcrossPlacesAChainWithoutEdgesAroundIt) {
    auto host = std::make_shared<platform::View>(platform::Rect{0, 0, 400, 100});
    auto before = std::make_shared<platform::View>();
    auto centre = std::make_shared<platform::View>();
    auto after = std::make_shared<platform::View>();
    for (auto& v : std::vector<platform::ViewPtr>{before, centre, after}) host->addSubview(v);
    auto list = LayoutConstraint::constraintsWithVisualFormat("[a(==40)]-10-[b(==40)]-10-[c(==40)]",
                                                              {{"a", before}, {"b", centre}, {"c", after}});
    list.push_back(LayoutConstraint::constraintWithItem(centre, LayoutConstraint::Attribute::CenterX, host,
                                                        LayoutConstraint::Attribute::CenterX, 1, 0));
    platform::addConstraints(*host, list);
    platform::layoutWithConstraints(*host);
    // The centre item spans 200 ± 20, so it starts at 180; its neighbours follow outwards at 180 -
    // 10 - 40 = 130 and 180 + 40 + 10 = 230.
    EXPECT_EQ(centre->frame().x(), 180);
    EXPECT_EQ(before->frame().x(), 130);
    EXPECT_EQ(after->frame().x(), 230);
}

TEST(LayoutConstraintTest, AnItemHeldByBothEdgesStretchesUnlessGivenASize) {
    auto host = std::make_shared<platform::View>(platform::Rect{0, 0, 200, 51});
    auto box = std::make_shared<platform::View>(platform::Rect{0, 0, 10, 10});
    auto held = platform::Button::buttonWithType(platform::ButtonType::Custom);
    auto sized = platform::Button::buttonWithType(platform::ButtonType::Custom);
    auto label = std::make_shared<platform::Label>();
    label->setText("Online");
    for (const platform::ViewPtr& v : std::vector<platform::ViewPtr>{box, held, sized, label}) host->addSubview(v);
    const LayoutConstraint::Views views{{"box", box}, {"held", held}, {"sized", sized}, {"label", label}};
    for (const char* format :
         {"V:|-0-[held]-0-|", "V:|[sized(==20)]|", "V:|[label]|", "|-12-[box]-12-[held(==w)]-1-[sized(==w)]|"})
        platform::addConstraints(*host, LayoutConstraint::constraintsWithVisualFormat(format, views, {{"w", 44}}));
    platform::addConstraints(*host, LayoutConstraint::constraintsWithVisualFormat("V:|-4-[box]", views));
    platform::layoutWithConstraints(*host);
    // Fixed parts take 12 + 12 + 44 + 1 + 44 = 113 of 200, so the box gets 87 and held starts at
    // 12 + 87 + 12 = 111.
    EXPECT_EQ(held->frame(), (platform::Rect{111, 0, 44, 51}));
    // With both edges and a height given, the top edge and the height of 20 win over the bottom
    // edge.
    EXPECT_EQ(sized->frame(), (platform::Rect{156, 0, 44, 20}));
    EXPECT_EQ(label->frame().height(), 51);
    // Held only at the top, the box keeps its height; the chain gives it the width left.
    EXPECT_EQ(box->frame(), (platform::Rect{12, 4, 87, 10}));
}
