/*
 * Starts the whole service on a local port and walks the consent flow over HTTP. A GET opens a
 * dialog under a state word, and a POST with that state trades it for a token. The server
 * remembers open dialogs between requests, so the steps depend on their order.
 */
#include "tools/service/SocialConsentHandler.h"
#include "tools/service/VarnelloService.h"

#include <httplib.h>

#include <gtest/gtest.h>

using namespace service;

namespace {

const char* kForm = "application/x-www-form-urlencoded";

} // namespace

// A token only for a dialog this service opened, once, and only with the user's consent.
TEST(SocialConsentHandlerTest, ATokenAnswersOnlyAnOpenDialogOnceAndOnlyWithConsent) {
    VarnelloService server{ServiceConfig{}};
    // Port 0 lets the system pick a free one; the client must use the port that start returns.
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);

    auto dialog = client.Get("/graph/dialog/oauth?client_id=app&scope=public_profile,email&state=abc123");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->status, 200);
    EXPECT_EQ(dialog->body, R"({"state":"abc123","name":"Alice"})");

    struct Case {
        const char* body;
        int status;
        const char* answerHolds;
    };
    // The order matters: the second case uses up the dialog opened above, so the identical third
    // request must fail.
    const Case cases[] = {
        {"state=unknown&consent=granted", 400, "invalid_request"},
        {"state=abc123&consent=granted", 200, R"("access_token":"fb-token-alice")"},
        {"state=abc123&consent=granted", 400, "invalid_request"}, // used already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto answer = client.Post("/graph/oauth/access_token", c.body, kForm);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_NE(answer->body.find(c.answerHolds), std::string::npos) << answer->body;
    }
    // A state that was used up can be opened again, which gives the next request a live dialog to
    // be denied on.
    EXPECT_NE(client.Get("/graph/dialog/oauth?state=abc123")->body.find("Alice"), std::string::npos);
    auto withoutConsent = client.Post("/graph/oauth/access_token", "state=abc123", kForm);
    ASSERT_TRUE(withoutConsent);
    EXPECT_EQ(withoutConsent->status, 403);
    EXPECT_NE(withoutConsent->body.find("access_denied"), std::string::npos);

    // With refusing on, even granted consent is answered with 403.
    server.socialConsent().setRefusing(true);
    ASSERT_TRUE(client.Get("/graph/dialog/oauth?state=def456"));
    EXPECT_EQ(client.Post("/graph/oauth/access_token", "state=def456&consent=granted", kForm)->status, 403);
    // Of the token requests so far, one succeeded; the failed ones must not count.
    EXPECT_EQ(server.socialConsent().grants(), 1);

    // No state, a state that is no word, and a body past the limit.
    EXPECT_EQ(client.Get("/graph/dialog/oauth?scope=email")->status, 400);
    // The state decodes to a quote and a closing angle bracket.
    EXPECT_EQ(client.Get("/graph/dialog/oauth?state=%22%3E")->status, 400);
    // The x's alone are one byte over the limit, before the state= prefix is added.
    const std::string large(SocialConsentHandler::kMaxBody + 1, 'x');
    EXPECT_EQ(client.Post("/graph/oauth/access_token", "state=" + large, kForm)->status, 413);
}
