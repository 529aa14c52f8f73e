#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQHTTPSocketFileStreamer.h"
#include "library/StreamWire/LoopbackServer.h"
#include "library/StreamWire/WireTestData.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/HTTPCookieStorage.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using platform::TestEnvironment;
using streamwire::test::LoopbackServer;
using streamwire::test::Peer;

namespace {

const std::string kAnswer = "\n13\n{\"partial\":\"one\"}\n17\n{\"final\":\"two three\"}</corvane>";
constexpr const char* kLastChunk = "0\r\n\r\n";

class RecordingDelegate : public VQFileStreamerDelegate {
public:
    void fileStreamerDidComplete(VQFileStreamer* streamer) override {
        events.push_back("complete");
        body = static_cast<VQHTTPSocketFileStreamer*>(streamer)->responseBodyData();
    }
    void fileStreamerDidReceiveData(VQFileStreamer*, const platform::Data& data, VQResponseDataFormat format) override {
        events.push_back("data");
        received.insert(received.end(), data.begin(), data.end());
        formats.push_back(format);
    }
    void fileStreamerDidFailWithError(VQFileStreamer*, const platform::Error& error) override {
        events.push_back("fail");
        errors.push_back(error);
    }
    int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
    std::string receivedText() const { return std::string(received.begin(), received.end()); }

    std::vector<std::string> events;
    std::vector<platform::Error> errors;
    std::vector<VQResponseDataFormat> formats;
    platform::Data received;
    platform::Data body;
};

void append(VQHTTPSocketFileStreamer& streamer, const std::string& text) {
    streamer.appendBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// What the server saw of one request.
struct Seen {
    std::mutex mutex;
    std::vector<std::string> heads;
    std::vector<std::string> bodies;

    void add(const std::string& head, const std::string& body) {
        std::lock_guard lock(mutex);
        heads.push_back(head);
        bodies.push_back(body);
    }
    std::size_t size() {
        std::lock_guard lock(mutex);
        return heads.size();
    }
};

// Reads the head and the whole chunked body (up to its last chunk).
void readRequest(Peer& peer, Seen& seen) {
    const auto head = peer.readUntil("\r\n\r\n");
    const auto body = peer.readUntil(std::string("\r\n") + kLastChunk);
    seen.add(head.value_or(""), body ? body->substr(0) : "");
}

class HTTPSocketFileStreamerTest : public ::testing::Test {
protected:
    std::shared_ptr<VQHTTPSocketFileStreamer> makeStreamer(const std::string& url, VQFileStreamer::Headers headers = {}) {
        auto streamer = VQHTTPSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(url, std::move(headers));
        streamer->setDelegate(delegate_);
        return streamer;
    }
    bool waitFor(const std::string& event, int times = 1) {
        return env_.runUntil([&] { return delegate_->count(event) >= times; });
    }

    TestEnvironment env_;
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

} // namespace

TEST_F(HTTPSocketFileStreamerTest, SendsTheHeadThenEachBlockAsAChunkAndKeepsAnswerCookies) {
    platform::HTTPCookie stored;
    stored.name = "session";
    stored.value = "s1";
    stored.domain = "127.0.0.1";
    platform::HTTPCookieStorage::sharedHTTPCookieStorage().setCookie(stored);

    Seen seen;
    LoopbackServer server([&](Peer& peer) {
        readRequest(peer, seen);
        peer.write("HTTP/1.1 200 OK\r\nSet-Cookie: answer=a1; Path=/\r\nContent-Length: 2\r\n\r\n{}");
    });
    auto streamer = makeStreamer(server.url("/a/b/?x=1"), {{"content-type", "audio/speex"}, {"X-Caller", "c"}});
    streamer->start();
    append(*streamer, "abc");
    append(*streamer, "");
    append(*streamer, std::string(300, 'q'));
    streamer->close();
    streamer->close();
    append(*streamer, "late"); // behind the last chunk it would not be body

    ASSERT_TRUE(waitFor("complete"));
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"data", "complete"}));
    EXPECT_EQ(delegate_->receivedText(), "{}");
    EXPECT_EQ(streamer->statusCode(), 200u);
    ASSERT_EQ(seen.size(), 1u);
    const std::string& head = seen.heads[0];
    EXPECT_EQ(head.rfind("POST /a/b/?x=1 HTTP/1.1\r\n", 0), 0u) << head;
    for (const char* line : {"\r\nAccept: */*\r\n", "\r\ncontent-type: audio/speex\r\n", "\r\nHost: 127.0.0.1:",
                             "\r\nTransfer-Encoding: chunked\r\n", "\r\nAccept-Encoding: identity, gzip\r\n",
                             "\r\nConnection: close\r\n", "\r\nCookie: session=s1\r\n", "\r\nX-Caller: c\r\n"})
        EXPECT_NE(head.find(line), std::string::npos) << line << " in " << head;
    EXPECT_EQ(head.find("application/octet-stream"), std::string::npos); // replaced, in any case
    EXPECT_EQ(seen.bodies[0], "3\r\nabc\r\n12c\r\n" + std::string(300, 'q') + "\r\n0\r\n\r\n");
    const auto framed = streamer->chunkedFileData();
    EXPECT_EQ(std::string(framed.begin(), framed.end()), seen.bodies[0]);

    bool kept = false;
    for (const auto& cookie : platform::HTTPCookieStorage::sharedHTTPCookieStorage().cookies())
        kept = kept || (cookie.name == "answer" && cookie.value == "a1");
    EXPECT_TRUE(kept);
}

TEST_F(HTTPSocketFileStreamerTest, AnswersReachTheDelegatePieceByPieceWhileTheUploadRuns) {
    const std::string plain = kAnswer;
    const std::string gzipped = streamwire::test::compress(plain);
    struct Case {
        const char* name;
        bool gzip;
        std::string framing; // "length", "chunked", "endtag", "close"
    };
    const Case cases[] = {
        {"length", false, "length"},   {"chunked", false, "chunked"},   {"end tag", false, "endtag"},
        {"close", false, "close"},     {"gzip length", true, "length"}, {"gzip chunked", true, "chunked"},
        {"gzip close", true, "close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = std::make_shared<RecordingDelegate>();
        const std::string body = c.gzip ? gzipped : plain;
        const std::size_t cut = body.size() / 2;
        std::string first, second;
        std::string head = "HTTP/1.1 200 OK\r\n";
        if (c.gzip) head += "Content-Encoding: gzip\r\n";
        if (c.framing == "length") {
            head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
            first = body.substr(0, cut);
            second = body.substr(cut);
        } else if (c.framing == "chunked" || c.framing == "endtag") {
            head += "Transfer-Encoding: chunked\r\n";
            std::string framed = streamwire::test::chunked(body, cut);
            if (c.framing == "endtag")
                framed.resize(framed.size() - 5); // the server keeps the socket open: only the end tag ends it
            const auto split = framed.find("\r\n", framed.find("\r\n") + 2) + 2; // after the first chunk
            first = framed.substr(0, split);
            second = framed.substr(split);
        } else {
            first = body.substr(0, cut);
            second = body.substr(cut);
        }
        head += "\r\n";
        std::atomic<bool> secondSent{false};
        LoopbackServer server([&](Peer& peer) {
            peer.readUntil("\r\n\r\n");
            peer.readUntil("one\r\n");
            peer.write(head + first);
            peer.readUntil("two\r\n"); // the rest of the answer only after more upload
            peer.write(second);
            secondSent = true;
            if (c.framing == "endtag") peer.waitForClientClose();
        });
        auto streamer = VQHTTPSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(server.url("/"));
        streamer->setDelegate(delegate);
        streamer->start();
        append(*streamer, "one");
        ASSERT_TRUE(env_.runUntil([&] { return !delegate->received.empty(); }));
        EXPECT_FALSE(secondSent.load());
        EXPECT_EQ(delegate->count("complete"), 0);
        append(*streamer, "two");
        ASSERT_TRUE(env_.runUntil([&] { return delegate->count("complete") == 1; }));
        EXPECT_EQ(delegate->receivedText(), plain);
        EXPECT_GE(delegate->count("data"), 2);
        EXPECT_TRUE(delegate->errors.empty());
        EXPECT_EQ(std::string(delegate->body.begin(), delegate->body.end()), plain);
        for (auto format : delegate->formats) EXPECT_EQ(format, VQResponseDataFormatJSON);
        streamer->close();
    }
}

TEST_F(HTTPSocketFileStreamerTest, AnErrorStatusFailsThenCompletesWithAnEmptyBody) {
    LoopbackServer server([&](Peer& peer) {
        peer.readUntil(kLastChunk);
        peer.write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    });
    auto streamer = makeStreamer(server.url("/"));
    streamer->start();
    streamer->close();
    ASSERT_TRUE(waitFor("complete"));
    EXPECT_EQ(delegate_->events.back(), "complete");
    ASSERT_EQ(delegate_->errors.size(), 1u);
    EXPECT_EQ(delegate_->errors[0], HTTPErrorForCode(404));
    EXPECT_TRUE(streamer->responseBodyData().empty());
    EXPECT_EQ(streamer->statusCode(), 404u);
}

TEST_F(HTTPSocketFileStreamerTest, ARefusingServerIsRetriedHalfASecondApartWithinTheRetryDuration) {
    testsupport::RefusingPort refusing;
    auto streamer = makeStreamer(refusing.url("/"));
    streamer->setRetryDuration(1.0);
    streamer->start();
    streamer->close();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitFor("fail", attempt));
        if (attempt < 3) {
            EXPECT_EQ(delegate_->count("complete"), 0);
            env_.advance(0.4);
            env_.drain();
            EXPECT_EQ(delegate_->count("fail"), attempt); // no attempt before the half second
            env_.advance(0.1);
        }
    }
    ASSERT_TRUE(waitFor("complete"));
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"fail", "fail", "fail", "complete"}));
}

TEST_F(HTTPSocketFileStreamerTest, ARetrySendsTheWholeBodyAgainAndNoAnswerByteTwice) {
    Seen seen;
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kAnswer.size()) + "\r\n\r\n";
    LoopbackServer server([&](Peer& peer) {
        readRequest(peer, seen);
        if (seen.size() == 1) {
            peer.write(head + kAnswer.substr(0, 20)); // then the connection breaks off
            return;
        }
        peer.write(head + kAnswer);
    });
    auto streamer = makeStreamer(server.url("/"));
    streamer->setRetryDuration(10);
    streamer->start();
    append(*streamer, "leading");
    append(*streamer, "audio");
    streamer->close();
    ASSERT_TRUE(waitFor("fail"));
    EXPECT_EQ(delegate_->receivedText(), kAnswer.substr(0, 20));
    env_.advance(0.5);
    ASSERT_TRUE(waitFor("complete"));
    EXPECT_EQ(delegate_->receivedText(), kAnswer);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.bodies[0], "7\r\nleading\r\n5\r\naudio\r\n0\r\n\r\n");
    EXPECT_EQ(seen.bodies[1], seen.bodies[0]);
    EXPECT_EQ(std::string(delegate_->body.begin(), delegate_->body.end()), kAnswer);
}

TEST_F(HTTPSocketFileStreamerTest, CancelReportsOnlyTheCancellation) {
    std::atomic<bool> clientLeft{false};
    LoopbackServer server([&](Peer& peer) {
        peer.readUntil("abc\r\n");
        clientLeft = peer.waitForClientClose();
    });
    auto streamer = makeStreamer(server.url("/"));
    streamer->setRetryDuration(10);
    streamer->start();
    append(*streamer, "abc");
    ASSERT_TRUE(env_.runUntil([&] { return server.accepted() == 1; }));
    streamer->cancel();
    ASSERT_TRUE(waitFor("fail"));
    ASSERT_TRUE(env_.runUntil([&] { return clientLeft.load(); }));
    env_.advance(1.0);
    env_.drain();
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(delegate_->errors[0], VQHTTPSocketFileStreamer::socketFileStreamerErrorWithCode(6));
}

TEST_F(HTTPSocketFileStreamerTest, CancelWhileARetryWaitsStartsNoFurtherAttempt) {
    testsupport::RefusingPort refusing;
    auto streamer = makeStreamer(refusing.url("/"));
    streamer->setRetryDuration(10);
    streamer->start();
    ASSERT_TRUE(waitFor("fail"));
    streamer->cancel();
    env_.advance(2);
    env_.drain();
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"fail"}));
}

TEST_F(HTTPSocketFileStreamerTest, ForcedTimeoutsReachabilityAndSilenceEndTheAttempt) {
    struct Case {
        const char* name;
        long code;
        bool retried;
    };
    for (const Case c : {Case{"forced", 5, false}, Case{"reachability", 7, true}, Case{"silent server", 4, true}}) {
        SCOPED_TRACE(c.name);
        auto delegate = std::make_shared<RecordingDelegate>();
        LoopbackServer server([&](Peer& peer) {
            peer.readUntil(kLastChunk);
            peer.waitForClientClose();
        });
        auto streamer = VQHTTPSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(server.url("/"));
        streamer->setDelegate(delegate);
        streamer->setRetryDuration(c.retried ? 0 : 100); // a forced time-out is final whatever the window
        streamer->start();
        streamer->close();
        ASSERT_TRUE(env_.runUntil([&] { return server.accepted() == 1; }));
        if (c.code == 5) {
            streamer->forceTimeoutAfterInterval(2);
            env_.drain();
            env_.advance(2);
        } else if (c.code == 7) {
            platform::NotificationCenter::defaultCenter().post(kVarnelloNetworkReachabilityDidChangeNotification);
        } else {
            // The attempt arms its deadline on its own thread, possibly just after a jump of the
            // clock: move on in steps until it gives up.
            env_.advance(VQHTTPSocketFileStreamerThread::kConnectionTimeout - 1);
            for (int step = 0; step < 40 && delegate->count("complete") == 0; ++step) {
                env_.advance(1);
                env_.runUntil([&] { return delegate->count("complete") == 1; }, 0.3);
            }
        }
        ASSERT_TRUE(env_.runUntil([&] { return delegate->count("complete") == 1; }));
        EXPECT_EQ(delegate->events, (std::vector<std::string>{"fail", "complete"}));
        EXPECT_EQ(delegate->errors[0], VQHTTPSocketFileStreamer::socketFileStreamerErrorWithCode(c.code));
        EXPECT_EQ(server.accepted(), 1);
    }
}

TEST_F(HTTPSocketFileStreamerTest, RestartSendsTheNewHeadersAndTheRebuiltBody) {
    Seen seen;
    LoopbackServer server([&](Peer& peer) {
        if (server.accepted() == 1) { // the first connection is dropped by the restart
            peer.readUntil("\r\n\r\n");
            peer.waitForClientClose();
            return;
        }
        readRequest(peer, seen);
        peer.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    auto streamer = makeStreamer(server.url("/q"), {{"X-Try", "1"}});
    streamer->start();
    std::string upload = "0123456789" + std::string(290, 'a');
    append(*streamer, upload);
    ASSERT_TRUE(env_.runUntil([&] { return server.accepted() == 1; }));

    streamer->replaceExtraHeaders({{"X-Try", "2"}});
    streamer->replaceByteLength(10, platform::Data{'N', 'E', 'W', '!'});
    streamer->replaceByteLength(0, platform::Data{'x'}); // nothing
    streamer->restart();
    ASSERT_TRUE(waitFor("complete"));
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"data", "complete"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen.heads[0].find("\r\nX-Try: 2\r\n"), std::string::npos);
    const std::string rest = "NEW!" + std::string(290, 'a');
    EXPECT_EQ(seen.bodies[0], "80\r\n" + rest.substr(0, 128) + "\r\n80\r\n" + rest.substr(128, 128) + "\r\n26\r\n" +
                                  rest.substr(256) + "\r\n0\r\n\r\n");
    EXPECT_EQ(streamer->streamedFileData().size(), 294u);
}

TEST_F(HTTPSocketFileStreamerTest, ReleasingAStreamerMidAnswerNeitherBlocksNorReports) {
    LoopbackServer server([&](Peer& peer) {
        peer.readUntil("\r\n\r\n");
        peer.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n");
        peer.waitForClientClose();
    });
    auto streamer = makeStreamer(server.url("/"));
    streamer->start();
    ASSERT_TRUE(waitFor("data"));
    streamer.reset();
    env_.advance(1);
    EXPECT_TRUE(env_.drain());
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"data"}));
}
