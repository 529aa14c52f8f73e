/*
 * Checks number texts for several locales and the cache behind the formatter functions. These
 * return references, so the cache test compares addresses: equal for the same key on one thread,
 * different for another locale or another thread.
 */
#include "library/VQFoundation/NSNumberFormatter+VQF.h"

#include <gtest/gtest.h>

#include <thread>

TEST(NSNumberFormatterVQF, FormatsByStyleAndLocale) {
    EXPECT_EQ(vqf_decimalNumberFormatterWithLocale("en_US").stringFromNumber(1234567.5), "1,234,567.5");
    EXPECT_EQ(vqf_decimalNumberFormatterWithLocale("de_DE").stringFromNumber(1234.5), "1.234,5");
    EXPECT_EQ(vqf_currencyNumberFormatterWithLocale("en_US").stringFromNumber(3.5), "$3.50");
    // Whole numbers with no grouping separator.
    EXPECT_EQ(vqf_millSeparatedWholeNumberFormatterWithLocale("en_US").stringFromNumber(1234567), "1234567");
    // Parsing accepts the grouping commas of the locale but needs the whole text to be a number,
    // so "12abc" gives no value instead of 12.
    EXPECT_EQ(vqf_decimalNumberFormatterWithLocale("en_US").numberFromString("1,234.25"), 1234.25);
    EXPECT_FALSE(vqf_decimalNumberFormatterWithLocale("en_US").numberFromString("12abc"));
}

TEST(NSNumberFormatterVQF, CachesOneFormatterPerKeyAndThread) {
    EXPECT_EQ(keyForFormatter("kVQFNumberFormatterDecimal", "fr_FR"), "kVQFNumberFormatterDecimal_fr_FR");
    auto* first = &vqf_decimalNumberFormatterWithLocale("fr_FR");
    EXPECT_EQ(first, &vqf_decimalNumberFormatterWithLocale("fr_FR"));
    EXPECT_NE(first, &vqf_decimalNumberFormatterWithLocale("en_GB"));
    const platform::NumberFormatter* other = nullptr;
    std::thread([&] { other = &vqf_decimalNumberFormatterWithLocale("fr_FR"); }).join();
    EXPECT_NE(first, other);
}
