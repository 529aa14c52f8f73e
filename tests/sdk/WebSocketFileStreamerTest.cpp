/*
 * Runs a VQWebSocketFileStreamer against a ScriptedWebSocketPeer, whose script plays the server,
 * and checks both what the client sent and what its delegate heard. StreamerRun holds the test
 * environment, the streamer and a Recorder that turns each callback into a string, so a sequence
 * of events compares as one vector. A test starts the streamer, appends the request information
 * before any audio, and runs the environment until a condition holds. Time-outs are reached by
 * advancing the environment's clock instead of sleeping.
 */
#include "VQQuillo/VQWebSocketFileStreamer.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/TestEnvironment.h"

#include "ScriptedWebSocketPeer.h"

#include <gtest/gtest.h>

#include <mutex>

using platform::TestEnvironment;
using sdktest::ScriptedWebSocketPeer;
using Session = ScriptedWebSocketPeer::Session;

namespace {

// The expected handshake text below spells this ID out, so the two have to change together.
constexpr const char* kClientID = "varnello-test";
constexpr const char* kClientKey = "c2VjcmV0LWtleS1mb3ItdGVzdHM="; // URL-safe Base64
const std::string kRequestInfo = "{\"RequestID\":\"r-1\"}";

class Recorder : public VQFileStreamerDelegate {
public:
    void fileStreamerDidComplete(VQFileStreamer*) override { add("complete"); }
    void fileStreamerDidReceiveData(VQFileStreamer*, const platform::Data& data, VQResponseDataFormat format) override {
        // The format is written as its number: the tests expect 0 for JSON answers and 1 for the
        // rest.
        add("data " + std::to_string(format) + " " + std::string(data.begin(), data.end()));
    }
    void fileStreamerDidFailWithError(VQFileStreamer*, const platform::Error& error) override {
        add("fail " + error.domain + " " + std::to_string(error.code));
    }
    std::vector<std::string> events() const {
        // The copy is made under the lock, so a test can inspect it while callbacks go on adding
        // events.
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// Gives only the domain and the code; callers put "fail " in front to match what Recorder writes.
std::string domain(long code) { return std::string(VQWebSocketFileStreamerErrorDomain) + " " + std::to_string(code); }

// The environment is declared first, so it is built before the streamer and destroyed after it.
struct StreamerRun {
    TestEnvironment env;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<VQWebSocketFileStreamer> streamer;

    explicit StreamerRun(const std::string& url, const std::string& key = kClientKey) {
        streamer = VQWebSocketFileStreamer::initWithURL(url, kClientID, key);
        streamer->setDelegate(recorder);
    }
    void append(const std::string& block) {
        streamer->appendBytes(reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
    }
    // Waits for at least count events. More may have arrived by then, so callers still compare the
    // contents.
    bool waitForEvents(std::size_t count) {
        return env.runUntil([&] { return recorder->events().size() >= count; });
    }
};

} // namespace

TEST(WebSocketFileStreamerTest, SpeaksTheHandshakeThenSendsTheQueryAndPassesEachAnswerOn) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
        p.handshake(s);
        p.readToEnd(s);
        (void)s.sendText("{\"partial\":\"one\"}");
        (void)s.sendBinary(ScriptedWebSocketPeer::gzip("{\"final\":\"one two\"}"));
        (void)s.sendText("<result><text>one two</text></result>");
        (void)s.close(1000, "");
    });
    StreamerRun run(peer.url());
    // Blocks appended during the handshake wait for the acceptance; the close is remembered.
    run.append(kRequestInfo);
    // Two blocks go in before start() and one after it; the messages must still leave in the order
    // of the calls.
    run.append("audio-1");
    run.streamer->start();
    run.append("audio-2");
    run.streamer->close();
    // The repeated close must not add a second end marker: exactly six messages are expected
    // below.
    run.streamer->close();

    ASSERT_TRUE(run.waitForEvents(4));
    // The second answer was sent as gzipped binary but reaches the delegate as plain JSON.
    EXPECT_EQ(run.recorder->events(), (std::vector<std::string>{"data 0 {\"partial\":\"one\"}", "data 0 {\"final\":\"one two\"}",
                                                                "data 1 <result><text>one two</text></result>", "complete"}));
    auto sent = peer.received();
    // Two handshake messages, the request information, two audio blocks and the end marker. The
    // assertion also guards the indexing that follows.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0], "text {\"version\":\"1.0-vq\"}");
    EXPECT_EQ(sent[1], "text {\"access_id\":\"varnello-test\",\"signature\":\"" +
                           ScriptedWebSocketPeer::signature(kClientKey, "n0nce") + "\"}");
    // rfind at position 0 is a prefix test. It has to pass before substr(7) strips the seven
    // characters of "binary ".
    ASSERT_EQ(sent[2].rfind("binary ", 0), 0u);
    EXPECT_EQ(ScriptedWebSocketPeer::gunzip(sent[2].substr(7)), kRequestInfo);
    EXPECT_EQ(sent[3], "binary audio-1");
    EXPECT_EQ(sent[4], "binary audio-2");
    EXPECT_EQ(sent[5], "text {\"endOfAudio\":true}");
    EXPECT_EQ(run.streamer->statusCode(), 200u);
}

TEST(WebSocketFileStreamerTest, TheLeadingBlockIsTheFirstMessageCompressedWhenEverItComes) {
    struct Case {
        const char* name;
        std::string leading;
        bool afterHandshake; // a loaded machine can finish the handshake before the first block
    };
    const std::vector<Case> cases = {
        {"empty, during the handshake", "", false},
        {"the query, after the handshake", kRequestInfo, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
            p.handshake(s);
            p.readToEnd(s);
            (void)s.close(1000, "");
        });
        StreamerRun run(peer.url());
        run.streamer->start();
        if (c.afterHandshake) {
            // Waiting for Streaming forces the late order: the handshake is over before the first
            // block is appended.
            ASSERT_TRUE(run.env.runUntil([&] { return run.streamer->state() == VQWebSocketFileStreamer::Streaming; }));
        }
        // An append of no bytes still counts as the leading block. If it were skipped, "audio"
        // would become the compressed first message and only four messages would arrive.
        run.append(c.leading);
        run.append("audio");
        run.streamer->close();
        ASSERT_TRUE(run.waitForEvents(1));
        const auto sent = peer.received();
        ASSERT_EQ(sent.size(), 5u);
        // An empty leading block stays an empty message: there is nothing to compress.
        ASSERT_EQ(sent[2].rfind("binary ", 0), 0u);
        // For the empty case sent[2] is just "binary ", seven characters long, so substr(7) starts
        // at its end and validly yields an empty string.
        EXPECT_EQ(c.leading.empty() ? sent[2].substr(7) : ScriptedWebSocketPeer::gunzip(sent[2].substr(7)), c.leading);
        EXPECT_EQ(sent[3], "binary audio");
    }
}

TEST(WebSocketFileStreamerTest, HandshakeFaultsEndTheQueryWithTheirCode) {
    // A refused upgrade is expected with the StreamWire domain and code, not with the streamer's
    // own.
    const auto refused = std::string(streamwire::kStreamWireErrorDomain) + " " +
                         std::to_string(static_cast<long>(streamwire::WireErrorCode::UpgradeRefused));
    struct Case {
        const char* name;
        ScriptedWebSocketPeer::Script script;
        // 0 lets the upgrade through. The row with 403 needs no script, and its status is the
        // refusal's instead of 200.
        int refuseWith;
        // One row passes a key that is not Base64. The server's reply there is valid, so the
        // failure comes from the authentication manager, with its domain and code 1.
        std::string key;
        std::vector<std::string> expected; // the first events
        std::uint64_t status;
    };
    // Answers the client's first message with the given text. The reply is captured by value
    // because the script runs after this call has returned; the last read keeps the server from
    // closing first, so the client has to end the session.
    const auto replyToVersion = [](std::string reply) {
        return [reply](ScriptedWebSocketPeer& p, Session& s) {
            p.read(s);
            (void)s.sendText(reply);
            p.read(s);
        };
    };
    const std::vector<Case> cases = {
        {"server error", replyToVersion("{\"status\":\"error\"}"), 0, kClientKey, {"fail " + domain(4), "complete"}, 200},
        {"not JSON", replyToVersion("nonsense"), 0, kClientKey, {"fail " + domain(3), "complete"}, 200},
        {"no nonce", replyToVersion("{\"status\":\"ok\"}"), 0, kClientKey, {"fail " + domain(3), "complete"}, 200},
        {"unknown status", replyToVersion("{\"status\":\"later\"}"), 0, kClientKey, {"fail " + domain(3), "complete"}, 200},
        {"broken gzip",
         [](ScriptedWebSocketPeer& p, Session& s) {
             // A binary reply is taken as gzip, so bytes that do not inflate fail with code 3,
             // like a reply that is not JSON.
             p.read(s);
             (void)s.sendBinary("not gzip");
             p.read(s);
         },
         0,
         kClientKey,
         {"fail " + domain(3), "complete"},
         200},
        {"undecodable client key",
         replyToVersion("{\"status\":\"ok\",\"nonce\":\"n\"}"),
         0,
         "not*base64!",
         {"fail " + std::string(VQAuthenticationManager::kErrorDomain) + " 1", "complete"},
         200},
        {"refused upgrade", {}, 403, kClientKey, {"fail " + refused, "complete"}, 403},
        {"answer over the cap",
         [](ScriptedWebSocketPeer& p, Session& s) {
             // The handshake succeeds here. The fault is one message a single byte over the cap,
             // and no data event may precede the failure.
             p.handshake(s);
             (void)s.sendText(std::string(VQWebSocketFileStreamer::kMaxMessageBytes + 1, 'x'));
             p.read(s);
         },
         0,
         kClientKey,
         {"fail " + domain(3), "complete"},
         200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWebSocketPeer peer(c.script, c.refuseWith);
        StreamerRun run(peer.url(), c.key);
        run.streamer->start();
        ASSERT_TRUE(run.waitForEvents(c.expected.size()));
        const auto events = run.recorder->events();
        // Only the leading events are compared, since another completion may follow them. The wait
        // above guarantees that the range exists.
        EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + c.expected.size()), c.expected);
        EXPECT_EQ(run.streamer->statusCode(), c.status);
        // Where the script ends in a read, it finishes only once the client has sent something
        // more or gone, so this also checks that no session is left hanging.
        ASSERT_TRUE(run.env.runUntil([&] { return peer.finished(); }));
    }
}

TEST(WebSocketFileStreamerTest, CancelReportsOnlyCancelled) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
        p.handshake(s);
        p.readToEnd(s);
    });
    StreamerRun run(peer.url());
    run.streamer->start();
    run.append(kRequestInfo);
    // The cancel has to hit an established session, not one still in its handshake.
    ASSERT_TRUE(run.env.runUntil([&] { return run.streamer->state() == VQWebSocketFileStreamer::Streaming; }));
    run.streamer->cancel();
    ASSERT_TRUE(run.waitForEvents(1));
    ASSERT_TRUE(run.env.runUntil([&] { return peer.finished(); }));
    // Once the peer is done and pending work has run, a stray "complete" would have been recorded.
    // Unlike the other failures here, a cancel is not followed by one.
    run.env.drain();
    EXPECT_EQ(run.recorder->events(), std::vector<std::string>{"fail " + domain(1)});
}

TEST(WebSocketFileStreamerTest, FifteenSecondsOfServerSilenceTimeTheQueryOut) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
        p.handshake(s);
        p.readToEnd(s); // then says nothing
        // Holds the connection open, so that silence and not a close ends the query.
        p.read(s);
    });
    StreamerRun run(peer.url());
    run.streamer->start();
    run.append(kRequestInfo);
    run.streamer->close();
    // Version, signature, request information and end marker make four. The clock must not move
    // before the last of them is out.
    ASSERT_TRUE(run.env.runUntil([&] { return peer.received().size() == 4; }));
    run.env.advance(14);
    run.env.drain();
    EXPECT_TRUE(run.recorder->events().empty());
    // 14 s passed without an event; this second makes 15 and sets the time-out off.
    run.env.advance(1);
    ASSERT_TRUE(run.waitForEvents(2));
    EXPECT_EQ(run.recorder->events(), (std::vector<std::string>{"fail " + domain(5), "complete"}));
}

// A server that keeps talking after the audio never lets the inactivity time-out come: the answer
// still has to be whole fifteen seconds after the end of the audio.
TEST(WebSocketFileStreamerTest, AnAnswerThatNeverEndsTimesOutFifteenSecondsAfterTheAudio) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
        p.handshake(s);
        p.readToEnd(s);
        // Until the client goes.
        while (s.sendText("{\"Format\":\"QuilloVoiceQueryPartialTranscript\",\"PartialTranscript\":\"what\"}")) {}
    });
    StreamerRun run(peer.url());
    run.streamer->start();
    run.append(kRequestInfo);
    run.streamer->close();
    ASSERT_TRUE(run.env.runUntil([&] { return peer.received().size() == 4; }));
    run.env.drain();
    run.env.advance(10);
    // A message after the advance restarts the inactivity time-out; the answer's stays.
    const auto seen = run.recorder->events().size();
    // At least one message must come in after the 10 s step, or the inactivity time-out would run
    // out together with the answer's.
    ASSERT_TRUE(run.waitForEvents(seen + 1));
    // Now 15 s have passed since the end of the audio but only 5 s since a message that followed
    // the first step, so just the answer's limit can expire.
    run.env.advance(5);
    // The number of partial answers is open, so the wait looks at the last event instead of a
    // count.
    ASSERT_TRUE(run.env.runUntil([&] {
        const auto events = run.recorder->events();
        return events.size() >= 2 && events.back() == "complete";
    }));
    const auto events = run.recorder->events();
    EXPECT_EQ(events[events.size() - 2], "fail " + domain(5));
}

TEST(WebSocketFileStreamerTest, AnAnswerLargerThanItsCapInAllEndsTheQuery) {
    ScriptedWebSocketPeer peer([](ScriptedWebSocketPeer& p, Session& s) {
        p.handshake(s);
        // Half the message cap, so no single message is refused and only the total can end the
        // query.
        const std::string piece(VQWebSocketFileStreamer::kMaxMessageBytes / 2, 'x');
        // The bound is inclusive, so the total goes past the cap: if the cap were four pieces,
        // sent would run from 0 to 4 pieces and five would go out.
        for (std::size_t sent = 0; sent <= VQWebSocketFileStreamer::kMaxAnswerBytes; sent += piece.size())
            if (!s.sendText(piece)) return;
        p.read(s);
    });
    StreamerRun run(peer.url());
    run.streamer->start();
    run.append(kRequestInfo);
    // The streamer is not closed here, so the completion has to come from the failure itself.
    ASSERT_TRUE(run.env.runUntil([&] {
        const auto events = run.recorder->events();
        return !events.empty() && events.back() == "complete";
    }));
    const auto events = run.recorder->events();
    // Every message within the cap is passed on, then the query fails (a later close adds only
    // another completion).
    const std::size_t within = VQWebSocketFileStreamer::kMaxAnswerBytes / (VQWebSocketFileStreamer::kMaxMessageBytes / 2);
    // The accepted pieces, the failure and the completion: the indexing below needs all of them.
    ASSERT_GE(events.size(), within + 2);
    for (std::size_t i = 0; i < within; ++i) EXPECT_EQ(events[i].substr(0, 7), "data 1 ") << i;
    EXPECT_EQ(events[within], "fail " + domain(3));
    EXPECT_EQ(events[within + 1], "complete");
}
