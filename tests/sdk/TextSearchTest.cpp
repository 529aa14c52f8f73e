#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloSDK/Quillo.h"
#include "QuilloSDK/QuilloCommon.h"
#include "QuilloSDK/QuilloTextSearch.h"
#include "QuilloSDK/VarnelloQuillonet.h"
#include "VQQuillo/VQCoreTextSearchManager.h"
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQGZipCompressor.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <mutex>

using platform::TestEnvironment;

namespace {

constexpr const char* kClient = "client-1";
constexpr const char* kKey = "bG9jYWwtdGVzdC1jbGllbnQta2V5LTIwMjY=";
const std::string kTextAnswer =
    R"({"Format":"QuilloServer","Status":"OK","ServerGeneratedId":"srv-9","Disambiguation":{"ChoiceData":[{"Transcription":"rain"}]},)"
    R"("AllResults":[{"CommandKind":"InformationCommand","SpokenResponse":"It rains.","WrittenResponse":"Rain"}]})";

// What the engine reported, from the URL session's queue.
struct TextSearchReport {
    std::mutex mutex;
    int calls = 0;
    std::optional<platform::Error> error;
    std::string query;
    std::optional<std::string> body;
    bool hasJSON = false;
    std::shared_ptr<QuilloDataQuilloServer> response;
    std::shared_ptr<const VQReportingSearchMetrics> metrics;

    VQCoreTextSearchManager::CompletionHandler handler() {
        return [this](const std::optional<platform::Error>& error, const std::string& query,
                      const std::optional<platform::Data>& body, const std::optional<platform::Value>& JSON,
                      const std::shared_ptr<QuilloDataQuilloServer>& response,
                      const std::shared_ptr<const VQReportingSearchMetrics>& metrics) {
            std::lock_guard lock(mutex);
            ++calls;
            this->error = error;
            this->query = query;
            if (body) this->body = std::string(body->begin(), body->end());
            hasJSON = JSON.has_value();
            this->response = response;
            this->metrics = metrics;
        };
    }
    int count() {
        std::lock_guard lock(mutex);
        return calls;
    }
};

void start(const std::string& query, const std::string& endpoint, TextSearchReport& report, const std::string& key = kKey,
           std::optional<VQCoreTextSearchSearchOptions> options = std::nullopt, const platform::Dictionary& headers = {}) {
    const std::string info = R"({"RequestID":"r-1"})";
    VQCoreTextSearchManager::instance()->startTextSearch(query, endpoint, headers, "r-1", "u-1", kClient, key, "1700000000",
                                                         platform::Data(info.begin(), info.end()), options, nullptr, nullptr,
                                                         report.handler());
}

} // namespace

TEST(TextSearchTest, TheRequestCarriesTheEncodedQuerySignatureAndRequestInformation) {
    TestEnvironment env;
    testsupport::LoopbackServer server;
    server.respond("/v1/text", 200, kTextAnswer, "application/json");
    {
        // Held, so the search is still under way when it is looked at.
        server.hold("/v1/text");
        TextSearchReport report;
        start("a /é", server.url("/v1/text"), report, kKey, std::nullopt,
              {{"Quillo-Output", platform::Value("x")},
               {"Skipped-Number", platform::Value(7)},
               {"OutputLanguageIETFTag", platform::Value("pt-PT")}});
        EXPECT_TRUE(VQCoreTextSearchManager::instance()->textSearchActive());
        ASSERT_TRUE(server.waitForRequests(1, "/v1/text"));
        EXPECT_TRUE(VQCoreTextSearchManager::instance()->textSearchActive());
        server.release();
        ASSERT_TRUE(env.runUntil([&] { return report.count() == 1; }));
        EXPECT_FALSE(VQCoreTextSearchManager::instance()->textSearchActive());
        EXPECT_EQ(VQCoreTextSearchManager::instance()->currentLanguageCode(), "pt-PT");
    }
    {
        // An endpoint with a query of its own; the request information in a header.
        TextSearchReport report;
        VQCoreTextSearchSearchOptions options;
        options.sendRequestInfoInHeaders = true;
        start("rain", server.url("/v1/text") + "?v=2", report, kKey, options);
        ASSERT_TRUE(env.runUntil([&] { return report.count() == 1; }));
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& first = requests[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.query, "query=a%20%2F%C3%A9");
    EXPECT_EQ(first.body, R"({"RequestID":"r-1"})");
    EXPECT_EQ(first.headers.at("quillo-request-info-length"), std::to_string(first.body.size()));
    EXPECT_EQ(first.headers.at("quillo-response-accept-encoding"), "gzip");
    EXPECT_EQ(first.headers.at("quillo-output"), "x");
    EXPECT_EQ(first.headers.count("skipped-number"), 0u);
    EXPECT_EQ(first.headers.count("quillo-client-authentication"), 1u);
    EXPECT_EQ(first.headers.count("quillo-request-authentication"), 1u);
    const auto& second = requests[1];
    EXPECT_EQ(second.query, "v=2&query=rain");
    EXPECT_EQ(second.headers.at("quillo-request-info"), second.body);
    EXPECT_EQ(second.headers.count("quillo-request-info-length"), 0u);
}

TEST(TextSearchTest, AnswersBecomeResponsesOrTheirErrors) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool gzip;
        std::string domain; // empty: no error
        long code;
        std::string description;
        bool response;
    };
    const std::string statusError = R"({"Format":"QuilloServer","Status":"Error","ErrorMessage":"Service unavailable"})";
    const std::vector<Case> cases = {
        {"answer", 200, kTextAnswer, false, "", 0, "", true},
        {"gzipped answer", 200, *VQGZipCompressor::gzip(kTextAnswer), true, "", 0, "", true},
        {"status error", 200, statusError, false, QuilloTextSearchErrorDomain, 2, "Service unavailable", true},
        {"403 with text", 403, "Client authentication failed", false, QuilloTextSearchErrorDomain, 1,
         "Client authentication failed", false},
        {"403 empty", 403, "", false, QuilloTextSearchErrorDomain, 1, "", false},
        {"403 not UTF-8", 403, "\xff\xfe", false, QuilloTextSearchErrorDomain, 1,
         VQCoreTextSearchManager::errorDescriptionForCode(1), false},
        {"500", 500, kTextAnswer, false, VQHTTPErrorDomain, 500, "", false},
        {"not JSON", 200, "<html>", false, platform::JSONSerialization::ErrorDomain, 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        testsupport::LoopbackServer server;
        testsupport::LoopbackServer::Response answer;
        answer.status = c.status;
        answer.body = c.body;
        answer.contentType = "application/json";
        if (c.gzip) answer.headers.emplace_back("Quillo-Response-Content-Encoding", "gzip");
        server.handle("/v1/text", [answer](const testsupport::LoopbackServer::Request&) { return answer; });
        TextSearchReport report;
        start("rain", server.url("/v1/text"), report);
        ASSERT_TRUE(env.runUntil([&] { return report.count() == 1; }));
        std::lock_guard lock(report.mutex);
        EXPECT_EQ(report.query, "rain");
        EXPECT_EQ(report.error ? report.error->domain : "", c.domain);
        if (report.error && c.code) {
            EXPECT_EQ(report.error->code, c.code);
        }
        if (report.error && c.domain == QuilloTextSearchErrorDomain) {
            EXPECT_EQ(report.error->localizedDescription(), c.description);
        }
        EXPECT_EQ(report.response != nullptr, c.response);
        ASSERT_TRUE(report.metrics);
        if (c.response) {
            EXPECT_TRUE(report.hasJSON);
            EXPECT_EQ(report.body, c.gzip ? kTextAnswer : c.body); // inflated before it is handed on
            EXPECT_EQ(report.metrics->stopSearchMethod, "responseReceived");
        } else {
            EXPECT_EQ(report.metrics->stopSearchMethod, "unknownError");
        }
        if (std::string(c.name) == "answer") {
            EXPECT_EQ(report.metrics->responseId, "srv-9");
            EXPECT_EQ(report.metrics->transcriptionText(), "rain");
            EXPECT_EQ(report.metrics->requestId, "r-1");
        }
    }
}

TEST(TextSearchTest, NoCredentialsEndTheSearchInsideTheCall) {
    TestEnvironment env;
    testsupport::LoopbackServer server;
    TextSearchReport report;
    start("rain", server.url("/v1/text"), report, "");
    EXPECT_EQ(report.count(), 1); // before the start returned
    EXPECT_FALSE(VQCoreTextSearchManager::instance()->textSearchActive());
    EXPECT_EQ(report.error->domain, QuilloTextSearchErrorDomain);
    EXPECT_EQ(report.error->code, 1);
    EXPECT_EQ(report.error->localizedDescription(), "Server authentication failed, please check the client ID and client key");
    env.drain();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(TextSearchTest, ANewSearchCancelsTheRunningOneWhoseLateReportLeavesTheNewOneActive) {
    TestEnvironment env;
    testsupport::LoopbackServer server;
    server.hold("/first");
    server.hold("/second");
    auto engine = VQCoreTextSearchManager::instance();
    TextSearchReport first, second;
    start("one", server.url("/first"), first);
    ASSERT_TRUE(server.waitForRequests(1, "/first"));
    start("two", server.url("/second"), second);
    ASSERT_TRUE(env.runUntil([&] { return first.count() == 1; }));
    {
        std::lock_guard lock(first.mutex);
        ASSERT_TRUE(first.error);
        EXPECT_EQ(first.error->domain, platform::URLError::kDomain);
        EXPECT_EQ(first.error->code, platform::URLError::Cancelled);
        EXPECT_EQ(platform::Value(first.error->userInfo)["Reason"].stringValue(), "NewSearch");
    }
    EXPECT_TRUE(engine->textSearchActive());

    // The host's cancel gives no reason.
    ASSERT_TRUE(server.waitForRequests(1, "/second"));
    QuilloTextSearch::instance()->cancelSearch();
    EXPECT_FALSE(QuilloTextSearch::instance()->textSearchActive());
    ASSERT_TRUE(env.runUntil([&] { return second.count() == 1; }));
    std::lock_guard lock(second.mutex);
    EXPECT_EQ(second.error->code, platform::URLError::Cancelled);
    EXPECT_FALSE(platform::Value(second.error->userInfo).contains("Reason"));
    server.release();
    env.drain();
    EXPECT_EQ(first.count(), 1);
}

TEST(TextSearchTest, PublicAndFacadeSearchesAnswerOnTheMainQueueWithTheConversationState) {
    TestEnvironment env;
    testsupport::LoopbackServer server;
    const std::string answer =
        R"({"Format":"QuilloServer","Status":"OK","AllResults":[{"WrittenResponse":"Rain","ConversationState":{"Topic":"rain"}}]})";
    server.respond("/v1/text", 200, answer, "application/json");
    Quillo::setClientID(kClient);
    Quillo::setClientKey(kKey);
    const platform::Dictionary asked{{"InputLanguageIETFTag", platform::Value("en-GB")}};

    bool called = false;
    QuilloTextSearch::instance()->searchWithQuery(
        "rain", asked, server.url("/v1/text"),
        [&](const std::optional<platform::Error>& error, const std::string& query,
            const std::shared_ptr<QuilloDataQuilloServer>& response, const std::optional<platform::Value>& JSON,
            const platform::Dictionary& sent) {
            EXPECT_TRUE(platform::DispatchQueue::main()->isCurrent());
            EXPECT_FALSE(error);
            EXPECT_EQ(query, "rain");
            EXPECT_TRUE(response && JSON);
            EXPECT_TRUE(platform::Value(sent)["RequestID"].stringValue());
            EXPECT_EQ(platform::Value(sent)["InputLanguageIETFTag"].stringValue(), "en-GB");
            // Taken before the handler runs.
            EXPECT_EQ(platform::Value(*QuilloCommon::instance()->conversationState())["Topic"].stringValue(), "rain");
            called = true;
        });
    ASSERT_TRUE(env.runUntil([&] { return called; }));
    EXPECT_EQ(server.requests()[0].headers.at("quillo-input-language-ietf-tag"), "en-GB");

    QuilloCommon::instance()->setConversationState(std::nullopt);
    called = false;
    VarnelloQuillonet::instance()->searchWithQuery(
        "rain", asked, server.url("/v1/text"),
        [&](const std::optional<platform::Error>& error, const std::string& query, const std::optional<platform::Data>& data,
            const std::optional<platform::Value>&, const std::optional<platform::Dictionary>& requestInfo) {
            EXPECT_TRUE(platform::DispatchQueue::main()->isCurrent());
            EXPECT_FALSE(error);
            EXPECT_EQ(query, "rain");
            EXPECT_EQ(std::string(data->begin(), data->end()), answer);
            EXPECT_EQ(requestInfo, asked); // as the host passed it
            EXPECT_TRUE(QuilloCommon::instance()->conversationState());
            called = true;
        });
    ASSERT_TRUE(env.runUntil([&] { return called; }));
}

TEST(TextSearch, OnlyAnExactWssEndpointCarriesTheRequestInformationInItsHeaders) {
    platform::TestEnvironment env;
    const auto prepared = QuilloCommon::prepareRequestInfo(
        platform::Dictionary{{"Topic", platform::Value("rain")}, {"InputLanguageIETFTag", platform::Value("en-GB")}}, false);
    ASSERT_FALSE(prepared.headers.empty());
    for (const char* url :
         {"wss://127.0.0.1/v1/text", "https://127.0.0.1/v1/text", "WSS://127.0.0.1/v1/text", "ws://h/v1/text"}) {
        SCOPED_TRACE(url);
        const bool wss = std::string(url).starts_with("wss:");
        const auto headers = VarnelloQuillonet::typedQueryHeaders(prepared, url);
        EXPECT_EQ(headers.size(), prepared.headers.size() + (wss ? prepared.requestInfo.size() : 0));
        for (const auto& [name, value] : prepared.headers) EXPECT_EQ(headers.at(name).stringValue(), value);
        EXPECT_EQ(headers.count("RequestID"), wss ? 1u : 0u);
        EXPECT_EQ(headers.count("Topic"), wss ? 1u : 0u);
    }
}
