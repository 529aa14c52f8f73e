/*
 * Checks a builder that splits a URL into decoded parts, lets them be edited, and composes a URL
 * again. Reading decodes and writing encodes, so the text can change while its meaning stays.
 * Query values are kept as a list for each key. Composing yields nothing when the parts do not
 * make a valid URL.
 */
#include "library/VQFoundation/VQFURLBuilder.h"

#include <gtest/gtest.h>

TEST(VQFURLBuilder, TakesAURLApartAndWritesItBack) {
    // The query mixes its keys (a, b, a), but the values are grouped by key, so writing gives a=1,
    // a=2, b. The %26 decodes to "&" and must be encoded again, or it would split the value of
    // "b".
    VQFURLBuilder b(std::string("https://user:pw@example.com:8443/a%20b/c/?a=1&b=x%26y&a=2#top"));
    EXPECT_EQ(b.scheme(), "https");
    EXPECT_EQ(b.user(), "user");
    EXPECT_EQ(b.password(), "pw");
    EXPECT_EQ(b.host(), "example.com");
    EXPECT_EQ(b.port(), 8443);
    EXPECT_EQ(b.path(), "/a b/c/");
    EXPECT_EQ(b.fragment(), "top");
    EXPECT_TRUE(b.hasTrailingPathSeparator());
    EXPECT_TRUE(b.usesSchemeSeparators());
    EXPECT_EQ(b.queryValuesForKey(std::string("a")), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(b.queryValuesForKey(std::string("b")), (std::vector<std::string>{"x&y"}));
    // Parts are form-encoded when written, so the space comes back as "+".
    EXPECT_EQ(b.URL(), "https://user:pw@example.com:8443/a+b/c/?a=1&a=2&b=x%26y#top");
}

TEST(VQFURLBuilder, TrailingSeparatorAndSchemeSeparators) {
    struct Case {
        const char* url;
        bool trailing;
        bool separators;
    };
    const Case cases[] = {
        {"http://h/a/", true, true},     {"http://h/a", false, true},  {"http://h/a/?q=1", true, true},
        {"http://h/a?q=/", false, true}, {"mailto:x@h", false, false},
    };
    for (const auto& c : cases) {
        VQFURLBuilder b{std::string(c.url)};
        EXPECT_EQ(b.hasTrailingPathSeparator(), c.trailing) << c.url;
        EXPECT_EQ(b.usesSchemeSeparators(), c.separators) << c.url;
    }
}

TEST(VQFURLBuilder, ComposesOnlyWithSchemeAndHost) {
    VQFURLBuilder b;
    EXPECT_TRUE(b.usesSchemeSeparators());
    EXPECT_FALSE(b.URL());
    b.setScheme("http");
    EXPECT_FALSE(b.URL());
    b.setHost("example.com");
    EXPECT_EQ(b.URL(), "http://example.com");
    // Empty path components are dropped, so "//x y//z" is written as "/x+y/z".
    b.setPath("//x y//z");
    b.addQueryValue(std::string("v 1"), std::string("k"));
    // A missing value or a missing key adds nothing: only k=v+1 appears in the result.
    b.addQueryValue(std::nullopt, std::string("k"));
    b.addQueryValue(std::string("v"), std::nullopt);
    EXPECT_EQ(b.URL(), "http://example.com/x+y/z?k=v+1");
    b.setFragment("a b"); // written unencoded: no longer a URL
    EXPECT_FALSE(b.URL());
}

TEST(VQFURLBuilder, EditsQueryValues) {
    auto b = VQFURLBuilder::URLBuilderWithURL(std::string("http://h/?a=1&a=2&a=1&b=3"));
    // Removes every "1" under "a", not just the first, which leaves "2".
    b->removeQueryValue(std::string("1"), std::string("a"));
    EXPECT_EQ(b->queryValuesForKey(std::string("a")), (std::vector<std::string>{"2"}));
    b->removeQueryValuesForKey("b");
    EXPECT_FALSE(b->queryValuesForKey(std::string("b")));
    EXPECT_FALSE(b->queryValuesForKey(std::nullopt));
    EXPECT_EQ(b->URL(), "http://h/?a=2");

    b->setURL("http://other/?c=1"); // a new URL replaces the whole query
    EXPECT_EQ(b->queryValues().size(), 1u);
}

TEST(VQFURLBuilder, APortOutsideItsRangeMakesTheURLUnreadable) {
    // One number is far too large for an integer type, one is just past 65535, one is negative.
    // Each makes the whole URL unreadable, so the host is empty as well as the port.
    for (const char* url : {"var://host:80800000000000000000000000/x", "https://host:65536/", "https://host:-1/"}) {
        VQFURLBuilder b{std::string(url)};
        EXPECT_EQ(b.host(), "") << url;
        EXPECT_EQ(b.port(), std::nullopt) << url;
    }
    VQFURLBuilder edge{std::string("https://host:65535/")};
    EXPECT_EQ(edge.port(), 65535);
}
