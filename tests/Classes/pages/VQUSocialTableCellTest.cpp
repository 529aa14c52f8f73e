/*
 * Tests the row for a social post: first the static height arithmetic, then the placing of its
 * parts and what a tap does. Heights follow from the number of text lines, limited to four, plus
 * fixed spacing. Posts are built from attribute dictionaries, and a hook records the links that
 * would be opened.
 */
#include "Classes/pages/VQUSocialTableCell.h"
#include "Classes/Model/PeravoSocial.h"
#include "Classes/pages/VQUInfoScreenHooks.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// An empty address is left out of the dictionary altogether, so such a post has no link to open.
std::shared_ptr<PeravoSocial> socialPost(const std::string& title, const std::string& text, const std::string& url = "") {
    Dictionary attributes{{"title", Value(title)}, {"text", Value(text)}, {"time", Value(std::string("1000"))}};
    if (!url.empty()) attributes["url"] = Value(url);
    return PeravoSocial::initWithAttributes(attributes);
}

} // namespace

TEST(VQUSocialTableCellTest, HeightsAreClippedToFourLines) {
    TestEnvironment env;
    // Line counts are kept between 1 and 4: 0 becomes 1, 3 stays, 9 becomes 4.
    for (const auto& [rows, clipped] : {std::pair<long, long>{0, 1}, {3, 3}, {9, 4}})
        EXPECT_EQ(VQUSocialTableCell::clippedUnbrokenTextRows(rows), clipped) << rows;
    const double line = VQUSocialTableCell::oneLineHeight();
    EXPECT_GT(line, 0);
    // Empty text or a negative width gives height 0, without the 24 points of spacing.
    EXPECT_EQ(VQUSocialTableCell::cellHeightForCellWidth(320, std::string()), 0);
    EXPECT_EQ(VQUSocialTableCell::cellHeightForCellWidth(-1, std::string("a")), 0);
    EXPECT_NEAR(VQUSocialTableCell::cellHeightForCellWidth(320, std::string("one line")), line + 24, 1);
    const std::string six = "one\ntwo\nthree\nfour\nfive\nsix";
    // Six lines are cut to four before the 24 points are added.
    EXPECT_NEAR(VQUSocialTableCell::cellHeightForCellWidth(320, six), 4 * line + 24, 0.5);
    // The key joins width and text, because the same text wraps differently at another width. The
    // width is written with six decimals.
    EXPECT_EQ(VQUSocialTableCell::heightCacheKeyForText("hi", 283), "283.000000|hi");
}

TEST(VQUSocialTableCellTest, LongNamesMoveToTheTopLineAndTapsOpenThroughTheLinkManager) {
    TestEnvironment env;
    std::vector<std::string> opened;
    VQUInfoScreenHooks hooks;
    // Records address and page name in one string, so a single comparison checks both.
    hooks.openLink = [&](const std::string& url, const std::optional<std::string>&, const std::string& page) {
        opened.push_back(url + " " + page);
    };
    VQUInfoScreenHooks::install(hooks);
    auto row = VQUSocialTableCell::initWithItemListHost({});
    row->setFrame({0, 0, 320, 80});
    row->setItem(socialPost("Ada", "Out now", "https://social.example/p/1"));
    row->layoutIfNeeded();
    EXPECT_EQ(row->nameLabel()->frame().x(), 45);
    // The row is 80 high, so the name ends 3 points above its bottom edge.
    EXPECT_EQ(row->nameLabel()->frame().maxY(), 77) << "along the bottom";
    EXPECT_EQ(row->textView()->frame().y(), 4);
    EXPECT_EQ(row->mainImageView()->frame(), (Rect{8, 4, 30, 30}));

    // Two hundred wide letters cannot fit beside the rest, so the name moves up and is cut off 10
    // points before the time.
    row->setItem(socialPost(std::string(200, 'N'), "Out now"));
    row->layoutIfNeeded();
    EXPECT_EQ(row->nameLabel()->frame().y(), 4);
    EXPECT_DOUBLE_EQ(row->nameLabel()->frame().maxX(), row->timeLabel()->frame().x() - 10);

    row->handleCellWasPressed(*row);
    EXPECT_TRUE(opened.empty()) << "no address, nothing to open";
    row->setItem(socialPost("Ada", "Out now", "https://social.example/p/1"));
    row->handleCellWasPressed(*row);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://social.example/p/1 social_post"}));
}
