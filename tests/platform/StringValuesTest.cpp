/*
 * Checks the rules that turn text into a truth value and into a 32-bit integer, with one table of
 * cases for each.
 */
#include "platform/foundation/StringValues.h"

#include <gtest/gtest.h>

#include <utility>

TEST(StringValuesTest, TruthAndIntegerRules) {
    // Signs and leading zeros are passed over: "+0009" is true through its 9, while "0.5" stops at
    // the point and is false.
    const std::pair<const char*, bool> truths[] = {
        {"Y", true},     {"yes", true},    {"T", true},   {"true", true}, {"1", true},  {" 7", true},
        {"+0009", true}, {"-y", true},     {"00t", true}, {"no", false},  {"0", false}, {"", false},
        {"  ", false},   {"false", false}, {"x1", false}, {"0.5", false},
    };
    for (auto [text, value] : truths) EXPECT_EQ(platform::stringBoolValue(text), value) << '"' << text << '"';

    // Digits are read up to the first other character, so "3.9" gives 3, and values out of range
    // are clamped to the limits of the type.
    const std::pair<const char*, std::int32_t> integers[] = {
        {"42", 42},
        {"  -17x", -17},
        {"+8", 8},
        {"3.9", 3},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"\n\t12", 12},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (auto [text, value] : integers) EXPECT_EQ(platform::stringIntValue(text), value) << '"' << text << '"';
}
