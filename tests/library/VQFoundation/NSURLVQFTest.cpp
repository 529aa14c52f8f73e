/*
 * Checks which URLs count as valid or complete, how query parameters are replaced or added, and
 * how a dictionary becomes one line for a log. Completeness and validity are separate questions,
 * and the combined check needs both.
 */
#include "library/VQFoundation/NSDictionary+VQF.h"
#include "library/VQFoundation/NSURL+VQF.h"

#include <gtest/gtest.h>

TEST(NSURLVQF, ValidURLs) {
    struct Case {
        const char* url;
        bool valid;
    };
    // A host made of numbers must have exactly four parts from 0 to 255, while one letter, as in
    // "a1.2.3", makes it a name and lifts that rule. The "//" counts towards the length after the
    // scheme, so "abc" is too short and "abcd" long enough.
    const Case cases[] = {
        {"http://example.com/path", true},
        {"https://a.bc", true},
        {"http://192.168.0.1/x", true},
        {"http://a1.2.3/x", true}, // a name, not a number
        {"file:///tmp/a.txt", false},
        {"FILE://host/a", false},
        {"http://192.168.0.256/x", false},     // a part above 255
        {"http://192.168.0/x", false},         // three parts
        {"http://1..2.3/x", false},            // an empty part
        {"mailto:someone@example.com", false}, // no "//"
        {"http://abc", false},                 // five characters after the scheme
        {"http://abcd", true},
        {"http://bad host/", false}, // not a URL at all
        {"no-scheme", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidURL(c.url), c.valid) << c.url;
}

TEST(NSURLVQF, CompleteURLsWriteTheirPort) {
    EXPECT_TRUE(isCompleteURL("http://example.com:8080/api"));
    EXPECT_FALSE(isCompleteURL("http://example.com/api"));
    // A port alone is not enough; a path has to follow it.
    EXPECT_FALSE(isCompleteURL("http://example.com:8080"));
    EXPECT_TRUE(isValidAndCompleteURL("http://10.0.0.1:80/x"));
    EXPECT_FALSE(isValidAndCompleteURL("http://10.0.0:80/x"));
}

TEST(NSURLVQF, RewritingTheQuery) {
    const std::string url = "http://h/p?a=1&b=2&a=3#frag";
    EXPECT_EQ(URLByAppendingModifyingQueryParameters(url, {}), url);
    // Just the first "a" takes the new value and the later a=3 stays. The unknown key "c" goes to
    // the end of the query, before the fragment. Here a space becomes %20, not "+".
    EXPECT_EQ(URLByAppendingModifyingQueryParameters(url, {{"a", "x y"}, {"c", "&="}}),
              "http://h/p?a=x%20y&b=2&a=3&c=%26%3D#frag");
    EXPECT_EQ(URLByAppendingModifyingQueryParameters("http://h/p", {{"k", "v"}}), "http://h/p?k=v");
    // A parameter without "=" is kept as it stands.
    EXPECT_EQ(URLByAppendingModifyingQueryParameters("http://h/p?flag&b=%41", {{"b", "2"}}), "http://h/p?flag&b=2");
}

TEST(NSDictionaryVQF, LoggingStringKeepsStringsAndNumbers) {
    platform::Dictionary d{{"count", platform::Value(3)},
                           {"list", platform::Value(platform::Array{platform::Value(1)})},
                           {"name", platform::Value("a&b c")}};
    // The list is left out, and escaping keeps a value from being mistaken for a separator.
    EXPECT_EQ(loggingCompatibleString(d), "count:3,name:a%26b%20c");
    EXPECT_EQ(loggingCompatibleString({}), "");
}
