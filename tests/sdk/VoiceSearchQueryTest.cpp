/*
 * Runs a voice search query against a local server and checks what reaches its handler, its
 * delegate and the notification center. runScriptedQuery plays one canned response and gathers the
 * reports and the request head in a QueryRun; the first two tests vary that response by framing,
 * HTTP status, JSON status and an added XML object. The last test uses a server that stays silent
 * and fixes the order in which a cancel is reported. Server handlers run beside the test's own
 * pumping, so what both sides touch is guarded by a mutex or is atomic.
 */
#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "VQQuillo/QuilloVoiceSearchQuery.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQCoreVoiceSearchSearchOptions.h"
#include "VQQuillo/VQErrors.h"
#include "library/StreamWire/LoopbackServer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;
using streamwire::test::Peer;

namespace {

constexpr const char* kScriptedKey = "bG9jYWwtdGVzdC1jbGllbnQta2V5LTIwMjY=";

// Puts the byte count in decimal on a line of its own before the object: "[1,2]" becomes a
// newline, 5, a newline and then the five bytes. A count that doesn't match would break the
// framing of whatever follows.
std::string objectFramed(const std::string& object) { return "\n" + std::to_string(object.size()) + "\n" + object; }

struct QueryRun {
    int reports = 0;
    // A count and not a flag, so that a second final report shows up.
    int finals = 0;
    int partials = 0;
    std::optional<platform::Error> error;
    bool serverResponse = false;
    // The request as the server read it, up to the blank line; empty if the connection ended
    // before that.
    std::string head;
    std::size_t partialBytes = 0, finalBytes = 0; // of the raw data the reports carried
};

// One run of a query against a server that answers with the response at once and closes.
QueryRun runScriptedQuery(TestEnvironment& env, const std::string& response,
                          std::shared_ptr<VQCoreVoiceSearchSearchOptions> options = nullptr) {
    QueryRun run;
    // The run and the mutex are declared before the server, so they outlive it and its handler
    // can't write to dead objects.
    std::mutex mutex;
    streamwire::test::LoopbackServer server([&](Peer& peer) {
        auto head = peer.readUntil("\r\n\r\n");
        {
            std::lock_guard lock(mutex);
            run.head = head.value_or("");
        }
        peer.write(response);
    });
    auto audio = VQAudioManager::instance();
    audio->configureWithPreferredInputSampleRate(16000, 16000, false, true, true, true);
    auto query = QuilloVoiceSearchQuery::init();
    // These are 18 bytes, the number the cases look for in Quillo-Request-Info-Length. A longer id
    // would change that header.
    const std::string info = R"({"RequestID":"r1"})";
    query->startWithEndPointURL(
        server.url("/v1/audio"), {{"Quillo-Response-Accept-Encoding", "identity"}}, "r1", "u1", "client", kScriptedKey,
        "1700000000", platform::Data(info.begin(), info.end()), std::move(options), nullptr,
        [&](const std::optional<platform::Error>& error, const platform::Data& raw, const QuilloVoiceSearchResult& result,
            const std::optional<platform::Value>&, const std::shared_ptr<const VQReportingSearchMetrics>&, bool final) {
            // Each report's bytes go to the final or the partial sum, which later shows when the
            // answer's data was handed over.
            ++run.reports;
            (final ? run.finalBytes : run.partialBytes) += raw.size();
            run.finals += final;
            run.partials += std::holds_alternative<std::shared_ptr<QuilloDataPartialTranscript>>(result);
            // Once set it stays set, so a later report of another kind can't hide that an answer
            // came.
            run.serverResponse = run.serverResponse || std::holds_alternative<std::shared_ptr<QuilloDataQuilloServer>>(result);
            if (error) run.error = error;
        });
    // Waits for the first final report only. The drain, the cancel and the second drain then give
    // any surplus report time to arrive, so finals being 1 means that even a cancel after the end
    // adds none.
    EXPECT_TRUE(env.runUntil([&] { return run.finals > 0; }));
    env.drain();
    query->cancelVoiceSearchWithReason(std::nullopt);
    env.drain();
    // The head is written in the server's handler, so the result is copied out under the same
    // lock.
    std::lock_guard lock(mutex);
    return run;
}

// Wraps the body in one HTTP chunk whose size is in hexadecimal: "nope" is sent with size 4, and
// 300 bytes would be sent with 12c. An empty body gets no chunk of its own, because a chunk of
// size zero already marks the end.
std::string chunkedResponse(const std::string& status, const std::string& body) {
    std::string text = "HTTP/1.1 " + status + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    if (!body.empty()) {
        char size[16];
        std::snprintf(size, sizeof size, "%zx", body.size());
        text += std::string(size) + "\r\n" + body + "\r\n";
    }
    return text + "0\r\n\r\n";
}

} // namespace

TEST(VoiceSearchQuery, EachAnswerEndsTheRunWithExactlyOneFinalReport) {
    const std::string partial =
        R"({"Format":"QuilloVoiceQueryPartialTranscript","PartialTranscript":"what","DurationMS":300,"Done":true})";
    const std::string answer = R"({"Format":"QuilloServer","Status":"OK","AllResults":[{"SpokenResponse":"Hi."}]})";
    struct Case {
        std::string name, response, domain;
        long code; // -1: no error
        std::string description;
        int partials = 0;
    };
    const std::string voice = QuilloVoiceSearchErrorDomain;
    // The rows differ in where the answer goes wrong. A 403 gives its body as the description,
    // while a 500 moves to the HTTP domain with the status as its code. "xx" where the byte count
    // belongs is a parse error, code 8; an array that is framed correctly but isn't an object is
    // code 6; no body at all is code 5. An object sent without any framing is accepted as the
    // answer.
    const std::vector<Case> cases = {
        {"partial then answer", chunkedResponse("200 OK", objectFramed(partial) + objectFramed(answer)), "", -1, "", 1},
        {"one direct object", chunkedResponse("200 OK", answer), "", -1, ""},
        {"403 with a body", chunkedResponse("403 Forbidden", "nope"), voice, 9, "nope"},
        {"500", chunkedResponse("500 Internal Server Error", "oops"), VQHTTPErrorDomain, 500, "internal server error"},
        {"broken framing", chunkedResponse("200 OK", "\nxx\n"), voice, 8,
         "An error occurred parsing the JSON response from the server"},
        {"not an object", chunkedResponse("200 OK", objectFramed("[1,2]")), voice, 6,
         "A malformed response was received from the server"},
        {"no answer", chunkedResponse("200 OK", ""), voice, 5, "No response was received from the server"},
        {"status error without a message",
         chunkedResponse("200 OK", objectFramed(R"({"Format":"QuilloServer","Status":"Error"})")), voice, 4, ""},
        {"status error with a message",
         chunkedResponse("200 OK",
                         objectFramed(R"({"Format":"QuilloServer","Status":"Error","ErrorMessage":"Service unavailable"})")),
         voice, 4, "Service unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each case keeps work queued by one from reaching the next.
        TestEnvironment env;
        const QueryRun run = runScriptedQuery(env, c.response);
        EXPECT_EQ(run.finals, 1);
        EXPECT_EQ(run.partials, c.partials);
        EXPECT_NE(run.head.find("Quillo-Request-Info-Length: 18\r\n"), std::string::npos) << run.head;
        // The run passed "identity" for this header, so gzip here shows that the query's own value
        // wins over the caller's.
        EXPECT_NE(run.head.find("Quillo-Response-Accept-Encoding: gzip\r\n"), std::string::npos) << run.head;
        // Only the client and the timestamp are compared; the value goes on after the second
        // semicolon.
        EXPECT_NE(run.head.find("Quillo-Client-Authentication: client;1700000000;"), std::string::npos) << run.head;
        if (c.code < 0) {
            EXPECT_FALSE(run.error) << run.error->debugDescription();
            EXPECT_TRUE(run.serverResponse);
            // The answer's bytes come once, with the final report.
            EXPECT_EQ(run.partialBytes, 0u);
            // A lower bound, so the test doesn't depend on whether framing bytes are counted with
            // the answer.
            EXPECT_GE(run.finalBytes, answer.size());
            continue;
        }
        // Fatal, because the checks below dereference the error.
        ASSERT_TRUE(run.error);
        EXPECT_EQ(run.error->domain, c.domain);
        EXPECT_EQ(run.error->code, c.code);
        // Descriptions are compared in the voice search domain only; for the 500 row the domain
        // and code decide.
        if (c.domain == voice) {
            EXPECT_EQ(run.error->description, c.description);
        }
    }
}

// An answer the server accepted tells what it heard, also when the XML answer follows it; a
// refused one tells nothing.
TEST(VoiceSearchQuery, AnAcceptedAnswerTellsWhatTheServerHeardWithOrWithoutTheXMLAnswer) {
    // A fragment, not valid JSON by itself: it closes the brace that the accepted and refused
    // prefixes open.
    const std::string heard =
        R"("Disambiguation":{"ChoiceData":[{"Transcription":"what is the weather"}]},"AllResults":[{"SpokenResponse":"Hi."}]})";
    const std::string accepted = R"({"Format":"QuilloServer","Status":"OK",)" + heard;
    const std::string refused = R"({"Format":"QuilloServer","Status":"Error",)" + heard;
    const std::string xml = R"(<QuilloServer Status="OK"/>)";
    for (const bool withXML : {false, true})
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(withXML ? "with XML, " : "JSON only, ") + (ok ? "accepted" : "refused"));
            TestEnvironment env;
            std::vector<std::string> transcriptions;
            auto& center = platform::NotificationCenter::defaultCenter();
            // Declared after the vector it fills, so the observer is gone before the vector is.
            const platform::ScopedObserver observer(
                center,
                center.addObserver(
                    QuilloVoiceSearchFinalTranscriptionNotification, nullptr, [&](const platform::Notification& note) {
                        // A notification without the text adds an empty string, which fails the
                        // comparison instead of passing unseen.
                        transcriptions.push_back(platform::Value(note.userInfo)["finalTranscription"].stringValue().value_or(""));
                    }));
            auto options = std::make_shared<VQCoreVoiceSearchSearchOptions>();
            // The option and the second framed object in the body change together: a query told to
            // expect XML gets one after the JSON.
            options->XMLResponse = withXML;
            const std::string body = objectFramed(ok ? accepted : refused) + (withXML ? objectFramed(xml) : "");
            const QueryRun run = runScriptedQuery(env, chunkedResponse("200 OK", body), options);
            EXPECT_EQ(run.finals, 1);
            // Comparing the whole vector also catches a transcription announced twice, once for
            // each of the two objects.
            EXPECT_EQ(transcriptions, ok ? std::vector<std::string>{"what is the weather"} : std::vector<std::string>{});
        }
}

namespace {

// Records the manager's view of the run into the shared order.
class OrderRecordingQueryDelegate : public QuilloVoiceSearchQueryDelegate {
public:
    // Holds only a reference, so the vector must outlive the delegate.
    explicit OrderRecordingQueryDelegate(std::vector<std::string>& order) : order_(order) {}
    void quilloVoiceSearchQueryDidEndRecording(QuilloVoiceSearchQuery*) override {}
    // Hands the error back unchanged, so the code checked at the end is the one the query itself
    // chose.
    platform::Error replaceQuilloVoiceSearchQueryError(const platform::Error& error) override { return error; }
    void quilloVoiceSearchQueryDidComplete(QuilloVoiceSearchQuery*, const std::shared_ptr<QuilloDataCommandResult>&,
                                           const std::optional<platform::Error>&) override {
        order_.push_back("delegate");
    }

private:
    std::vector<std::string>& order_;
};

} // namespace

TEST(VoiceSearchQuery, CancellingAnActiveRunReportsHandlerThenDelegateThenTheCancelOnTheMainQueue) {
    TestEnvironment env;
    // Set in the server's handler and read by the waiting test, hence atomic.
    std::atomic<bool> heard{false};
    streamwire::test::LoopbackServer server([&](Peer& peer) {
        (void)peer.readUntil("\r\n\r\n");
        // Set after the whole request head has arrived, so the cancel is sure to meet a request
        // already under way.
        heard = true;
        (void)peer.waitForClientClose(); // never answers
    });
    auto audio = VQAudioManager::instance();
    audio->configureWithPreferredInputSampleRate(16000, 16000, false, true, true, true);
    std::vector<std::string> order; // main queue only
    std::optional<platform::Error> reported;
    // The test keeps its own shared pointer, so the delegate lives to the end however the query
    // holds it.
    auto delegate = std::make_shared<OrderRecordingQueryDelegate>(order);
    auto query = QuilloVoiceSearchQuery::init();
    query->setDelegate(delegate);
    const std::string info = R"({"RequestID":"r2"})";
    query->startWithEndPointURL(server.url("/v1/audio"), {}, "r2", "u1", "client", kScriptedKey, "1700000000",
                                platform::Data(info.begin(), info.end()), nullptr, nullptr,
                                [&](const std::optional<platform::Error>& error, const platform::Data&,
                                    const QuilloVoiceSearchResult&, const std::optional<platform::Value>&,
                                    const std::shared_ptr<const VQReportingSearchMetrics>&, bool final) {
                                    // Earlier reports would add entries and blur the order, so
                                    // only the final one is recorded.
                                    if (!final) return;
                                    order.push_back("handler");
                                    reported = error;
                                });
    ASSERT_TRUE(env.runUntil([&] { return heard.load(); }));
    query->cancelVoiceSearchWithReason(std::nullopt, [&] { order.push_back("cancel"); });
    // Three entries end the wait, and the drain after it lets a surplus fourth arrive, which the
    // comparison of the whole vector would then reveal.
    ASSERT_TRUE(env.runUntil([&] { return order.size() == 3; }));
    env.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "delegate", "cancel"}));
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->domain, QuilloVoiceSearchErrorDomain);
    // A cancel without a reason is reported as code 1 in the voice search domain.
    EXPECT_EQ(reported->code, 1);
}
