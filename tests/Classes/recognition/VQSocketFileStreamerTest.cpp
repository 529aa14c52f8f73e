/*
 * Runs VQSocketFileStreamer against loopback servers and checks the bytes it sends, the answers it
 * accepts and when it sends a recording again. The sockets are real, but time is moved by the
 * tests: runUntil waits for network work to reach a state, and advance makes a delayed retry due.
 * RecordingDelegate logs the callbacks in order, and the servers supply the other half of the
 * evidence, namely what arrived.
 */
#include "Classes/recognition/VQSocketFileStreamer.h"
#include "VQSocketFileStreamerTestServer.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;
using testsupport::UploadAnswer;
using testsupport::UploadTestServer;

namespace {

// A complete small answer. Its closing tag matters: when the server leaves the connection open and
// sends no last chunk, that tag is what tells the streamer that the answer is over.
const std::string kAnswer = "<?xml version=\"1.0\"?>\n<corvane><tracks/></corvane>\n";

// The events list holds the callbacks whose order the tests compare. Network activity and the end
// of the upload are kept in separate fields, so they do not disturb those comparisons.
class RecordingDelegate : public VQSocketFileStreamerDelegate {
public:
    void fileStreamerDidComplete(VQSocketFileStreamer& streamer) override {
        events.push_back("complete");
        completions++;
        body = streamer.responseBodyData();
    }
    // Announces that fileStreamerUpdateURL is implemented. The streamer then asks for the URL
    // before each attempt, so the recorded times double as the start times of the attempts.
    bool implementsUpdateURL() const override { return true; }
    std::string fileStreamerUpdateURL(VQSocketFileStreamer&, const std::string& url) override {
        events.push_back("updateURL");
        updateTimes.push_back(platform::Clock::current()->uptime());
        return url;
    }
    // Counted up and down, so 0 after completion means that each begin had its matching end,
    // failed attempts included.
    void fileStreamerDidBeginNetworkActivity(VQSocketFileStreamer&) override { active++; }
    void fileStreamerDidEndNetworkActivity(VQSocketFileStreamer&) override { active--; }
    void fileStreamerRequestDidFailOnPort(VQSocketFileStreamer&) override { events.push_back("failOnPort"); }
    void fileStreamerDidFinishUploading(VQSocketFileStreamer&) override { finishedUploading = true; }
    void fileStreamerDidFailWithError(VQSocketFileStreamer&, const platform::Error& error) override {
        events.push_back("fail");
        errors.push_back(error);
    }

    std::vector<std::string> events;
    std::vector<double> updateTimes;
    std::vector<platform::Error> errors;
    platform::Data body;
    int completions = 0;
    int active = 0;
    bool finishedUploading = false;
};

std::string streamedText(const platform::Data& data) { return std::string(data.begin(), data.end()); }

class VQSocketFileStreamerTest : public ::testing::Test {
protected:
    // Attaches the fixture's delegate. Tests that loop over cases create their own streamer and
    // delegate instead, so counts start from zero in each case.
    std::shared_ptr<VQSocketFileStreamer> makeStreamer(const std::string& url, std::map<std::string, std::string> headers = {}) {
        auto streamer = VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(url, std::move(headers));
        streamer->setDelegate(delegate_);
        return streamer;
    }

    TestEnvironment env_;
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

} // namespace

TEST_F(VQSocketFileStreamerTest, SendsTheHeadAndEachBlockAsAChunkAndTheLastChunkOnce) {
    UploadTestServer server({.body = kAnswer, .keepOpen = false});
    auto streamer = makeStreamer(server.url("/up/?x=1&y=a%20b"), {{"X-Client", "test"}});
    streamer->start();
    const std::string block300(300, 'q');
    // Nothing waits for the connection first. Blocks may be appended before it is up and must
    // still arrive complete and in order.
    streamer->appendBytes(reinterpret_cast<const std::uint8_t*>("abc"), 3);
    // An empty block must put nothing on the wire: in chunked coding a chunk of size 0 marks the
    // end of the body, and the 300 bytes that follow would be lost.
    streamer->appendBytes(nullptr, 0);
    streamer->appendBytes(reinterpret_cast<const std::uint8_t*>(block300.data()), block300.size());
    streamer->close();
    // Closing again must not send a second last chunk; the comparison of the framed body below
    // would show it.
    streamer->close();
    EXPECT_FALSE(streamer->appendBytes(reinterpret_cast<const std::uint8_t*>("late"), 4)); // never behind the last chunk

    ASSERT_TRUE(env_.runUntil([&] { return delegate_->completions == 1; }));
    EXPECT_EQ(streamedText(delegate_->body), kAnswer);
    EXPECT_TRUE(streamer->isComplete());
    EXPECT_FALSE(streamer->error());
    EXPECT_TRUE(delegate_->finishedUploading);
    EXPECT_EQ(delegate_->active, 0);
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"updateURL", "complete"}));

    // The server records the upload once its connection ends, which may be after it answered.
    ASSERT_TRUE(env_.runUntil([&] { return !server.uploads().empty(); }));
    auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const auto& head = uploads[0].head;
    // rfind with position 0 can match at the start only, so this tests a prefix. The query must
    // arrive exactly as given, with %20 neither decoded nor escaped again.
    EXPECT_EQ(head.rfind("POST /up/?x=1&y=a%20b HTTP/1.1\r\n", 0), 0u) << head;
    const std::string host = "\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
    // Each line is searched with its line breaks on both sides, so a longer header that merely
    // contains the text does not count.
    for (const std::string& line :
         {host, std::string("\r\nTransfer-Encoding: chunked\r\n"), std::string("\r\nAccept-Encoding: identity, gzip\r\n"),
          std::string("\r\nConnection: close\r\n"), std::string("\r\nX-Client: test\r\n")}) {
        EXPECT_NE(head.find(line), std::string::npos) << line;
    }
    // Chunk sizes are hexadecimal: 300 = 1*256 + 2*16 + 12, hence 12c. Each append becomes a chunk
    // of its own, and the empty one leaves no trace.
    EXPECT_EQ(uploads[0].framedBody, "3\r\nabc\r\n12c\r\n" + block300 + "\r\n0\r\n\r\n");
    // The streamer's own copy holds the plain audio without chunk sizes, which is the form a later
    // attempt has to frame anew.
    EXPECT_EQ(streamedText(streamer->streamedFileData()), "abc" + block300);
}

TEST_F(VQSocketFileStreamerTest, AnswersEndInAnyFramingAndCodingEvenWhileTheUploadGoesOn) {
    struct Case {
        bool gzip;
        bool chunked;
    };
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "gzip " << c.gzip << " chunked " << c.chunked);
        auto delegate = std::make_shared<RecordingDelegate>();
        // The server answers after 10 bytes and keeps the connection; the body is never closed.
        UploadTestServer server({.body = kAnswer, .gzip = c.gzip, .chunked = c.chunked, .earlyAfterBytes = 10});
        auto streamer = VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(server.url("/"));
        streamer->setDelegate(delegate);
        streamer->start();
        const std::string audio(64, 'a');
        // 64 bytes pass the server's threshold of 10, so it answers although close() is never
        // called. Completion therefore has to come from the answer, and finishedUploading stays
        // false.
        streamer->appendBytes(reinterpret_cast<const std::uint8_t*>(audio.data()), audio.size());
        ASSERT_TRUE(env_.runUntil([&] { return delegate->completions == 1; }));
        EXPECT_EQ(streamedText(delegate->body), kAnswer);
        EXPECT_FALSE(delegate->finishedUploading);
        EXPECT_TRUE(delegate->errors.empty());
    }
}

// An answer, however wrong, would come again: only a failure to connect or a lost connection is
// worth sending the recording again.
TEST_F(VQSocketFileStreamerTest, FaultyAnswersFailAndLeaveAnEmptyBody) {
    const std::string gzipped = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 12\r\n\r\nnot gzip at all";
    const std::string badChunk = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n<corvane/>\r\n";
    const std::string redirect = "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n";
    // Declares 1073741824 bytes but sends 9. The failure must come from the declared length,
    // before a body of that size is collected.
    const std::string huge = "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n<corvane>";
    struct Case {
        const char* name;
        UploadAnswer answer;
        // One field carries two kinds of code: the HTTP status for an unwanted status, or a
        // WireErrorCode when the answer itself cannot be read.
        long code;
    };
    const Case cases[] = {
        {"status 404", {.body = kAnswer, .status = 404, .keepOpen = false}, 404},
        {"corrupt gzip", {.keepOpen = false, .raw = gzipped}, static_cast<long>(streamwire::WireErrorCode::DecodeFailed)},
        {"broken chunk", {.keepOpen = false, .raw = badChunk}, static_cast<long>(streamwire::WireErrorCode::MalformedChunk)},
        {"a redirect", {.keepOpen = false, .raw = redirect}, 302},
        {"status 500", {.body = kAnswer, .status = 500, .keepOpen = false}, 500},
        {"too large", {.keepOpen = false, .raw = huge}, static_cast<long>(streamwire::WireErrorCode::BodyTooLarge)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = std::make_shared<RecordingDelegate>();
        UploadTestServer server(c.answer);
        auto streamer = VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(server.url("/"));
        streamer->setDelegate(delegate);
        streamer->setRetryDuration(2.0);
        streamer->start();
        streamer->close();
        ASSERT_TRUE(env_.runUntil([&] { return delegate->completions == 1; }));
        // The retry window is 2 seconds, so moving 3 seconds on would trigger any planned retry.
        // An attempt count of 1 then means that none was planned, not that the window was too
        // short.
        env_.advance(3.0);
        ASSERT_EQ(delegate->errors.size(), 1u);
        EXPECT_EQ(delegate->errors[0].code, c.code);
        EXPECT_TRUE(streamer->responseBodyData().empty());
        // A failed upload still completes: the error comes first, then completion with an empty
        // body. A delegate can rely on that last call to finish its work.
        EXPECT_EQ(delegate->events.back(), "complete");
        EXPECT_EQ(streamer->attemptCount(), 1);
    }
}

TEST_F(VQSocketFileStreamerTest, ADroppingServerIsRetriedHalfASecondApartUntilTheRetryDurationEnds) {
    testsupport::ClosingServer closing;
    auto streamer = makeStreamer(closing.url("/"));
    streamer->setRetryDuration(2.0);
    const double start = env_.clock().uptime();
    streamer->start();
    streamer->close();

    // Attempts start at 0, 0.5, 1.0, 1.5 and 2.0 seconds. The one exactly at the end of the
    // 2-second window is still made, and its failure is the final one.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        // Each failure is handled before time moves on; the next attempt waits for the clock.
        ASSERT_TRUE(
            env_.runUntil([&] { return std::count(delegate_->events.begin(), delegate_->events.end(), "fail") == attempt; }));
        EXPECT_EQ(streamer->attemptCount(), attempt);
        if (attempt < 5) {
            // Half of the pause must not start an attempt; the second quarter makes it due.
            env_.advance(0.25);
            EXPECT_EQ(streamer->attemptCount(), attempt);
            env_.advance(0.25);
        }
    }
    ASSERT_TRUE(env_.runUntil([&] { return delegate_->completions == 1; }));
    EXPECT_EQ(delegate_->updateTimes, (std::vector<double>{start, start + 0.5, start + 1.0, start + 1.5, start + 2.0}));
    std::vector<std::string> expected;
    for (int attempt = 0; attempt < 5; ++attempt) expected.insert(expected.end(), {"updateURL", "fail"});
    expected.push_back("complete");
    // Completion comes once, after the fifth failure. There is no failOnPort in the list because
    // this server accepts the connection before dropping it.
    EXPECT_EQ(delegate_->events, expected);
    EXPECT_TRUE(streamer->responseBodyData().empty());
    EXPECT_TRUE(streamer->error());
    EXPECT_EQ(delegate_->active, 0);
}

// Nothing listens on a refused loopback port, and nothing will half a second later: the upload
// ends with the first refusal, inside its retry window, without the clock moving.
TEST_F(VQSocketFileStreamerTest, ARefusedLoopbackConnectionEndsTheUploadAtOnce) {
    testsupport::RefusingPort refusing;
    auto streamer = makeStreamer(refusing.url("/"));
    streamer->setRetryDuration(10.0);
    const double start = env_.clock().uptime();
    streamer->start();
    streamer->close();
    ASSERT_TRUE(env_.runUntil([&] { return delegate_->completions == 1; }));
    EXPECT_EQ(env_.clock().uptime(), start);
    EXPECT_EQ(streamer->attemptCount(), 1);
    // A refused connection is first reported for the port and then as the error of the upload.
    // Each appears once, although the 10-second window would leave room for many retries.
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"updateURL", "failOnPort", "fail", "complete"}));
    ASSERT_TRUE(streamer->error());
    EXPECT_TRUE(streamwire::isRefusedOnLoopback(*streamer->error()));
    EXPECT_EQ(delegate_->active, 0);
}

// A server that takes the connection and drops it, then is gone: the recording is sent again,
// and the failure reported is the lost connection, not the later attempt that is refused.
TEST_F(VQSocketFileStreamerTest, ALostConnectionSendsTheRecordingAgainAndIsReportedAsLost) {
    auto closing = std::make_unique<testsupport::ClosingServer>();
    auto streamer = makeStreamer(closing->url("/"));
    streamer->setRetryDuration(1.0);
    streamer->start();
    streamer->close();
    // The first failure must be in before the server is destroyed. Otherwise the first attempt
    // itself could be refused, and there would be no lost connection to report.
    ASSERT_TRUE(env_.runUntil([&] { return delegate_->errors.size() == 1; }));
    closing.reset();
    env_.advance(0.5);
    ASSERT_TRUE(env_.runUntil([&] { return delegate_->completions == 1; }));
    EXPECT_EQ(streamer->attemptCount(), 2) << "the refusal is final";
    EXPECT_EQ(std::count(delegate_->events.begin(), delegate_->events.end(), "failOnPort"), 1) << "the other port is tried";
    ASSERT_TRUE(streamer->error());
    EXPECT_EQ(streamer->error()->description, "The connection to the server was lost");
}

TEST_F(VQSocketFileStreamerTest, CancelReportsNothingMore) {
    UploadTestServer server({.body = kAnswer}); // answers only after the last chunk, which never comes
    auto streamer = makeStreamer(server.url("/"));
    streamer->start();
    streamer->appendBytes(reinterpret_cast<const std::uint8_t*>("abc"), 3);
    // Waits until the server has accepted the client, so that cancel() meets a live connection and
    // not one still being set up.
    ASSERT_TRUE(env_.runUntil([&] { return server.connections() == 1; }));
    streamer->cancel();
    ASSERT_TRUE(env_.runUntil([&] { return server.uploads().size() == 1; })); // the client went away
    // Gives a leftover retry or callback time to show up. Unlike a failure, a cancelled upload
    // reports neither an error nor completion.
    env_.advance(1.0);
    EXPECT_EQ(delegate_->completions, 0);
    EXPECT_TRUE(delegate_->errors.empty());
}
