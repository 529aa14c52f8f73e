/*
 * Checks the streaming and text-search classes directly: a captured tone is streamed to a service
 * in the same process, and a Collector records what the streaming manager hands back. ServiceRun
 * owns the environment and the service; its voiceQuery() goes through one complete query, from
 * starting capture to the completion call, and returns the Collector for the test to judge. The
 * delegate calls may come from another thread, so the Collector is read under its mutex. The text
 * search needs no audio and is tested through its own callback.
 */
#include "SdkAudioRecorder.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQAuthenticationManager.h"
#include "VQQuillo/VQStreamingAudioManager.h"
#include "VQQuillo/VQWebSocketFileStreamer.h"
#include "VQQuillo/VQWebSocketTextSearch.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <mutex>

using platform::TestEnvironment;

namespace {

constexpr const char* kLocalClient = "varnello-local";
constexpr const char* kLocalKey = "bG9jYWwtdGVzdC1jbGllbnQta2V5LTIwMjY=";
// The RequestID must be the same "svc-1" that voiceQuery() signs for HTTP, since the signature is
// made for that ID.
const std::string kVoiceRequestInfo = "{\"RequestID\":\"svc-1\",\"InputLanguageIETFTag\":\"en-US\"}";

class Collector : public VQStreamingAudioManagerDelegate {
public:
    void streamingAudioManagerDidBecomeReady(VQStreamingAudioManager*, VQResponseFormat format) override {
        std::lock_guard lock(mutex);
        this->format = format;
    }
    void streamingAudioManagerDidReceiveData(VQStreamingAudioManager*, const platform::Data& data, VQResponseDataFormat format,
                                             std::uint64_t status, const std::optional<VQFileStreamer::Headers>&) override {
        std::lock_guard lock(mutex);
        // Pieces keep the deliveries apart with their format number, "0" for JSON and "1" for XML;
        // body joins the text, because over HTTP a piece need not be one whole object.
        pieces.emplace_back(std::to_string(format), std::string(data.begin(), data.end()));
        body.append(data.begin(), data.end());
        this->status = status;
    }
    void streamingAudioManagerDidCompleteWithError(VQStreamingAudioManager*,
                                                   const std::optional<platform::Error>& error) override {
        std::lock_guard lock(mutex);
        // Counted instead of noted as a flag, so a second completion would show.
        ++completions;
        // Stored as the domain, a space and the number, so one comparison covers both; an empty
        // text means the query completed without an error.
        if (error) this->error = error->domain + " " + std::to_string(error->code);
    }
    std::mutex mutex;
    VQResponseFormat format = 0;
    std::vector<std::pair<std::string, std::string>> pieces;
    std::string body;
    std::uint64_t status = 0;
    int completions = 0;
    std::string error;
};

struct ServiceRun {
    TestEnvironment env;
    service::VarnelloService service;
    std::uint16_t port = 0;

    explicit ServiceRun(std::string answer) : service(config(std::move(answer))) { port = *service.start(0); }
    static service::ServiceConfig config(std::string answer) {
        service::ServiceConfig config;
        config.voice.answer = std::move(answer);
        config.voice.partialEveryPackets = 10;
        return config;
    }

    // A raw-mode capture of a tone, streamed to the service; stops listening, then streaming.
    std::shared_ptr<Collector> voiceQuery(const std::string& scheme, const std::string& key) {
        auto collector = std::make_shared<Collector>();
        auto manager = VQStreamingAudioManager::init();
        manager->setDelegate(collector);
        auto audio = VQAudioManager::instance();
        audio->configureWithPreferredInputSampleRate(16000, 16000, false, true, true, true);
        bool listening = false;
        audio->startListeningWithCompletionHandler([&](std::optional<platform::Error>) { listening = true; });
        EXPECT_TRUE(env.runUntil([&] { return listening; }));
        VQFileStreamer::Headers headers;
        if (scheme == "http") {
            // The request info is 52 bytes long, so the header says 52. It is counted from the
            // same constant that is sent, so the two cannot drift apart.
            headers["Quillo-Request-Info-Length"] = std::to_string(kVoiceRequestInfo.size());
            // Over HTTP the request itself is signed.
            auto signature = VQAuthenticationManager::instance()->authenticationHeadersForRequestID("svc-1", "user", kLocalClient,
                                                                                                    key, "1700000000");
            if (signature) headers.insert(signature->begin(), signature->end());
        }
        manager->startStreamingToURL(scheme + "://127.0.0.1:" + std::to_string(port) + "/v1/audio", headers, kLocalClient, key,
                                     false, true, platform::Data(kVoiceRequestInfo.begin(), kVoiceRequestInfo.end()));
        env.drain();
        const auto tone = testsupport::toneSamples(300, 16000, 0.4);
        // 1600 samples at 16000 a second are a tenth of a second a write.
        for (std::size_t at = 0; at < tone.size(); at += 1600) audio->writeRawAudioData(pcmData(tone, at, 1600));
        audio->writeRawAudioData(nullptr);
        bool stopped = false;
        // Capture stops before streaming does, so the audio still on its way can reach the service
        // before the stream is closed.
        audio->stopListeningWithCompletionHandler([&](std::optional<platform::Error>) { stopped = true; });
        EXPECT_TRUE(env.runUntil([&] { return stopped; }));
        manager->stopStreaming();
        EXPECT_TRUE(env.runUntil([&] {
            // The lock is taken anew at each check and let go between them; holding it across the
            // wait would keep the delegate from recording the completion.
            std::lock_guard lock(collector->mutex);
            return collector->completions > 0;
        }));
        // Gives a late second completion the chance to arrive before the tests expect exactly one.
        env.drain();
        return collector;
    }
};

} // namespace

TEST(VoiceServiceQueryTest, AVoiceQueryGetsPartialsThenTheAnswerOverEitherTransport) {
    struct Case {
        std::string scheme;
        std::string answer;
        VQResponseFormat format;
        std::string fixtureStart;
    };
    const std::vector<Case> cases = {
        {"ws", "json", VQResponseFormatWebSocket, "{\"Format\":\"QuilloServer\""},
        {"ws", "xml", VQResponseFormatWebSocket, "<?xml"},
        {"http", "json", VQResponseFormatHTTP, "{\"Format\":\"QuilloServer\""},
        {"http", "xml", VQResponseFormatHTTP, "<?xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme + " " + c.answer);
        ServiceRun run(c.answer);
        auto result = run.voiceQuery(c.scheme, kLocalKey);
        std::lock_guard lock(result->mutex);
        EXPECT_EQ(result->completions, 1);
        EXPECT_EQ(result->error, "");
        EXPECT_EQ(result->format, c.format);
        EXPECT_EQ(result->status, 200u);
        EXPECT_NE(result->body.find("\"PartialTranscript\""), std::string::npos) << result->body;
        // Searched for in the whole body, since the partials come ahead of the answer in it.
        EXPECT_NE(result->body.find(c.fixtureStart), std::string::npos) << result->body;
        if (c.scheme == "ws") {
            // One object a message: partials as JSON, the answer in its own format.
            ASSERT_GE(result->pieces.size(), 2u);
            EXPECT_EQ(result->pieces.front().first, "0");
            EXPECT_EQ(result->pieces.back().first, c.answer == "xml" ? "1" : "0");
            EXPECT_EQ(result->pieces.back().second.rfind(c.fixtureStart, 0), 0u);
        }
    }
}

TEST(VoiceServiceQueryTest, TheServiceRefusesAWrongKeyAndFailsOnRequest) {
    {
        // Each block has a run of its own, so the first service is gone before the second starts.
        ServiceRun run("json");
        auto result = run.voiceQuery("ws", "d3Jvbmcta2V5LXdyb25nLWtleQ==");
        std::lock_guard lock(result->mutex);
        EXPECT_EQ(result->error, std::string(VQWebSocketFileStreamerErrorDomain) + " 4");
        EXPECT_EQ(result->completions, 1);
    }
    {
        ServiceRun run("error");
        auto result = run.voiceQuery("ws", kLocalKey);
        std::lock_guard lock(result->mutex);
        // The service answers with a status error.
        EXPECT_EQ(result->completions, 1);
        // The failure is looked for in the answer's text: the service sends it as data, and the
        // stream still completes.
        EXPECT_NE(result->body.find("\"Status\":\"Error\""), std::string::npos) << result->body;
    }
}

TEST(VoiceServiceQueryTest, ATextQueryGetsTheJsonAndTheXmlAnswer) {
    ServiceRun run("json");
    const std::string info = "{\"RequestID\":\"text-1\"}";
    // The query stands percent-encoded in the address and plain in the argument below: %20 is the
    // space of "weather today".
    platform::URLRequest request("ws://127.0.0.1:" + std::to_string(run.port) + "/v1/text?query=weather%20today");
    int calls = 0;
    std::optional<platform::Error> error;
    std::optional<platform::Data> xml;
    std::optional<platform::Dictionary> json;
    auto search = VQWebSocketTextSearch::initWithRequest(
        request, "weather today", platform::Data(info.begin(), info.end()), kLocalClient, kLocalKey,
        [&](std::optional<platform::Error> e, const std::string&, std::optional<platform::Data> x,
            std::optional<platform::Dictionary> j, const platform::Value&, const platform::Value&) {
            ++calls;
            error = e;
            xml = x;
            json = j;
        });
    search->start();
    ASSERT_TRUE(run.env.runUntil([&] { return calls > 0; }));
    // Leaves room for a second call after the first, which the count of 1 then rules out.
    run.env.drain();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error) << error->debugDescription();
    ASSERT_TRUE(json);
    EXPECT_EQ(platform::Value(*json)["Status"].stringValue(), "OK");
    // The one call carries both forms, though the service was set up for "json".
    ASSERT_TRUE(xml);
    EXPECT_EQ(std::string(xml->begin(), xml->end()).rfind("<?xml", 0), 0u);
}
