/*
 * Tests compiling, matching and replacing with regular expressions, and how failures are reported.
 * Compiling and matching each return a result that is either a value or an error with a code, so a
 * bad pattern fails at compile time and a breached limit only when matching.
 */
#include "platform/foundation/RegularExpression.h"

#include <gtest/gtest.h>

using platform::RegularExpression;

TEST(RegularExpressionTest, FindsAndReplacesWithCaseFolding) {
    RegularExpression::Options folded;
    folded.caseInsensitive = true;
    auto word = RegularExpression::compile(R"(\bpage\b)", folded);
    ASSERT_TRUE(word.ok());
    auto found = word->matches("page PAGE pages Page_x pAgE");
    ASSERT_TRUE(found.ok());
    // "pages" and "Page_x" do not count: a letter or an underscore after "page" is no word
    // boundary.
    ASSERT_EQ(found->size(), 3u);
    EXPECT_EQ((*found)[1].location, 5u);
    EXPECT_EQ((*found)[2].location, 23u);
    EXPECT_EQ(*word->replacingMatches("a page, a Page", "x"), "a x, a x");
    // Finding no match is a successful result that holds nothing, not an error.
    EXPECT_FALSE(*RegularExpression::compile("page")->firstMatch("PAGE"));
    // Empty matches advance, also over multi-byte characters.
    EXPECT_EQ(RegularExpression::compile("x*")->matches("aé")->size(), 3u);
    EXPECT_EQ(*RegularExpression::compile("é")->replacingMatches("éaé", "e"), "eae");
}

TEST(RegularExpressionTest, BadPatternsAndBreachedLimitsFail) {
    auto bad = RegularExpression::compile("(unclosed");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().code, RegularExpression::kCompileError);

    RegularExpression::Options tight;
    tight.matchLimit = 1000;
    auto catastrophic = RegularExpression::compile(R"(<!--(\s|.)*?-->)", tight);
    ASSERT_TRUE(catastrophic.ok());
    // A space fits both \s and the dot, so each one doubles the paths to try, and the text ends in
    // "->" so none succeeds.
    auto result = catastrophic->firstMatch("<!--" + std::string(5000, ' ') + "->");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, RegularExpression::kLimitError);
    // The same text under the class form is matched within the same limit.
    auto linear = RegularExpression::compile(R"(<!--[\s\S]*?-->)", tight);
    // The class offers one way to take each character, so 500 spaces and a proper ending stay
    // under the limit of 1000.
    ASSERT_TRUE(linear->firstMatch("<!--" + std::string(500, ' ') + "-->").ok());
}
