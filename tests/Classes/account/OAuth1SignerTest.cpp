/*
 * Tests OAuth 1.0 request signing in two layers: the base string with its signature, from fixed
 * inputs, and the whole Authorization header, from a set of credentials. The first test passes the
 * base string it just obtained on to the signature call, so a wrong string shows up as its own
 * failed expectation. The second leaves nonce and time to the signer, then pins both to show that
 * the header is otherwise repeatable.
 */
#include "Classes/account/VQOAuth1Signer.h"

#include <gtest/gtest.h>

namespace {

TEST(OAuth1SignerTest, TheProtocolsOwnExampleSignsAlike) {
    // The photo request example of RFC 5849, section 1.2.
    const VQOAuth1Signer::Parameters parameters = {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                                   {"oauth_token", "nnpp935s01sl7vtp"},
                                                   {"oauth_signature_method", "HMAC-SHA1"},
                                                   {"oauth_timestamp", "137131202"},
                                                   {"oauth_nonce", "chapoH"}};
    // The method is lower case, the URL names its default port, and two parameters sit in the
    // query. The result must have GET, no :80, and file and size sorted in among the oauth_
    // parameters.
    const auto base = VQOAuth1Signer::signatureBaseString(
        "get", "http://photos.example.net:80/photos?file=vacation.jpg&size=original", parameters);
    ASSERT_TRUE(base);
    EXPECT_EQ(*base, "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03"
                     "%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202"
                     "%26oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal");
    EXPECT_EQ(VQOAuth1Signer::signature(*base, platform::Secret("kd24iq12o263ja94"), platform::Secret("pfsferu6ol9j7j98")),
              "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
}

TEST(OAuth1SignerTest, HeadersCarryFreshNoncesAndNoSecret) {
    const VQOAuth1Signer::Credentials credentials{"consumer", platform::Secret("consumer-secret"), "token",
                                                  platform::Secret("token-secret")};
    const auto first = VQOAuth1Signer::authorizationHeader("POST", "https://api.example.org/1.1/statuses/update.json",
                                                           {{"status", "Hello & good night"}}, credentials);
    const auto second = VQOAuth1Signer::authorizationHeader("POST", "https://api.example.org/1.1/statuses/update.json",
                                                            {{"status", "Hello & good night"}}, credentials);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second); // nonces differ
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(first->rfind("OAuth oauth_consumer_key=\"consumer\", oauth_nonce=\"", 0), 0u) << *first;
    EXPECT_NE(first->find("oauth_token=\"token\""), std::string::npos);
    // Both secrets contain this word and the other inputs do not, so one search covers the two.
    EXPECT_EQ(first->find("secret"), std::string::npos) << *first;
    EXPECT_FALSE(VQOAuth1Signer::authorizationHeader("GET", "ftp://example.org/", {}, credentials));

    // A given nonce and time sign the same way every time.
    const auto fixed = [&] {
        // The last two arguments pin nonce and time; the extra parameter must appear in the header
        // too.
        return VQOAuth1Signer::authorizationHeader("GET", "https://api.example.org/x?b=2&a=1", {}, credentials,
                                                   {{"oauth_verifier", "1234"}}, "n", 1);
    };
    EXPECT_EQ(fixed(), fixed());
    EXPECT_NE(fixed()->find("oauth_verifier=\"1234\""), std::string::npos);
}

} // namespace
