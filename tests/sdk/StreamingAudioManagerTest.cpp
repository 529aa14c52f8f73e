#include "QuilloSDK/Quillo.h"
#include "SdkAudioRecorder.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQAudioRecordingManager.h"
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQStreamingAudioManager.h"
#include "VQQuillo/VQWebSocketFileStreamer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "support/AudioFixtures.h"

#include "ScriptedWebSocketPeer.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;
using sdktest::ScriptedWebSocketPeer;
using Session = ScriptedWebSocketPeer::Session;

namespace {

constexpr const char* kManagerKey = "c2VjcmV0LWtleS1mb3ItdGVzdHM=";
const std::string kManagerRequestInfo = "{\"RequestID\":\"m-1\"}";

class ManagerRecorder : public VQStreamingAudioManagerDelegate {
public:
    void streamingAudioManagerDidBecomeReady(VQStreamingAudioManager*, VQResponseFormat format) override {
        add("ready " + std::to_string(format));
    }
    void streamingAudioManagerDidReceiveData(VQStreamingAudioManager*, const platform::Data& data, VQResponseDataFormat format,
                                             std::uint64_t status, const std::optional<VQFileStreamer::Headers>&) override {
        add("data " + std::to_string(format) + " " + std::to_string(status) + " " + std::string(data.begin(), data.end()));
    }
    void streamingAudioManagerDidCompleteWithError(VQStreamingAudioManager*,
                                                   const std::optional<platform::Error>& error) override {
        add(error ? "complete " + error->domain + " " + std::to_string(error->code) : "complete");
    }
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::size_t completions() const {
        const auto all = events();
        return std::count_if(all.begin(), all.end(), [](const std::string& e) { return e.rfind("complete", 0) == 0; });
    }

private:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

struct ManagerRun {
    TestEnvironment env;
    std::shared_ptr<ManagerRecorder> recorder = std::make_shared<ManagerRecorder>();
    std::shared_ptr<VQStreamingAudioManager> manager = VQStreamingAudioManager::init();

    ManagerRun() { manager->setDelegate(recorder); }
    void start(const std::string& url) {
        manager->startStreamingToURL(url, {}, "varnello-test", kManagerKey, false, true,
                                     platform::Data(kManagerRequestInfo.begin(), kManagerRequestInfo.end()));
    }
    // Raw mode at 16 kHz: the host hands in PCM.
    void listen() {
        auto audio = VQAudioManager::instance();
        audio->configureWithPreferredInputSampleRate(16000, 16000, false, true, true, true);
        bool started = false;
        audio->startListeningWithCompletionHandler([&](std::optional<platform::Error>) { started = true; });
        ASSERT_TRUE(env.runUntil([&] { return started; }));
    }
    void feedTone(double seconds) {
        const auto tone = testsupport::toneSamples(440, 16000, seconds);
        for (std::size_t at = 0; at < tone.size(); at += 1600)
            VQAudioManager::instance()->writeRawAudioData(pcmData(tone, at, 1600));
        VQAudioManager::instance()->writeRawAudioData(nullptr); // the host's audio ends
    }
    bool waitForCompletion() {
        const bool done = env.runUntil([&] { return recorder->completions() > 0; });
        if (!done) ADD_FAILURE() << "events so far: " << ::testing::PrintToString(recorder->events());
        return done;
    }
};

std::string streamerError(long code) { return std::string(VQWebSocketFileStreamerErrorDomain) + " " + std::to_string(code); }

} // namespace

TEST(StreamingAudioManagerTest, StreamsTheEncodedCaptureOverAWebSocketAndHandsTheAnswerOnInOrder) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
        p.handshake(s);
        p.readToEnd(s);
        (void)s.sendText("{\"partial\":\"la\"}");
        (void)s.sendText("{\"final\":\"la la\"}");
        (void)s.close(1000, "");
    });
    ManagerRun run;
    run.listen();
    run.start(peer.url());
    // The encoder joins the capture once the start has run.
    ASSERT_TRUE(run.env.runUntil([&] { return !run.recorder->events().empty(); }));
    run.env.drain();
    // Less than the encoder's half second of frame buffer: a host feeds in real time.
    run.feedTone(0.4);
    // As the voice query does: the recording ends, then the streaming.
    bool stopped = false;
    VQAudioManager::instance()->stopListeningWithCompletionHandler([&](std::optional<platform::Error>) { stopped = true; });
    ASSERT_TRUE(run.env.runUntil([&] { return stopped; }));
    run.manager->stopStreaming();
    ASSERT_TRUE(run.waitForCompletion()) << ::testing::PrintToString(peer.received());
    run.env.drain();
    EXPECT_EQ(run.recorder->events(), (std::vector<std::string>{"ready 2", "data 0 200 {\"partial\":\"la\"}",
                                                                "data 0 200 {\"final\":\"la la\"}", "complete"}));
    EXPECT_TRUE(run.manager->didReceiveAudio());

    // The request information first, then the Speex header and frames, then the end:
    // the encoder's last frames are not cut off by the stop.
    const auto sent = peer.received();
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(ScriptedWebSocketPeer::gunzip(sent[2].substr(7)), kManagerRequestInfo);
    EXPECT_EQ(sent.back(), "text {\"endOfAudio\":true}");
    std::size_t audioBytes = 0;
    for (std::size_t i = 3; i + 1 < sent.size(); ++i) {
        ASSERT_EQ(sent[i].rfind("binary ", 0), 0u);
        audioBytes += sent[i].size() - 7;
    }
    EXPECT_GT(audioBytes, 20u * 100); // twenty frames; quality 10 at 16 kHz takes over 100 bytes a frame
}

TEST(StreamingAudioManagerTest, TheSchemePicksTheStreamerAndEveryStartEndsOnce) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
        p.read(s);
        (void)s.sendText("{\"status\":\"error\"}"); // the streamer fails, then completes
        p.read(s);
    });
    const std::string port = peer.url().substr(std::string("ws://127.0.0.1:").size());
    struct Case {
        std::string url;
        std::string ready;
        std::string completion; // prefix
    };
    const std::vector<Case> cases = {
        {"ws://127.0.0.1:" + port, "ready 2", "complete " + streamerError(4)},
        {"WS://127.0.0.1:" + port, "ready 2", "complete " + streamerError(4)},
        // Nothing listens on port 1: the connection fails, once.
        {"wss://127.0.0.1:1/v1/audio", "ready 2", "complete StreamWireErrorDomain"},
        {"HTTPS://127.0.0.1:1/v1/audio", "ready 1", "complete "},
        {"ftp://127.0.0.1:" + port, "ready 0", "complete NSURLErrorDomain " + std::to_string(platform::URLError::UnsupportedURL)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ManagerRun run;
        run.start(c.url);
        run.manager->stopStreaming();
        ASSERT_TRUE(run.waitForCompletion());
        run.env.advance(1);
        run.env.drain();
        const auto events = run.recorder->events();
        ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
        EXPECT_EQ(events[0], c.ready);
        EXPECT_EQ(events[1].rfind(c.completion, 0), 0u) << events[1];
    }
}

TEST(StreamingAudioManagerTest, ANewStartDropsTheOldQueryUnreported) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
        p.handshake(s);
        p.readToEnd(s);
        (void)s.sendText("{\"final\":\"x\"}");
        (void)s.close(1000, "");
    });
    ManagerRun run;
    run.start(peer.url());
    run.start(peer.url());
    run.manager->stopStreaming();
    ASSERT_TRUE(run.waitForCompletion()) << ::testing::PrintToString(peer.received());
    run.env.drain();
    EXPECT_EQ(run.recorder->events(),
              (std::vector<std::string>{"ready 2", "ready 2", "data 0 200 {\"final\":\"x\"}", "complete"}));
}

TEST(StreamingAudioManagerTest, ACaptureFailureAfterTheStopEndsTheQueryOnce) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
        p.handshake(s);
        p.readToEnd(s);
        p.read(s); // silent until the client goes
    });
    ManagerRun run;
    run.start(peer.url());
    run.manager->stopStreaming();
    ASSERT_TRUE(run.env.runUntil([&] { return peer.received().size() >= 4; }));
    platform::Dictionary info;
    info[VQNotificationObjectKey] = platform::Value(
        platform::Dictionary{{"domain", platform::Value(VQAudioManagerErrorDomain)}, {"code", platform::Value(7LL)}});
    platform::NotificationCenter::defaultCenter().post(VQAudioManagerRenderDidFailNotification, nullptr, info);
    ASSERT_TRUE(run.waitForCompletion());
    run.manager->cancelStreaming();
    run.env.advance(VQWebSocketFileStreamer::kInactivityTimeout);
    ASSERT_TRUE(run.env.runUntil([&] { return peer.finished(); }));
    run.env.drain();
    EXPECT_EQ(run.recorder->events(),
              (std::vector<std::string>{"ready 2", std::string("complete ") + VQAudioManagerErrorDomain + " 7"}));
}
