/*
 * Checks the conversion from UTF-8 to UTF-16 units and back, by the number of units and by the
 * text that returns, including input that is not valid UTF-8.
 */
#include "platform/foundation/UTF16Units.h"

#include <gtest/gtest.h>

TEST(UTF16Units, CountsAndRoundTrips) {
    // Valid text returns unchanged, while each undecodable byte in these cases becomes one
    // replacement character. The bytes E2 82 before an "a" thus give two replacements and the
    // letter, three units, and return as EF BF BD twice and the "a".
    struct Case {
        const char* name;
        std::string utf8;
        std::size_t units;
        std::string back;
    } cases[] = {
        {"ASCII", "abc", 3, "abc"},
        {"two-byte and three-byte characters are one unit", "\xC3\xA9\xE2\x82\xAC", 2, "\xC3\xA9\xE2\x82\xAC"},
        {"a character past the basic plane is two units", "\xF0\x9F\x8E\xB5x", 3, "\xF0\x9F\x8E\xB5x"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         3,
         "a\xEF\xBF\xBD"
         "b"},
        {"a lead byte without its continuation",
         "\xE2\x82"
         "a",
         3,
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "a"},
        {"a cut at the end", "a\xF0\x9F", 3, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        auto units = platform::utf16FromUTF8(c.utf8);
        EXPECT_EQ(units.size(), c.units) << c.name;
        EXPECT_EQ(platform::utf8FromUTF16(units), c.back) << c.name;
    }
    // Half of a pair, as a cut between its units leaves it, writes as the replacement character.
    auto pair = platform::utf16FromUTF8("\xF0\x9F\x8E\xB5");
    EXPECT_EQ(platform::utf8FromUTF16(pair.substr(0, 1)), "\xEF\xBF\xBD");
}
