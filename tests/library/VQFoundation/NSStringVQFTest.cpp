/*
 * Checks the string helpers by fixed input and output pairs: URL, XML and JSON escaping, trimming,
 * number and phone texts, tidying, identifiers, durations and addresses. Several helpers look
 * alike but differ in detail, such as which characters they escape or whether "+" means a space,
 * and the pairs pin those differences down. Just the sync ID test needs the environment, to stop
 * the clock; the others depend on their arguments alone.
 */
#include "library/VQFoundation/NSString+VQF.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using platform::Value;

TEST(NSStringVQF, FormEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(stringByURLEncoding("a b~c/d\u00e9"), "a+b~c%2Fd%C3%A9");
    EXPECT_EQ(stringByURLEncoding("-._AZaz09!*'()&=+?%"), "-._AZaz09%21%2A%27%28%29%26%3D%2B%3F%25");
    EXPECT_EQ(stringByURLEncoding(std::string_view("ab\0cd", 5)), "ab"); // ends at the first zero byte
}

TEST(NSStringVQF, LegacyAndFullURLEscaping) {
    // Characters that give a URL its structure stay as they are, a space becomes %20 rather than
    // "+", and "%" itself is escaped. urlFullEncode below also escapes "&" and "?".
    EXPECT_EQ(urlEncode("a b&c?d=\"e\"/#\u00e9%"), "a%20b&c?d=%22e%22/#%C3%A9%25");
    // "&", "?" and '"' at every position, the last one included.
    EXPECT_EQ(urlFullEncode("&a?b\"c&"), "%26a%3Fb%22c%26");
    EXPECT_EQ(urlFullEncode("x?"), "x%3F");
    EXPECT_EQ(urlFullEncode(""), "");
}

TEST(NSStringVQF, DecodingRejectsBrokenEscapes) {
    EXPECT_EQ(stringByURLDecoding("a+b%20c%C3%A9"), "a b c\u00e9");
    // This variant leaves "+" alone and decodes just the percent escapes, unlike the one above,
    // which reads "+" as a space.
    EXPECT_EQ(stringByURLDecoding_vqf("a+b%2B"), "a+b+");
    EXPECT_EQ(vqf_stringByRemovingPercentEncoding("100%25"), "100%");
    // "%C3" is a well-formed escape, but its byte opens a two-byte UTF-8 sequence that never ends.
    for (const char* bad : {"%", "%4", "%zz", "ab%", "%C3"}) { // malformed or not UTF-8
        SCOPED_TRACE(bad);
        EXPECT_FALSE(stringByURLDecoding(bad));
        EXPECT_FALSE(vqf_stringByRemovingPercentEncoding(bad));
    }
    EXPECT_EQ(vqf_stringByEncodingForMailTo("a&b&c"), "a+b+c");
}

TEST(NSStringVQF, XMLAndJSONEscaping) {
    EXPECT_EQ(escapedXML("<a href=\"x\">Tom & Jerry's</a>"), "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;");
    EXPECT_EQ(unescapedXML("&lt;&#060;&gt;&#062;&quot;&#034;&apos;&#039;&amp;&#038;"), "<<>>\"\"''&&");
    EXPECT_EQ(unescapedXML(escapedXML("a<b>&\"'")), "a<b>&\"'");
    // Replacing "&amp;" first and "&lt;" afterwards would turn this into "<", so the result of one
    // replacement must not be decoded again.
    EXPECT_EQ(unescapedXML("&amp;lt;"), "&lt;"); // one level removed
    EXPECT_EQ(escapedJSON("say \"\\hi\""), "say \\\"\\\\hi\\\"");
    EXPECT_EQ(MD5_vqf(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5_vqf("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(NSStringVQF, AppendingQueryParameters) {
    platform::Dictionary one{{"q", Value("a b")}};
    // The "?" is added when the address lacks one and not doubled when it ends with one.
    EXPECT_EQ(stringByAppendingURLQueryParameters_vqf("http://h/api?", one), "http://h/api?q=a+b");
    EXPECT_EQ(stringByAppendingURLQueryParameters_vqf("http://h/api", one), "http://h/api?q=a+b");
    platform::Dictionary several{{"a", Value(1)}, {"n", Value()}, {"z&", Value("=")}};
    // A null value leaves its key out. With nothing else to add, as in the next case, not even the
    // "?" is written.
    EXPECT_EQ(stringByAppendingURLQueryParameters_vqf("http://h/", several), "http://h/?a=1&z%26=%3D");
    EXPECT_EQ(stringByAppendingURLQueryParameters_vqf("x", {{"n", Value()}}), "x");
}

TEST(NSStringVQF, TrimmingAndNumbers) {
    EXPECT_EQ(vqf_stringByTrimmingWhitespaceOrNilIfEmpty(" \t\n a b \u00a0\r\n"), "a b");
    EXPECT_FALSE(vqf_stringByTrimmingWhitespaceOrNilIfEmpty(" \n\u2028 "));
    // Vertical tab and form feed are line breaks, the ideographic space a space; other controls
    // and the zero-width space are text.
    EXPECT_EQ(vqf_stringByTrimmingWhitespaceOrNilIfEmpty("\v\f\u3000\037a\u200b\u3000\u0085"), "\037a\u200b");
    EXPECT_FALSE(nonemptyStringOrNil(""));
    EXPECT_EQ(nonemptyStringOrNil("x"), "x");
    EXPECT_EQ(unsignedLongLongValue("18446744073709551615"), 18446744073709551615ull);
    // The prefix chooses the base: 0x1F is 16 + 15 = 31, and the leading zero makes 017 octal, 8 +
    // 7 = 15.
    EXPECT_EQ(unsignedLongLongValue("0x1F"), 31u);
    EXPECT_EQ(unsignedLongLongValue("017"), 15u);
    EXPECT_EQ(unsignedLongLongValue("abc"), 0u);
}

TEST(NSStringVQF, PhoneNumbers) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Eleven digits are formatted when they begin with 1, as the country code; ten and seven
    // digits have their own forms. Other input, such as eleven digits beginning with 2, comes back
    // unchanged.
    const Case cases[] = {
        {"14155551234", "+1 (415) 555-1234"},
        {"4155551234", "(415) 555-1234"},
        {"5551234", "555-1234"},
        {"24155551234", "24155551234"},
        {"123", "123"},
    };
    for (const auto& c : cases) EXPECT_EQ(localizedPhoneNumberRepresentation(c.in), c.out) << c.in;
}

TEST(NSStringVQF, SubstitutionsAndTidying) {
    // A run of other characters becomes one "_", so " -- " gives a single one, and the "!" at the
    // end gives none. "+" and accented letters stay.
    EXPECT_EQ(stringBySubstitutingCharactersNotAlphaNumericPlusWithString("AC/DC -- B+W  \u00c9t\u00e9!", "_"),
              "AC_DC_B+W_\u00c9t\u00e9");
    EXPECT_EQ(stringBySubstitutingCharactersNotAlphaNumericPlusWithString("a b", std::nullopt), "ab");
    EXPECT_EQ(stringBySubstitutingStringsFromDictionary("a-b-c", {{"-", "+"}, {"a", "A"}}), "A+b+c");
    // Runs of white space shrink to one space, three or four dots become one ellipsis, and both "
    // - " and "--" become a dash without spaces.
    EXPECT_EQ(stringByRemovingUnnecessaryCharacters("   Hello   world...\nyes - no ( x ) a--b...."),
              "Hello world\u2026 yes\u2014no (x) a\u2014b\u2026");
    // The same as removing the regular expression's matches until none is left.
    auto byRegex = [](std::string s) {
        // The pattern needs at least one character between the brackets, so "<>" stays. In
        // "<<i>x>>y" the match starts at the first "<" and takes "<<i>", which leaves "x>>y".
        std::regex tag("<[^>]+>");
        while (std::regex_search(s, tag)) s = std::regex_replace(s, tag, "");
        return s;
    };
    for (const char* html : {"<p>Hi <b>there</b></p>", "<<i>x>>y", "a <> b < c", "<a <> b>", "x<<>a>", "<", ">"})
        EXPECT_EQ(stringByStrippingHTML(html), byRegex(html)) << html;
    EXPECT_EQ(stringByStrippingHTML("<p>Hi <b>there</b></p>"), "Hi there");
}

TEST(NSStringVQF, UUIDs) {
    // The fixed 4 is the version of a random UUID, and the digit 8, 9, A or B carries its variant
    // bits.
    std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    auto a = stringWithUUID_vqf();
    EXPECT_TRUE(std::regex_match(a, uuid)) << a;
    EXPECT_NE(a, stringWithUUID_vqf());
    auto shortId = stringWithShortUUID_vqf();
    EXPECT_TRUE(std::regex_match(shortId, std::regex("[0-9A-F]{12}"))) << shortId;
}

TEST(NSStringVQF, SyncIDIsTimeAndFourRandomDigits) {
    platform::TestEnvironment env;
    env.clock().setNow(platform::Date(12.5));
    std::set<std::string> tails;
    for (int i = 0; i < 50; ++i) {
        auto id = stringWithSyncID_vqf();
        ASSERT_EQ(id.size(), 21u);
        // Ten digits padded with zeros, a point and six decimals make 17 characters; the four
        // random digits bring the ID to 21. The fixed width lets IDs sort by time as text.
        EXPECT_EQ(id.substr(0, 17), "0000000012.500000");
        EXPECT_TRUE(std::regex_match(id.substr(17), std::regex("[0-9]{4}")));
        tails.insert(id.substr(17));
    }
    // Under a stopped clock every ID still differs: equal IDs would merge two records.
    for (int i = 50; i < 10000; ++i) tails.insert(stringWithSyncID_vqf().substr(17));
    EXPECT_EQ(tails.size(), 10000u);
    EXPECT_EQ(stringWithSyncID_vqf(platform::Date(999999999.25)).substr(0, 17), "0999999999.250000");
    EXPECT_EQ(stringWithSyncID_vqf(platform::Date(760000000.0)).size(), 21u);
}

TEST(NSStringVQF, DurationTexts) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut towards zero, so 59.99 stays 0:59. The sign is written apart from the
    // numbers, or -5.5 would lose it with its 0 minutes. Hours do not turn into days: 90061 = 25 *
    // 3600 + 60 + 1.
    const Case cases[] = {
        {5.9, "0:05"},     {0, "0:00"},       {59.99, "0:59"},     {60, "1:00"},    {65, "1:05"},        {3599, "59:59"},
        {3600, "1:00:00"}, {3665, "1:01:05"}, {-3665, "-1:01:05"}, {-5.5, "-0:05"}, {90061, "25:01:01"},
    };
    for (const auto& c : cases) EXPECT_EQ(stringWithTimeInterval(c.seconds), c.text) << c.seconds;
}

TEST(NSStringVQF, AddressTexts) {
    // An IPv4 address inside 16 bytes: ten zero bytes, two of 0xFF, then the four parts. The
    // compatible form below has zeros in place of the 0xFF bytes and gives the same text.
    platform::Data mapped(16, 0);
    mapped[10] = mapped[11] = 0xFF;
    mapped[12] = 192, mapped[13] = 168, mapped[14] = 1, mapped[15] = 20;
    EXPECT_EQ(stringWithAddressData(mapped), "192.168.1.20");
    platform::Data compatible(mapped);
    compatible[10] = compatible[11] = 0;
    EXPECT_EQ(stringWithAddressData(compatible), "192.168.1.20");
    platform::Data v6(16, 0);
    v6[0] = 0x20, v6[1] = 0x01, v6[2] = 0x0d, v6[3] = 0xb8, v6[15] = 1;
    EXPECT_EQ(stringWithAddressData(v6), "2001:db8::1");
    // Four bytes are not a 16-byte address, so the fixed text is returned.
    EXPECT_EQ(stringWithAddressData(platform::Data(4, 1)), "IPv6 address not displayable");
}

TEST(NSStringVQF, EmptinessAndParameterStrings) {
    EXPECT_TRUE(isEmptyOrNil(std::nullopt));
    EXPECT_TRUE(isEmptyOrNil(std::string()));
    EXPECT_FALSE(isEmptyOrNil(std::string(" ")));
    // The later "a" wins, pieces without exactly one "=" are dropped, and values are not decoded.
    auto params = vqf_queryStringParametersFromParameterString("a=1&b=2=3&c&a=4&d=%20");
    EXPECT_EQ(params, (std::map<std::string, std::string>{{"a", "4"}, {"d", "%20"}}));
}
