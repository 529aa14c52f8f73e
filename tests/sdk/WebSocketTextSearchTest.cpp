/*
 * Runs a VQWebSocketTextSearch against a scripted server and checks the one result it reports.
 * After the handshake the client sends its gzipped request information, then takes a JSON answer
 * and an XML answer, and calls its handler when the session ends. TextRun builds the request and
 * stores what the handler receives in an Outcome, which the tests compare after the peer has
 * finished and the environment has been drained.
 */
#include "VQQuillo/VQWebSocketTextSearch.h"
#include "platform/foundation/TestEnvironment.h"

#include "ScriptedWebSocketPeer.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;
using sdktest::ScriptedWebSocketPeer;
using Session = ScriptedWebSocketPeer::Session;

namespace {

constexpr const char* kTextKey = "c2VjcmV0LWtleS1mb3ItdGVzdHM=";
const std::string kTextRequestInfo = "{\"RequestID\":\"t-1\",\"query\":\"hello there\"}";

// Also serves as the expected value in the table below, which fills it by position, so the order
// of the fields matters. An empty optional means that the handler got no such answer.
struct Outcome {
    int calls = 0;
    std::string error; // "domain code" or empty
    std::optional<std::string> xml;
    std::optional<std::string> json;
};

// The handler captures this object's address, so a TextRun has to stay where it was built while
// its search can still report.
struct TextRun {
    TestEnvironment env;
    Outcome outcome;
    std::shared_ptr<VQWebSocketTextSearch> search;

    explicit TextRun(const std::string& url) {
        // The URL carries the query percent-encoded, while the handler is expected to get it back
        // as "hello there".
        platform::URLRequest request(url + "?query=hello%20there");
        request.setValueForHTTPHeaderField("text/json", "Accept");
        search = VQWebSocketTextSearch::initWithRequest(
            request, "hello there", platform::Data(kTextRequestInfo.begin(), kTextRequestInfo.end()), "varnello-test", kTextKey,
            [this](std::optional<platform::Error> error, const std::string& query, std::optional<platform::Data> xml,
                   std::optional<platform::Dictionary> json, const platform::Value&, const platform::Value&) {
                // Counted instead of flagged, so that a second call shows up as 2.
                ++outcome.calls;
                EXPECT_EQ(query, "hello there");
                if (error) outcome.error = error->domain + " " + std::to_string(error->code);
                if (xml) outcome.xml = std::string(xml->begin(), xml->end());
                // Kept as the value's description, so the expected JSON is built through the same
                // call.
                if (json) outcome.json = platform::Value(*json).description();
            });
    }
};

std::string textError(long code) { return std::string(VQWebSocketTextSearchErrorDomain) + " " + std::to_string(code); }

// Each answer pairs a binary flag with its bytes; binary ones are gzipped by the caller. An empty
// list closes the session right after the request information has been read.
void answerThenClose(ScriptedWebSocketPeer& p, Session& s, std::vector<std::pair<bool, std::string>> answers) {
    p.handshake(s);
    p.read(s); // the request information
    for (auto& [binary, bytes] : answers) (void)s.send({binary, bytes});
    (void)s.close(1000, "");
}

} // namespace

TEST(WebSocketTextSearchTest, OneHandlerCallPerQueryWithWhatArrived) {
    struct Case {
        const char* name;
        ScriptedWebSocketPeer::Script script;
        Outcome expected;
    };
    // Scripts capture this string by reference, so it has to live until the loop below has run
    // them.
    const std::string xml = "<result><text>hello there</text></result>";
    const std::vector<Case> cases = {
        {"JSON, XML, close",
         [&](ScriptedWebSocketPeer& p, Session& s) {
             // The XML goes out compressed and is expected back as plain text.
             answerThenClose(p, s, {{false, "{\"status\":\"ok\"}"}, {true, ScriptedWebSocketPeer::gzip(xml)}});
         },
         {1, "", xml, platform::Value(platform::Dictionary{{"status", platform::Value("ok")}}).description()}},
        {"a third answer changes nothing",
         [&](ScriptedWebSocketPeer& p, Session& s) {
             // The status inside the JSON answer is not judged: "error" is still a result with no
             // error code. XML is accepted as plain text too.
             answerThenClose(p, s, {{false, "{\"status\":\"error\"}"}, {false, xml}, {false, "{\"extra\":1}"}});
         },
         {1, "", xml, platform::Value(platform::Dictionary{{"status", platform::Value("error")}}).description()}},
        {"first answer not JSON",
         [&](ScriptedWebSocketPeer& p, Session& s) {
             // The first answer has to be JSON. XML in its place gives code 5 and is not handed
             // over as the XML result.
             answerThenClose(p, s, {{false, xml}});
         },
         {1, textError(5), std::nullopt, std::nullopt}},
        {"closed before the JSON answer",
         [&](ScriptedWebSocketPeer& p, Session& s) { answerThenClose(p, s, {}); },
         {1, textError(7), std::nullopt, std::nullopt}},
        {"wrong version",
         [](ScriptedWebSocketPeer& p, Session& s) {
             // A reply without the "ok" status to the version message gives code 3.
             p.read(s);
             (void)s.sendText("{\"status\":\"bad\"}");
             p.read(s);
         },
         {1, textError(3), std::nullopt, std::nullopt}},
        {"verification refused",
         [](ScriptedWebSocketPeer& p, Session& s) {
             p.read(s);
             (void)s.sendText("{\"status\":\"ok\",\"nonce\":\"x\"}");
             // Having read the signature, the server refuses it. A failure at this second step
             // gives code 4, which keeps it apart from the version step's 3.
             p.read(s);
             (void)s.sendText("{\"status\":\"error\"}");
             p.read(s);
         },
         {1, textError(4), std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWebSocketPeer peer(c.script);
        TextRun run(peer.url("/v1/text"));
        run.search->start();
        ASSERT_TRUE(run.env.runUntil([&] { return run.outcome.calls > 0 && peer.finished(); }));
        // Runs what is still pending, so that a second handler call would be counted before the
        // comparison.
        run.env.drain();
        EXPECT_EQ(run.outcome.calls, c.expected.calls);
        EXPECT_EQ(run.outcome.error, c.expected.error);
        EXPECT_EQ(run.outcome.xml, c.expected.xml);
        EXPECT_EQ(run.outcome.json, c.expected.json);
    }
}

TEST(WebSocketTextSearchTest, SendsTheQueryInTheUrlAndTheRequestInformationGzipped) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) { answerThenClose(p, s, {{false, "{}"}}); });
    TextRun run(peer.url("/v1/text"));
    run.search->start();
    ASSERT_TRUE(run.env.runUntil([&] { return run.outcome.calls > 0 && peer.finished(); }));
    const auto sent = peer.received();
    // Two handshake messages and the request information; a text query sends no end-of-audio
    // marker.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "text {\"version\":\"1.0-vq\"}");
    EXPECT_EQ(sent[1], "text {\"access_id\":\"varnello-test\",\"signature\":\"" +
                           ScriptedWebSocketPeer::signature(kTextKey, "n0nce") + "\"}");
    EXPECT_EQ(ScriptedWebSocketPeer::gunzip(sent[2].substr(7)), kTextRequestInfo);
}

TEST(WebSocketTextSearchTest, StopReportsNothingAndSilenceIsAnError) {
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop" : "silence");
        ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
            p.handshake(s);
            // Reads until the client goes, so the peer finishes only when the client ends the
            // session.
            while (p.read(s)) {}
        });
        TextRun run(peer.url("/v1/text"));
        run.search->start();
        // Both cases start from the same point: everything is sent and only the answer is missing.
        ASSERT_TRUE(run.env.runUntil([&] { return run.search->state() == VQWebSocketTextSearch::RequestInfoSent; }));
        if (stop) run.search->stop();
        // The clock also moves after a stop, to show that the time-out no longer reports anything
        // then.
        run.env.advance(VQWebSocketTextSearch::kInactivityTimeout);
        ASSERT_TRUE(run.env.runUntil([&] { return peer.finished(); }));
        run.env.drain();
        EXPECT_EQ(run.outcome.calls, stop ? 0 : 1);
        // Silence gives the same code 7 as a close before the JSON answer.
        EXPECT_EQ(run.outcome.error, stop ? "" : textError(7));
    }
}
