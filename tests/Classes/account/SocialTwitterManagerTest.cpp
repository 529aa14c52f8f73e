/*
 * Exercises the Twitter link end to end over loopback HTTP: taking a token pair, checking it,
 * posting, signing in by PIN or device account, migrating old storage and unlinking. The fixture
 * points the API base URL in the user defaults at its own small server, whose canned answers
 * decide each outcome, and run() turns a completion into a value that tests compare. The signature
 * helper recomputes OAuth signatures from the captured requests. Later tests point the same base
 * URL at the fixture's local service instead, which keeps posts and checks signatures itself. The
 * manager, defaults, credential store and cookie jar are shared objects, so the order of steps
 * within a test matters.
 */
#include "Classes/account/VQOAuth1Signer.h"
#include "Classes/account/VQSocialTwitterManager.h"
#include "Classes/account/VQUserConnectedServiceRecord.h"
#include "Classes/net/VQServerHosts.h"

#include "AccountServiceFixture.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/DeviceAccountStore.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"
#include "support/SocialFakes.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

using Manager = VQSocialTwitterManager;
using testsupport::socialError;

constexpr const char* kTwitterConsumerKey = "xvz1evFS4wEEPTGEFPHBog";
constexpr const char* kTwitterConsumerSecret = "kAzPIfP79Ty20p7aeg5IA8N2EOpkZ0VliBBeS8T7aCc";

// The manager expects its consumer key and secret Base64-encoded in the defaults, so SetUp stores
// them through this, while the signature check uses the secret as it stands.
std::string twitterBase64(const std::string& text) { return platform::Base64::encode(platform::Data(text.begin(), text.end())); }

// Whether a request carries a valid HMAC-SHA1 signature for the consumer and the token secret.
bool twitterSignatureHolds(const testsupport::LoopbackServer::Request& request, const std::string& url,
                           const std::string& tokenSecret) {
    // A missing header or another authorisation scheme counts as a failed signature, so callers
    // need no separate check. The prefix includes its space, six characters in all, which is what
    // substr(6) then drops.
    auto header = request.headers.find("authorization");
    if (header == request.headers.end() || header->second.rfind("OAuth ", 0) != 0) return false;
    VQOAuth1Signer::Parameters parameters;
    std::string signature;
    std::string rest = header->second.substr(6);
    // Splits the header at its comma and space pairs. The last piece has no separator after it, so
    // its end becomes the text's length and the step past it ends the loop.
    for (std::size_t start = 0; start < rest.size();) {
        auto end = rest.find(", ", start);
        if (end == std::string::npos) end = rest.size();
        const auto piece = rest.substr(start, end - start);
        const auto equals = piece.find('=');
        // Header values are percent-encoded only: a "+" of the signature stays a "+".
        std::string value;
        // Cuts out what stands between the quotes: for oauth_token="ab" the size is 16 and the
        // equals sign is at 11, so two characters are taken from 13.
        const std::string encoded = piece.substr(equals + 2, piece.size() - equals - 3);
        for (std::size_t i = 0; i < encoded.size(); ++i) {
            // An escape needs two more characters after the percent sign. For %2B at the end of a
            // value, 0 + 2 < 3 holds, hex 2B becomes a plus sign, and the loop moves past both
            // digits.
            if (encoded[i] == '%' && i + 2 < encoded.size()) {
                value += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                value += encoded[i];
            }
        }
        // The signature can't be part of the text it signs, so it is set aside for the comparison,
        // and the other header values become signed parameters.
        const std::string name = piece.substr(0, equals);
        if (name == "oauth_signature")
            signature = value;
        else
            parameters.emplace_back(name, value);
        start = end + 2;
    }
    // OAuth 1 signs form fields together with the header's parameters. Without them the base
    // string of a status post would differ from the one the manager signed.
    for (const auto& pair : VQOAuth1Signer::decodeForm(request.body)) parameters.push_back(pair);
    // The query goes in as part of the URL, since its parameters are signed as well. The caller
    // passes the URL without a query.
    const auto base =
        VQOAuth1Signer::signatureBaseString(request.method, url + (request.query.empty() ? "" : "?" + request.query), parameters);
    // No base string means no valid signature. The signing key joins the consumer secret and the
    // token secret, so a request signed with the wrong token secret fails here even if its
    // parameters match.
    return base &&
           VQOAuth1Signer::signature(*base, platform::Secret(kTwitterConsumerSecret), platform::Secret(tokenSecret)) == signature;
}

// The second network's target against a stand-in of its API on the loopback.
class SocialTwitterManagerTest : public AccountServiceTest {
protected:
    // The base class prepares the environment first; the defaults are written before a test first
    // asks for the manager in its own body.
    void SetUp() override {
        AccountServiceTest::SetUp();
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(platform::Value(twitterBase64(kTwitterConsumerKey)), Manager::kConsumerKeyDefaultsKey);
        defaults.setObject(platform::Value(twitterBase64(kTwitterConsumerSecret)), Manager::kConsumerSecretDefaultsKey);
        api_ = std::make_unique<testsupport::LoopbackServer>();
        std::string base = api_->url("/");
        // The base URL is stored without its final slash, in the same form as the later tests
        // write it, because the API paths begin with one.
        base.pop_back();
        defaults.setObject(platform::Value(base), VQServerHosts::kSocialNetworkAPIBaseURLKey);
    }
    // Starts a call and drives the environment until its completion has run. The outer optional is
    // empty if the completion did not run in time, and the inner one is empty on success, so a
    // call that hangs can't pass for one that succeeded.
    std::optional<std::optional<platform::Error>> run(std::function<void(VQSocialNetwork::Completion)> start) {
        std::optional<std::optional<platform::Error>> result;
        start([&](std::optional<platform::Error> error) { result = error; });
        // The wait's own result is not needed: a timeout shows as an empty outer optional in the
        // returned value.
        testsupport::runUntilAdvancing(
            env_, [&] { return result.has_value(); }, 0.1);
        return result;
    }
    // Fetches the instance on each use, because resetForTesting() replaces it halfway through some
    // tests and a pointer held from before would be the old one.
    std::shared_ptr<Manager> twitter() { return Manager::instance(); }
    // Links a pair through the settings request, which names the account alice_tw. That answer
    // stays registered on api_, so a test wanting another one must set it after this call. A
    // failed assertion here leaves this helper but not the calling test.
    void link(const std::string& token, const std::string& secret) {
        auto record = std::make_shared<VQUserTwitterConnectedServiceRecord>();
        record->accessToken = token;
        record->accessTokenSecret = secret;
        api_->respond("/1.1/account/settings.json", 200, R"({"screen_name":"alice_tw"})", "application/json");
        ASSERT_EQ(run([&](auto c) { twitter()->authorizeWithCredentials(record, c); }), testsupport::kNoSocialError);
    }

    // link() registers its answer here, so it suits tests whose base URL still points at this
    // server. Those that redirect the URL to the local service link by other means.
    std::unique_ptr<testsupport::LoopbackServer> api_;
};

// Of a repeated key the last value wins (a is 2), an empty value is kept (c), and plus signs and
// escapes are decoded (d). Pieces without exactly one equals sign are left out: b=x=y has two and
// lonely has none.
TEST_F(SocialTwitterManagerTest, ParsesQueryFormat) {
    const auto parsed = Manager::parseQueryFormatString("a=1&b=x=y&c=&d=two+words%21&a=2&lonely");
    EXPECT_EQ(parsed, (platform::Dictionary{
                          {"a", platform::Value("2")}, {"c", platform::Value("")}, {"d", platform::Value("two words!")}}));
}

// Covers a pair handed over by the account server: one signed request names it, the pair survives
// a new instance, and the profile in the defaults holds neither half.
TEST_F(SocialTwitterManagerTest, ServerCredentialsLinkWithASignedSettingsRequestAndStayOutOfTheDefaults) {
    link("tw-token", "tw-secret");
    ASSERT_EQ(api_->requestCount("/1.1/account/settings.json"), 1u);
    const auto request = api_->requests().back();
    EXPECT_TRUE(twitterSignatureHolds(request, api_->url("/1.1/account/settings.json"), "tw-secret"));
    EXPECT_EQ(twitter()->screenName(), "alice_tw");
    EXPECT_TRUE(twitter()->isAuthorizedForShare());
    const auto stored = platform::UserDefaults::standardUserDefaults().dictionaryForKey(Manager::kProfileDefaultsKey);
    ASSERT_TRUE(stored);
    // Both the token and the secret begin with tw-, so one search covers the two, while the stored
    // name alice_tw does not match it.
    EXPECT_EQ(platform::Value(*stored).description().find("tw-"), std::string::npos);

    // The same token again calls back at once, without a request.
    link("tw-token", "tw-secret");
    // The count stays at 1 although link() ran a second time: the pair was already the linked one.
    EXPECT_EQ(api_->requestCount("/1.1/account/settings.json"), 1u);

    // A new process reads the pair back from the credential store.
    Manager::resetForTesting();
    EXPECT_TRUE(twitter()->isAuthorizedForShare());
    EXPECT_EQ(twitter()->screenName(), "alice_tw");
}

// What the network says of a pair the account hands over, and of the link when checked again: a
// name is kept, a refusal ends the link on the device and says so until the next link, anything
// else keeps the pair, never the name of an earlier one.
TEST_F(SocialTwitterManagerTest, TheNetworksAnswerOnAPairNamesItsAccountOrEndsTheLink) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        testsupport::SocialAnswer outcome;
        bool linked;
        std::optional<std::string> name;
    };
    // Status 401 and error code 89 both end the link with error 5, the latter even under status
    // 200, so the body counts as well as the status. A failed or nameless answer is error 4 and
    // proves nothing against the pair, which is kept without a name.
    const Case cases[] = {
        {"named", 200, R"({"screen_name":"bob_tw"})", testsupport::kNoSocialError, true, "bob_tw"},
        {"refused with 401", 401, R"({"errors":[{"code":32}]})", testsupport::socialFailure(socialError(5)), false, std::nullopt},
        {"refused with error 89", 200, R"({"errors":[{"code":89}]})", testsupport::socialFailure(socialError(5)), false,
         std::nullopt},
        {"no answer to use", 500, "", testsupport::socialFailure(socialError(4)), true, std::nullopt},
        {"no name", 200, R"({"language":"en"})", testsupport::socialFailure(socialError(4)), true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlinking first keeps the previous case's pair or refusal out of this one.
        twitter()->deauthorize();
        link("tw-old", "tw-old-secret"); // named alice_tw
        api_->respond("/1.1/account/settings.json", c.status, c.body, "application/json");
        auto record = std::make_shared<VQUserTwitterConnectedServiceRecord>();
        record->accessToken = "tw-new";
        record->accessTokenSecret = "tw-new-secret";
        // The new pair replaces tw-old while alice_tw is still the known name. In the cases
        // without a name, a leftover alice_tw would show up in the screenName check below.
        EXPECT_EQ(run([&](auto done) { twitter()->authorizeWithCredentials(record, done); }), c.outcome);
        EXPECT_EQ(twitter()->isAuthorizedForShare(), c.linked);
        EXPECT_EQ(twitter()->screenName(), c.name);
        EXPECT_EQ(twitter()->linkRejected(), !c.linked);
        // The same answer to a check of the link as it now stands.
        if (c.linked) {
            // The pair kept after error 4 can still be checked, and a check that again fails to
            // get a usable answer does not unlink it.
            EXPECT_EQ(run([&](auto done) { twitter()->checkLink(done); }), c.outcome);
            EXPECT_EQ(twitter()->isAuthorizedForShare(), c.linked);
        } else {
            // After a refusal no pair is left to check, so the answer is error 3, not linked,
            // instead of a second error 5.
            EXPECT_EQ(run([&](auto done) { twitter()->checkLink(done); }), testsupport::socialFailure(socialError(3)));
            // A new process still says the link ended; the next link, or a disconnect, clears it.
            Manager::resetForTesting();
            EXPECT_TRUE(twitter()->linkRejected());
            link("tw-again", "tw-again-secret");
            EXPECT_FALSE(twitter()->linkRejected());
        }
    }
    // A check of a link that the network has since ended ends it on the device too.
    api_->respond("/1.1/account/settings.json", 401, "", "application/json");
    // The last case left its pair linked, so there is something to check. The 401 has an empty
    // body here: the status alone is enough to end the link.
    EXPECT_EQ(run([&](auto done) { twitter()->checkLink(done); }), testsupport::socialFailure(socialError(5)));
    EXPECT_FALSE(twitter()->isAuthorizedForShare());
    EXPECT_TRUE(twitter()->linkRejected());
    twitter()->deauthorize();
    EXPECT_FALSE(twitter()->linkRejected());
}

// The error code in the body separates failures that share a status: under 403, code 187 gives
// error 7 and code 186 gives error 8. Before a link exists, a post ends with error 3.
TEST_F(SocialTwitterManagerTest, PostAnswersMapToTheirErrors) {
    EXPECT_EQ(run([&](auto c) { twitter()->postShareObject({}, "hello", c); }), testsupport::socialFailure(socialError(3)));
    link("tw-token", "tw-secret");
    struct Case {
        int status;
        std::string body;
        std::optional<long> error;
    } cases[] = {
        {200, R"({"id":1})", std::nullopt},
        {403, R"({"errors":[{"code":187,"message":"duplicate"}]})", 7},
        {403, R"({"errors":[{"code":186}]})", 8},
        {401, R"({"errors":[{"code":89}]})", 5},
        {500, "", 4},
    };
    // The 401 case comes before the 500 case on purpose of coverage: the latter yields 4 and not
    // 3, which shows that a refused post, unlike a refused settings check, leaves the pair in
    // place.
    for (const auto& c : cases) {
        api_->respond("/1.1/statuses/update.json", c.status, c.body, "application/json");
        const auto result = run([&](auto done) { twitter()->postShareObject({}, "hello", done); });
        EXPECT_EQ(result, c.error ? testsupport::socialFailure(socialError(*c.error)) : testsupport::kNoSocialError) << c.body;
    }
    EXPECT_TRUE(twitterSignatureHolds(api_->requests().back(), api_->url("/1.1/statuses/update.json"), "tw-secret"));
    // With a link in place, a post given neither of its two optional values is turned down with
    // error 2.
    EXPECT_EQ(run([&](auto c) { twitter()->postStatus(std::nullopt, std::nullopt, c); }),
              testsupport::socialFailure(socialError(2)));
}

// The place is an extra: when the search yields no city, the status is still posted, just without
// a place_id.
TEST_F(SocialTwitterManagerTest, APlaceIsSentOnlyWhenTheCitySearchFindsACity) {
    link("tw-token", "tw-secret");
    api_->respond("/1.1/statuses/update.json", 200, "{}", "application/json");
    VQShareObject share;
    share.sections["global"]["placemark"] = platform::Value(platform::Dictionary{
        {"location",
         platform::Value(platform::Dictionary{{"latitude", platform::Value(52.5)}, {"longitude", platform::Value(13.4)}})}});
    api_->respond("/1.1/geo/search.json", 200, R"({"result":{"places":[{"id":"n1","place_type":"neighborhood"}]}})",
                  "application/json");
    ASSERT_EQ(run([&](auto c) { twitter()->postShareObject(share, "here", c); }), testsupport::kNoSocialError);
    // The last request is the status post, since the search for a place has to be answered before
    // it.
    EXPECT_EQ(api_->requests().back().body.find("place_id"), std::string::npos);

    api_->respond("/1.1/geo/search.json", 200,
                  R"({"result":{"places":[{"id":"n1","place_type":"neighborhood"},{"id":"c9","place_type":"city"}]}})",
                  "application/json");
    ASSERT_EQ(run([&](auto c) { twitter()->postShareObject(share, "here", c); }), testsupport::kNoSocialError);
    // The city is picked by its place_type and not by its position: n1 comes first in the list,
    // yet c9 is sent.
    EXPECT_NE(api_->requests().back().body.find("place_id=c9"), std::string::npos);
    // The search is the last request but one, directly before the post that uses its result.
    const auto search = api_->requests()[api_->requests().size() - 2];
    EXPECT_NE(search.query.find("granularity=city"), std::string::npos);
}

// The link is made first, because an unlinked post would end with error 3 before the host
// mattered. Plain http is accepted for the loopback address used elsewhere, but for another host
// the post ends with error 4.
TEST_F(SocialTwitterManagerTest, SecretsAreNotSentToAPlainRemoteHost) {
    link("tw-token", "tw-secret");
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("http://example.org"),
                                                             VQServerHosts::kSocialNetworkAPIBaseURLKey);
    EXPECT_EQ(run([&](auto c) { twitter()->postShareObject({}, "hello", c); }), testsupport::socialFailure(socialError(4)));
}

// The reverse exchange asks for a special request token, then trades it for a pair, signing with
// the device account's own secret. An answer with a name but no pair is error 6 and links nothing.
TEST_F(SocialTwitterManagerTest, ADeviceAccountExchangeWithoutThePairIsAFailure) {
    api_->respond("/oauth/request_token", 200, "OAuth oauth_token=\"rv\"");
    api_->respond("/oauth/access_token", 200, "screen_name=dev_alice");
    const platform::DeviceAccountStore::Account account{"dev_alice", "dv-token", platform::Secret("dv-secret")};
    EXPECT_EQ(run([&](auto c) { twitter()->reverseAuthAccount(account, c); }), testsupport::socialFailure(socialError(6)));
    EXPECT_FALSE(twitter()->isAuthorizedForShare());
    EXPECT_TRUE(twitterSignatureHolds(api_->requests().back(), api_->url("/oauth/access_token"), "dv-secret"));
}

// Unlinking clears the pair, the autoshare switch and the network's cookies, and leaves the
// cookies of other sites alone.
TEST_F(SocialTwitterManagerTest, DeauthorizeForgetsThePairAndOnlyTheNetworksCookies) {
    link("tw-token", "tw-secret");
    auto& jar = platform::HTTPCookieStorage::sharedHTTPCookieStorage();
    const auto cookie = [](const char* name, const char* domain, bool hostOnly) {
        platform::HTTPCookie made;
        made.name = name;
        made.value = "1";
        made.domain = domain;
        made.hostOnly = hostOnly;
        return made;
    };
    const auto ours = cookie("auth", "api.twitter.com", true);
    const auto dotted = cookie("guest", "twitter.com", false);
    // This domain ends in the same letters as twitter.com without being a subdomain of it, so a
    // match on the bare ending would wrongly delete the cookie.
    const auto other = cookie("keep", "nottwitter.com", false);
    for (const auto& made : {ours, dotted, other}) jar.setCookie(made);
    twitter()->setAutoshareEnabled(true);

    twitter()->deauthorize();
    ASSERT_EQ(jar.cookies().size(), 1u);
    EXPECT_EQ(jar.cookies().front().name, "keep");
    EXPECT_FALSE(twitter()->isAuthorizedForShare());
    EXPECT_FALSE(twitter()->autoshareEnabled());
    // The dereference steps into the outer result, so the check is on the inner optional: no
    // secret is stored under the key.
    EXPECT_FALSE(*platform::CredentialStore::shared().secretForKey(Manager::kAccessTokenSecretCredentialKey));
}

// Two older layouts are covered. migrate() splits the joined text at its bar,
// old-token|old-secret, and removes it from the defaults; a pair inside the profile dictionary is
// moved when the manager is next created.
TEST_F(SocialTwitterManagerTest, TheOlderStoredPairMovesToTheCredentialStoreOnce) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(platform::Value("old_name"), "twitter_username");
    defaults.setObject(platform::Value("old-token|old-secret"), "twitter_loginInfo");
    Manager::migrate();
    EXPECT_FALSE(defaults.stringForKey("twitter_loginInfo"));
    EXPECT_EQ(twitter()->screenName(), "old_name");
    const auto secret = platform::CredentialStore::shared().secretForKey(Manager::kAccessTokenSecretCredentialKey);
    ASSERT_TRUE(secret && *secret);
    EXPECT_EQ((*secret)->reveal(), "old-secret");

    // A profile whose pair was kept in the defaults moves it out on the next start.
    defaults.setObject(
        platform::Value(platform::Dictionary{{VQSocialNetworkProfileUserID, platform::Value("kept_name")},
                                             {VQSocialNetworkProfileAccessToken, platform::Value("profile-token")},
                                             {VQSocialNetworkProfileAccessTokenSecret, platform::Value("profile-secret")}}),
        Manager::kProfileDefaultsKey);
    (void)platform::CredentialStore::shared().removeSecretForKey(Manager::kAccessTokenCredentialKey);
    (void)platform::CredentialStore::shared().removeSecretForKey(Manager::kAccessTokenSecretCredentialKey);
    // The credential store was emptied just before, so the pair found after this reset can have
    // come from nowhere but the profile dictionary.
    Manager::resetForTesting();
    EXPECT_TRUE(twitter()->isAuthorizedForShare());
    // Token and secret share the prefix profile-, so one search shows that both have left the
    // dictionary.
    EXPECT_EQ(platform::Value(*defaults.dictionaryForKey(Manager::kProfileDefaultsKey)).description().find("profile-"),
              std::string::npos);
    EXPECT_EQ((*platform::CredentialStore::shared().secretForKey(Manager::kAccessTokenCredentialKey))->reveal(), "profile-token");
}

// The presenter takes the place of the sign-in screen: it gets a request token, passes it on with
// a PIN, and hands the manager's completion to the exchange, which finishes authorizeForShare().
TEST_F(SocialTwitterManagerTest, TheWebSignInStepsAndItsOutcomes) {
    // Without a sign-in screen, asking for a share link is a cancel.
    EXPECT_EQ(run([&](auto c) { twitter()->authorizeForShare(c); }), testsupport::socialFailure(socialError(1)));

    api_->respond("/oauth/request_token", 200, "oauth_token=req-token&oauth_callback_confirmed=true");
    api_->respond("/oauth/access_token", 200, "oauth_token=acc-token&oauth_token_secret=acc-secret&screen_name=web_alice");
    Manager::setWebLoginPresenter([this](Manager::AccessTokenCompletion done) {
        twitter()->requestOAuthToken([this, done](std::optional<platform::Error> error, std::optional<std::string> token) {
            // A failed assertion returns from this callback without calling done, so the outer
            // run() would come back with an empty outer optional.
            ASSERT_FALSE(error);
            twitter()->requestAccessToken(*token, "1234567", done);
        });
    });
    EXPECT_EQ(run([&](auto c) { twitter()->authorizeForShare(c); }), testsupport::kNoSocialError);
    EXPECT_EQ(twitter()->screenName(), "web_alice");
    EXPECT_TRUE(twitter()->isAuthorizedForShare());
    const auto exchange = api_->requests().back();
    EXPECT_NE(exchange.headers.at("authorization").find("oauth_token=\"req-token\""), std::string::npos);
    // The exchange is signed with an empty token secret: the request token's answer carried none,
    // and requestAccessToken() is given just the token and the verifier.
    EXPECT_TRUE(twitterSignatureHolds(exchange, api_->url("/oauth/access_token"), ""));

    // An exchange without the pair is error 6; an empty verifier is 2.
    std::optional<platform::Error> failure;
    bool done = false;
    api_->respond("/oauth/access_token", 200, "oauth_token=acc-token");
    twitter()->requestAccessToken("req", "pin",
                                  [&](std::optional<platform::Error> e, std::string, std::string, platform::Secret) {
                                      failure = e;
                                      done = true;
                                  });
    testsupport::runUntilAdvancing(
        env_, [&] { return done; }, 0.1);
    // The answer held a token but no secret, and half a pair is not accepted.
    EXPECT_EQ(failure, socialError(6));
    twitter()->requestAccessToken(
        "req", "", [&](std::optional<platform::Error> e, std::string, std::string, platform::Secret) { failure = e; });
    // No waiting is needed, as an empty verifier is answered before the call returns. The variable
    // still held error 6, so reading 2 proves that the callback ran.
    EXPECT_EQ(failure, socialError(2));
}

} // namespace

namespace {

// The whole link against the local service's stand-in of the network, which checks signatures.
TEST_F(SocialTwitterManagerTest, SignsInByPinPostsOnceWithACityAndIsRefusedWithAnotherConsumer) {
    // The service must know the same consumer that SetUp stored for the manager, or its signature
    // checks would fail from the first request.
    service_->socialNetwork().setConsumer(kTwitterConsumerKey, kTwitterConsumerSecret);
    const std::string base = "http://127.0.0.1:" + std::to_string(port_);
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value(base), VQServerHosts::kSocialNetworkAPIBaseURLKey);
    // The sign-in screen's part: the PIN the network's page shows after the authorisation.
    Manager::setWebLoginPresenter([this](Manager::AccessTokenCompletion done) {
        twitter()->requestOAuthToken([this, done](std::optional<platform::Error> error, std::optional<std::string> token) {
            ASSERT_FALSE(error);
            httplib::Client page("127.0.0.1", port_);
            auto answer = page.Post("/oauth/authorize", "oauth_token=" + *token + "&allow=Authorize+app",
                                    "application/x-www-form-urlencoded");
            ASSERT_TRUE(answer);
            const auto open = answer->body.find("<code>"), close = answer->body.find("</code>");
            ASSERT_NE(close, std::string::npos);
            // The opening tag is six characters long. With <code> at 0 and </code> at 9, the PIN
            // is the 9 - 0 - 6 = 3 characters from position 6.
            twitter()->requestAccessToken(*token, answer->body.substr(open + 6, close - open - 6), done);
        });
    });
    ASSERT_EQ(run([&](auto c) { twitter()->authorizeForShare(c); }), testsupport::kNoSocialError);
    EXPECT_EQ(twitter()->screenName(), "varnello_listener");

    VQShareObject share;
    share.sections["global"]["placemark"] = platform::Value(platform::Dictionary{
        {"location",
         platform::Value(platform::Dictionary{{"latitude", platform::Value(52.52)}, {"longitude", platform::Value(13.40)}})}});
    EXPECT_EQ(run([&](auto c) { twitter()->postShareObject(share, "Listening to a song", c); }), testsupport::kNoSocialError);
    EXPECT_EQ(run([&](auto c) { twitter()->postShareObject(share, "Listening to a song", c); }),
              testsupport::socialFailure(socialError(7)));
    // Of the two identical posts one was kept, so the second ended as a duplicate, error 7. The
    // place beside the text comes from the coordinates, by way of the city search.
    EXPECT_EQ(service_->socialNetwork().posts(),
              (std::vector<std::pair<std::string, std::string>>{{"Listening to a song", "c-berlin"}}));

    // The service's secret changes while the manager keeps its own, so the signatures stop
    // matching. That gives error 4 and not 5, and the post count stays at 1.
    service_->socialNetwork().setConsumer(kTwitterConsumerKey, "another-secret");
    EXPECT_EQ(run([&](auto c) { twitter()->postShareObject({}, "Signed with the wrong secret", c); }),
              testsupport::socialFailure(socialError(4)));
    EXPECT_EQ(service_->socialNetwork().posts().size(), 1u);
}

} // namespace

namespace {

// A device account becomes a pair of the application's own through the reverse exchange.
TEST_F(SocialTwitterManagerTest, ADeviceAccountChosenInTheSheetLinksAndCancelIsCode1) {
    service_->socialNetwork().setConsumer(kTwitterConsumerKey, kTwitterConsumerSecret);
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("http://127.0.0.1:" + std::to_string(port_)),
                                                             VQServerHosts::kSocialNetworkAPIBaseURLKey);
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 480});
    window->setRootViewController(std::make_shared<platform::ViewController>());
    window->makeKeyAndVisible();
    const auto [token, secret] = service_->socialNetwork().issueDeviceAccountToken();
    auto& device = platform::DeviceAccountStore::shared();
    device.addAccount({"dev_alice", token, platform::Secret(secret)});
    device.setAccessGranted(true);

    // run() does not fit here, because the completion waits for a tap: the sheet has to appear
    // first, then a button is tapped, and then the result is awaited.
    const auto chooseButton = [&](long index) {
        std::optional<std::optional<platform::Error>> result;
        twitter()->authorizeForShare([&](std::optional<platform::Error> error) { result = error; });
        testsupport::runUntilAdvancing(
            env_, [&] { return !platform::ActionSheet::visibleSheets().empty(); }, 0.1);
        auto sheet = platform::ActionSheet::visibleSheets().front();
        EXPECT_EQ(sheet->numberOfButtons(), 3);
        EXPECT_EQ(sheet->buttonTitleAtIndex(1), "dev_alice");
        sheet->tapButton(index);
        testsupport::runUntilAdvancing(
            env_, [&] { return result.has_value(); }, 0.1);
        return result;
    };
    // Button 0 cancels, and since that leaves no link, the sheet can be opened again for the real
    // choice.
    EXPECT_EQ(chooseButton(0), testsupport::socialFailure(socialError(1)));
    EXPECT_FALSE(twitter()->isAuthorizedForShare());

    EXPECT_EQ(chooseButton(1), testsupport::kNoSocialError);
    EXPECT_TRUE(twitter()->isAuthorizedForShare());
    // The name comes from the network's answer to the exchange and not from the device account,
    // which is called dev_alice.
    EXPECT_EQ(twitter()->screenName(), "varnello_listener");
    // A post accepted by the service shows that the exchanged pair really signs requests.
    EXPECT_EQ(run([&](auto c) { twitter()->postShareObject({}, "From the device account", c); }), testsupport::kNoSocialError);
}

} // namespace

namespace {

// An older link through a device account left a user name but no pair, so the migration has to
// find the account by that name and exchange it anew.
TEST_F(SocialTwitterManagerTest, AnOlderDeviceAccountLinkIsFoundAgainByItsUserNameOrForgotten) {
    service_->socialNetwork().setConsumer(kTwitterConsumerKey, kTwitterConsumerSecret);
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(platform::Value("http://127.0.0.1:" + std::to_string(port_)), VQServerHosts::kSocialNetworkAPIBaseURLKey);
    defaults.setBool(true, "twitterLoggedInUsingSystemAccount");
    defaults.setObject(platform::Value("gone_user"), "loggedInTwitterUsername");
    Manager::migrate();
    // No device account called gone_user has been added, so no name is taken over.
    EXPECT_FALSE(twitter()->screenName());

    const auto [token, secret] = service_->socialNetwork().issueDeviceAccountToken();
    platform::DeviceAccountStore::shared().addAccount({"dev_alice", token, platform::Secret(secret)});
    platform::DeviceAccountStore::shared().setAccessGranted(true);
    defaults.setObject(platform::Value("dev_alice"), "loggedInTwitterUsername");
    Manager::migrate();
    // migrate() is given no completion, so the test watches the link itself until the exchange has
    // finished.
    testsupport::runUntilAdvancing(
        env_, [&] { return twitter()->isAuthorizedForShare(); }, 0.1);
    EXPECT_TRUE(twitter()->isAuthorizedForShare());
}

} // namespace
