/*
 * Runs the log redaction over plain texts and over nested values, comparing each result with the
 * full expected text. Every text in the table goes through both the call that returns a redacted
 * copy and the one that changes its argument, so the two forms have to agree.
 */
#include "Classes/analytics/VQDLogRedaction.h"

#include <gtest/gtest.h>

TEST(VQDLogRedactionTest, SecretsInURLsAreRedacted) {
    struct Case {
        const char* in;
        const char* out;
    };
    // User information in front of the host is cut out whole, while a secret query parameter keeps
    // its name and loses only its value, even an empty one. Names match in any letter case.
    const Case cases[] = {
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"https://user:pw@example.com/a", "https://example.com/a"},
        {"https://user@example.com", "https://example.com"},
        {"https://example.com/a?code=123&state=s", "https://example.com/a?code=redacted&state=s"},
        {"https://x.org/?TOKEN=t#frag", "https://x.org/?TOKEN=redacted#frag"},
        {"https://x.org/?a=1&access_token=t&refresh_token=r", "https://x.org/?a=1&access_token=redacted&refresh_token=redacted"},
        {"https://x.org/?oauth_token=a&oauth_verifier=b", "https://x.org/?oauth_token=redacted&oauth_verifier=redacted"},
        {"https://x.org/?Password=p&secret=s&Client_Secret=c",
         "https://x.org/?Password=redacted&secret=redacted&Client_Secret=redacted"},
        {"https://x.org/?codec=speex&mytoken=1", "https://x.org/?codec=speex&mytoken=1"}, // only whole names
        {"https://x.org/?code=", "https://x.org/?code=redacted"},
        {"see https://a:b@x.org/?token=1 and ftp://c@y.org", "see https://x.org/?token=redacted and ftp://y.org"},
        {"user@example.com", "user@example.com"},     // not a URL
        {"https://x.org/p@th", "https://x.org/p@th"}, // an @ in the path is no user information
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VQDLogRedaction::redactedText(c.in), c.out) << c.in;
        std::string inPlace = c.in;
        VQDLogRedaction::redact(inPlace);
        EXPECT_EQ(inPlace, c.out) << c.in;
    }
}

TEST(VQDLogRedactionTest, ContainersAreRedactedEntryByEntry) {
    // The address sits in an array inside a dictionary, so the walk has to recurse; the number 5
    // must come through unchanged.
    platform::Value nested = platform::Dictionary{{"list", platform::Array{"https://x.org/?token=1", 5}}};
    platform::Value expected = platform::Dictionary{{"list", platform::Array{"https://x.org/?token=redacted", 5}}};
    EXPECT_EQ(VQDLogRedaction::redactedValue(nested), expected);
    VQDLogRedaction::redact(nested);
    EXPECT_EQ(nested, expected);
}
