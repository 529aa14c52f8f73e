/*
 * Pins down the text rules for comparing catalogue names with song names: edit distance, splitting
 * into words and whole-word search. The splitter's words feed the subset check, so a change in
 * splitting also changes which names match.
 */
#include "Classes/Model/NSString+Levenshtein.h"
#include "Classes/Model/NSString+Mediaitems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NameMatchingTest, LevenshteinCountsSwapsAndIgnoresCaseAndEdges) {
    struct Case {
        const char* a;
        const char* b;
        float distance;
    };
    // A swap of neighbours costs 1, not 2, as "ab" to "ba" shows. Case folding also covers
    // accented letters, and surrounding white space is dropped first.
    for (const auto& c : {Case{"abcd", "acbd", 1}, Case{"Hello", "hello", 0}, Case{"  Hello\n", "hello", 0}, Case{"", "abc", 3},
                          Case{"kitten", "sitting", 3}, Case{"ÉTÉ", "été", 0}, Case{"ab", "ba", 1}}) {
        EXPECT_EQ(levenshteinDistanceFromString(c.a, c.b), c.distance) << c.a << " / " << c.b;
    }
    // Accuracy is 1 minus distance over length: one swap in four characters gives 1 - 1/4 = 0.75.
    EXPECT_FLOAT_EQ(levenshteinAccuracyToString(std::string("abcd"), "acbd"), 0.75f);
    EXPECT_EQ(levenshteinAccuracyToString(std::nullopt, "abc"), 0.0f);
    EXPECT_EQ(levenshteinAccuracyToString(std::string(""), "Song"), 0.0f);
    // Two empty names would mean 0 divided by 0; the result is defined as 0, so missing names
    // never look like a match.
    EXPECT_EQ(levenshteinAccuracyToString(std::string(""), ""), 0.0f);
    // Thresholds of album matching: 9 of 20 gives 0.55, 5 of 11 gives about 0.545.
    EXPECT_GE(static_cast<double>(levenshteinAccuracyToString(std::string("aaaaaaaaaaaaaaaaaaaa"), "aaaaaaaaaaabbbbbbbbb")),
              0.55);
    EXPECT_LT(static_cast<double>(levenshteinAccuracyToString(std::string("aaaaaaaaaaa"), "aaaaaabbbbb")), 0.55);
}

TEST(NameMatchingTest, LevenshteinCapsItsTable) {
    // Two huge names would need a table of their product; the cap keeps it small.
    const std::string a(200000, 'a');
    const std::string b(200000, 'b');
    // Uncut, the table would have 40 billion cells. No character agrees, so the distance equals
    // the length that is compared, which is the cap.
    EXPECT_EQ(levenshteinDistanceFromString(a, b), static_cast<float>(kLevenshteinMaxLength));
}

TEST(NameMatchingTest, NamesBecomeWords) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* name;
        bool cut;
        Words words;
    };
    // With cut set, parentheticals, joining words and a leading "The" or "A" go; lower-case "the"
    // stays. The apostrophe in "N'" leaves an empty word behind.
    for (const auto& c :
         {Case{"The Lanterns", true, {"Lanterns"}}, Case{"Rivers & Hills", true, {"Rivers", "Hills"}},
          Case{"Night Song (feat. Mira)", true, {"Night", "Song"}},
          Case{"Night Song (feat. Mira)", false, {"Night", "Song", "feat.", "Mira"}}, Case{"A Band/Duo", true, {"Band", "Duo"}},
          Case{"Salt and Pepper", true, {"Salt", "Pepper"}}, Case{"Rock N' Roll Band", true, {"Rock", "N", "", "Roll", "Band"}},
          Case{"the end", true, {"the", "end"}}}) {
        EXPECT_EQ(removeExtraWordsAndRemoveParantheticals(c.name, c.cut), c.words) << c.name;
    }
}

TEST(NameMatchingTest, WordsMustStandAlone) {
    struct Case {
        const char* word;
        const char* haystack;
        bool found;
    };
    for (const auto& c : {Case{"Lanterns", "Lanterns", true}, Case{"Art", "Artist", false}, Case{"Art", "Artist Art", false},
                          Case{"rivers", "Hills and Rivers", true}, Case{"cafe", "Le Café!", true}, Case{"", "Anything", false},
                          Case{"Mira", " (feat. Mira)", true}}) {
        EXPECT_EQ(isSubsetOfString(c.word, c.haystack), c.found) << c.word << " in " << c.haystack;
    }
    // Word order does not matter, but each word must be found. An empty list therefore passes,
    // while the empty word from "N'" makes its whole list fail.
    EXPECT_TRUE(isSubsetOfStrings("Hills and Rivers", removeExtraWordsAndRemoveParantheticals("Rivers & Hills", true)));
    EXPECT_TRUE(isSubsetOfStrings("anything", {}));
    EXPECT_FALSE(isSubsetOfStrings("Rock N Roll Band", removeExtraWordsAndRemoveParantheticals("Rock N' Roll Band", true)));
    // The title is replaced by one space, which joins the space already before the parenthesis.
    EXPECT_EQ(stringByRemovingTitle("Night Song (feat. Mira)", "Night Song"), "  (feat. Mira)");
}

} // namespace
