/*
 * Drives the consent calls against a loopback account server and checks what was sent, which
 * status is stored and what was logged. The raw integer under kStatusDefaultsKey is the state
 * shared by test and code: 0 reads as unknown, 1 as not accepted and 2 as accepted. A test sets a
 * reply for /account, picks the account through signIn(), makes the call, then lets the event loop
 * run before it reads results, because requests finish asynchronously.
 */
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/ui/LoggingManager.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/AttributionTracking.h"

#include <gtest/gtest.h>

using ConsentStatus = VQUGDPRPolicyConsentStatus;

namespace {

// `result` is pasted in as raw attributes, so the caller must pass it already quoted, and it may
// hold several, as in success="0" error="generic".
std::string userReply(const std::string& element, const std::string& result, const std::string& gdpr, const std::string& email) {
    return "<rsp><" + element + " " + result + "><vq_user id=\"7\"><gdpr_consent_status value=\"" + gdpr +
           "\"/><email_consent_status value=\"" + email + "\"/></vq_user></" + element + "></rsp>";
}

} // namespace

// Consent against an account server on the loopback, as a signed-in or signed-out user.
class VQUGDPRFeaturesTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the defaults and the server exist by the
    // time the switch is written. A test therefore starts signed in with its own account, without
    // Facebook, and with consent on.
    VQUGDPRFeaturesTest() {
        LoggingManager::setObserverForTesting([this](const std::string& line) { logLines.push_back(line); });
        signIn(true, false);
        VQUGDPRFeatures::setIsGDPREnabled(true);
    }

    // The flags are copied into the hooks, so changing the account takes another call. The address
    // ends in "?" because the method parameter follows it directly; the server then sees the query
    // "method=updateVQUser".
    void signIn(bool own, bool facebook) {
        VQUGDPRFeatures::setAccountHooks({[own] { return own; }, [facebook] { return facebook; },
                                          [this] { return std::optional<std::string>(server.url("/account") + "?"); }});
    }
    // Takes a raw integer rather than the enumeration so that values outside it can be stored too.
    void storeStatus(std::int64_t raw) {
        platform::UserDefaults::standardUserDefaults().setInteger(raw, VQUGDPRFeatures::kStatusDefaultsKey);
    }
    // Waits until every answer has been handled; true when the server saw `count` requests.
    bool answered(std::size_t count) {
        // If no request was started, this condition holds at once and the comparison of counts
        // below decides. The server's count runs on through a test, so a second call in the same
        // test expects 2.
        bool arrived = testsupport::runUntilAdvancing(
            env, [&] { return VQUGDPRFeatures::requestsInFlight() == 0; }, PeravoGrabber::kFailureReportDelay);
        env.drain();
        return arrived && server.requestCount() == count;
    }

    // Declared first, so it is built before the server and the log and destroyed after them.
    platform::TestEnvironment env;
    testsupport::LoopbackServer server;
    std::vector<std::string> logLines;
};

TEST_F(VQUGDPRFeaturesTest, NothingIsSentWhenConsentIsOffSignedOutOrAlreadyKnown) {
    server.respond("/account", 200, userReply("update_vq_user", "success=\"1\"", "1", "1"), "text/xml");
    VQUGDPRFeatures::setIsGDPREnabled(false);
    VQUGDPRFeatures::acceptGDPRPolicyAndMarketing(true);
    VQUGDPRFeatures::setIsGDPREnabled(true);
    // A Facebook session alone does not count as signed in here: neither the acceptance nor the
    // fetch is sent.
    signIn(false, true);
    VQUGDPRFeatures::acceptGDPRPolicyAndMarketing(true);
    VQUGDPRFeatures::retrieveGDPRConsentStatus();
    signIn(true, false);
    // 2 is accepted, a known answer, so the fetch that follows has nothing to ask.
    storeStatus(2);
    VQUGDPRFeatures::retrieveGDPRConsentStatus();
    env.drain();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), ConsentStatus::accepted);

    // Values outside the enumeration read as unknown; the switch survives in the defaults.
    for (std::int64_t raw : {5, -1, 3}) {
        storeStatus(raw);
        EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), ConsentStatus::unknown) << raw;
    }
    // The key is spelled out on purpose: renaming it in the code would lose the switch users have
    // already stored, and this line would fail.
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey("userDefaultKeyGDPREnabled"));
}

TEST_F(VQUGDPRFeaturesTest, AcceptanceSendsTheChoiceAndStoresAcceptedEvenIfConsentWentOff) {
    server.respond("/account", 200, userReply("update_vq_user", "success=\"1\"", "1", "0"), "text/xml");
    storeStatus(1);
    // With both accounts present the request is typed "facebook"; without Facebook it is
    // "emailpw", as the second half shows.
    signIn(true, true);
    // The argument covers marketing only. False still sends gdpr_consent_status 1, with
    // email_consent_status 0.
    VQUGDPRFeatures::acceptGDPRPolicyAndMarketing(false);
    ASSERT_TRUE(answered(1));
    auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.query, "method=updateVQUser");
    EXPECT_NE(request.body.find("<user_info"), std::string::npos);
    EXPECT_NE(request.body.find("gdpr_consent_status=\"1\""), std::string::npos);
    EXPECT_NE(request.body.find("email_consent_status=\"0\""), std::string::npos);
    EXPECT_NE(request.body.find("type=\"facebook\""), std::string::npos);
    EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), ConsentStatus::accepted);
    EXPECT_EQ(logLines, (std::vector<std::string>{"Email consent status: 0"}));
    // The switch is an optional: false means tracking was explicitly allowed, while an empty value
    // would mean nobody had set it.
    EXPECT_EQ(platform::AttributionTracking::shared()->isTrackingDisabled(), false);

    // Switched off while the request runs: still accepted, without the e-mail line.
    storeStatus(1);
    logLines.clear();
    signIn(true, false);
    VQUGDPRFeatures::acceptGDPRPolicyAndMarketing(true);
    // The call above has already started its request with consent on; the switch goes off before
    // the loop handles the answer.
    VQUGDPRFeatures::setIsGDPREnabled(false);
    ASSERT_TRUE(answered(2));
    EXPECT_NE(server.requests().at(1).body.find("email_consent_status=\"1\""), std::string::npos);
    EXPECT_NE(server.requests().at(1).body.find("type=\"emailpw\""), std::string::npos);
    EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), ConsentStatus::accepted);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(VQUGDPRFeaturesTest, FailedAcceptanceKeepsTheStatus) {
    storeStatus(1);
    // A reply that did not succeed changes and logs nothing.
    server.respond("/account", 200, userReply("update_vq_user", "success=\"0\" error=\"generic\"", "1", "1"), "text/xml");
    // The record in this reply says 1 for both consents, so only success="0" can keep the status
    // at 1.
    VQUGDPRFeatures::acceptGDPRPolicyAndMarketing(true);
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), ConsentStatus::notAccepted);
    EXPECT_TRUE(logLines.empty());

    // A transport failure writes one line.
    server.respond("/account", 500, "<error/>");
    VQUGDPRFeatures::acceptGDPRPolicyAndMarketing(true);
    ASSERT_TRUE(answered(2));
    // rfind from position 0 returns 0 only when the line starts with this text; whatever follows
    // the prefix is left open.
    EXPECT_EQ(logLines.at(0).rfind("ERROR : updateVQUser gdpr_consent_status : ", 0), 0u);
    EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), ConsentStatus::notAccepted);
}

TEST_F(VQUGDPRFeaturesTest, FetchedRecordSetsTheStatusAndTheTrackingSwitch) {
    // An empty trackingDisabled means the reply must leave the tracking switch untouched.
    struct Case {
        const char* reply;
        ConsentStatus status;
        std::optional<bool> trackingDisabled;
    };
    // A record without the consent element counts as a refusal. A missing record, or logged_in="0"
    // even with a value of 1, changes neither the status nor the switch.
    for (const Case& c : std::vector<Case>{
             {"<rsp><get_vq_user logged_in=\"1\"><vq_user><gdpr_consent_status value=\"true\"/></vq_user></get_vq_user></rsp>",
              ConsentStatus::accepted, false},
             {"<rsp><get_vq_user logged_in=\"1\"><vq_user><gdpr_consent_status value=\"0\"/></vq_user></get_vq_user></rsp>",
              ConsentStatus::notAccepted, true},
             {"<rsp><get_vq_user logged_in=\"1\"><vq_user/></get_vq_user></rsp>", ConsentStatus::notAccepted, true},
             {"<rsp><get_vq_user logged_in=\"1\"/></rsp>", ConsentStatus::unknown, std::nullopt},
             {"<rsp><get_vq_user logged_in=\"0\"><vq_user><gdpr_consent_status value=\"1\"/></vq_user></get_vq_user></rsp>",
              ConsentStatus::unknown, std::nullopt},
         }) {
        // Needed in each round: the first row leaves the status accepted, and an accepted status
        // would stop the next fetch from being sent.
        storeStatus(0);
        platform::AttributionTracking::resetForTesting();
        server.respond("/account", 200, c.reply, "text/xml");
        std::size_t before = server.requestCount();
        VQUGDPRFeatures::retrieveGDPRConsentStatus();
        ASSERT_TRUE(answered(before + 1)) << c.reply;
        EXPECT_EQ(server.requests().back().query, "method=getVQUser");
        EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), c.status) << c.reply;
        EXPECT_EQ(platform::AttributionTracking::shared()->isTrackingDisabled(), c.trackingDisabled) << c.reply;
    }
    EXPECT_TRUE(logLines.empty());
}
