/*
 * Runs whole HTTP exchanges against a server on the loopback interface: early answers, uploads
 * that grow while being sent, broken replies, time-outs, cancelling and refused connections.
 * RunningExchange starts the exchange on its own thread, while the test appends blocks to the
 * shared upload and calls wake() to have them sent. The server's side is a handler written in each
 * test, which reads and answers through a Peer. Results pass between the threads through promises,
 * atomics or a mutex, and wait() collects the final status.
 */
#include "library/StreamWire/Exchange.h"
#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/RequestHead.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/TestEnvironment.h"

#include "LoopbackServer.h"
#include "WireTestData.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>

using namespace streamwire;
using streamwire::test::bytes;
using streamwire::test::chunked;
using streamwire::test::compress;
using streamwire::test::LoopbackServer;
using streamwire::test::Peer;
using streamwire::test::text;

namespace {

// The closing corvane tag matters: an exchange can end on it without having seen the last chunk.
const std::string kAnswer =
    "<?xml version=\"1.0\"?>\n<corvane search_id=\"42\"><tracks><track track_id=\"9\"/></tracks></corvane>\n";

// The callbacks can run outside the test's thread while the test polls the fields, hence the
// atomics.
class RecordingObserver : public ExchangeObserver {
public:
    void exchangeDidReceiveBytes(Exchange& exchange) override {
        ++reads;
        bodySeen = exchange.response().body().size();
    }
    void exchangeDidFinishSending(Exchange&) override { finishedSending = true; }
    std::atomic<int> reads{0};
    std::atomic<std::size_t> bodySeen{0};
    std::atomic<bool> finishedSending{false};
};

// Runs an exchange on its own thread, as a streamer does.
struct RunningExchange {
    // The text must be a URL that EndpointUrl::parse accepts, as the parsed result is used
    // directly.
    RunningExchange(const std::string& urlText, std::shared_ptr<ChunkedUpload> upload, ExchangeOptions options = {})
        : upload(std::move(upload)) {
        auto url = EndpointUrl::parse(urlText);
        auto head = RequestHead::chunkedPost(*url).serialize();
        // The parameter hides the member of the same name and is empty after the move, so the
        // member has to be named through this.
        exchange = std::make_unique<Exchange>(*url, *head, this->upload, std::move(options), &observer);
        // Started last, because the new thread uses the exchange and the observer at once.
        result = std::async(std::launch::async, [this] { return exchange->run(); });
    }
    // Takes the result out of the future, so it can be called once per exchange. The 20 seconds
    // are real time, not the manual clock's.
    platform::Status wait() {
        EXPECT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        return result.get();
    }
    std::shared_ptr<ChunkedUpload> upload;
    RecordingObserver observer;
    std::unique_ptr<Exchange> exchange;
    // Declared last and so destroyed first: the future of std::async waits for run() to return,
    // and the exchange, observer and upload must still exist until then.
    std::future<platform::Status> result;
};

// Every exchange runs on the manual clock, so only the tests that move it see time-outs.
class ExchangeTest : public ::testing::Test {
protected:
    // Polls with a limit of 20, for conditions that another thread makes true.
    bool eventually(const std::function<bool()>& condition) { return env.runUntil(condition, 20); }
    platform::TestEnvironment env;
};

// The leading line break is the end of the block before the last chunk, so the body needs at least
// one block if the head has been read already. If the head has not been read, it is part of the
// result.
std::string readChunkedBody(Peer& peer) {
    auto body = peer.readUntil("\r\n0\r\n\r\n");
    return body ? *body : std::string();
}

} // namespace

TEST_F(ExchangeTest, EarlyGzipAnswerCompletesAtTheEndTagWhileUploadAndSocketStayOpen) {
    // The handler runs on the server's thread, so what it records is guarded by this mutex.
    std::mutex mutex;
    std::string head, firstChunk;
    bool clientClosed = false;
    const std::string gz = compress(kAnswer);
    LoopbackServer server([&](Peer& peer) {
        auto h = peer.readUntil("\r\n\r\n");
        auto c = peer.readUntil("hello\r\n");
        {
            std::lock_guard lock(mutex);
            head = h.value_or("");
            firstChunk = c.value_or("");
        }
        // Answer before the upload ends and keep the connection open: no last chunk.
        peer.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n");
        // Cuts the gzip data into chunks of 10 bytes. The next line drops the final 5 characters,
        // which are the last chunk "0\r\n\r\n", so the framing gives the client no end.
        const std::string all = chunked(gz, 10);
        peer.write(all.substr(0, all.size() - 5));
        // Waits without the lock, because the test takes it while polling clientClosed.
        const bool closed = peer.waitForClientClose();
        std::lock_guard lock(mutex);
        clientClosed = closed;
    });

    auto upload = std::make_shared<ChunkedUpload>();
    // The upload is not closed, so the request is still unfinished when the answer arrives.
    upload->append(bytes("hello"));
    RunningExchange running(server.url("/v2/?method=search&type=identify"), upload);
    const auto status = running.wait();
    ASSERT_TRUE(status.ok()) << status.error().debugDescription();
    EXPECT_EQ(running.exchange->response().completion(), ResponseReader::Completion::EndTag);
    EXPECT_EQ(text(running.exchange->response().body()), kAnswer);
    EXPECT_GE(running.observer.reads.load(), 1);
    EXPECT_FALSE(upload->isClosed());
    running.exchange.reset(); // closes the socket
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(mutex);
        return clientClosed;
    }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /v2/?method=search&type=identify HTTP/1.1");
    EXPECT_NE(head.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"), std::string::npos);
    // Five bytes of data framed as one chunk: the size in hex, a line break, the data and another
    // line break.
    EXPECT_EQ(firstChunk, "5\r\nhello\r\n");
}

TEST_F(ExchangeTest, SendsBlocksAppendedWhileRunningThenTheLastChunkOnce) {
    // Declared before the server, so it outlives the handler that refers to it.
    std::promise<std::string> received;
    LoopbackServer server([&](Peer& peer) {
        peer.readUntil("\r\n\r\n");
        received.set_value(readChunkedBody(peer));
        peer.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kAnswer.size()) + "\r\n\r\n" + kAnswer);
        peer.waitForClientClose();
    });
    auto upload = std::make_shared<ChunkedUpload>();
    RunningExchange running(server.url("/up"), upload);
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        // Blocks of 37 to 86 bytes with changing letters, so a lost, doubled or swapped block
        // would show in the comparison.
        const std::string block(37 + i, static_cast<char>('a' + i % 26));
        upload->append(bytes(block));
        running.exchange->wake();
        expected += block;
    }
    upload->close();
    // Closing again must not add a second last chunk. The search below finds the first "0\r\n\r\n"
    // exactly 5 bytes before the end, so there is one.
    upload->close();
    running.exchange->wake();
    const auto status = running.wait();
    ASSERT_TRUE(status.ok()) << status.error().debugDescription();
    EXPECT_TRUE(running.observer.finishedSending.load());
    EXPECT_EQ(text(running.exchange->response().body()), kAnswer);
    const std::string wire = received.get_future().get();
    // The wire is compared with the framed bytes and the blocks with the streamed ones: the upload
    // keeps both, with and without the chunk framing.
    EXPECT_EQ(wire, text(upload->framedData()));
    EXPECT_EQ(wire.find("0\r\n\r\n"), wire.size() - 5);
    EXPECT_EQ(text(upload->streamedData()), expected);
}

// The appending thread sends what the socket takes; what it does not take (the server reads
// nothing until everything is appended) goes out from the exchange's thread, in order.
TEST_F(ExchangeTest, BlocksTheSocketCannotTakeAtOnceFollowLaterInOrder) {
    // Holds the server back from reading the body until the test has appended the blocks.
    std::promise<void> appended;
    std::promise<std::string> received;
    LoopbackServer server([&](Peer& peer) {
        peer.readUntil("\r\n\r\n");
        appended.get_future().wait();
        std::string body;
        // Reads until the collected body ends with the last chunk. The blocks hold just letters,
        // so these five characters cannot come from the data. An empty read means that nothing
        // more is coming and ends the loop as well.
        while (body.size() < 5 || body.compare(body.size() - 5, 5, "0\r\n\r\n") != 0) {
            const std::string piece = peer.readSomething();
            if (piece.empty()) break;
            body += piece;
        }
        received.set_value(body);
        peer.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kAnswer.size()) + "\r\n\r\n" + kAnswer);
        peer.waitForClientClose();
    });
    auto upload = std::make_shared<ChunkedUpload>();
    RunningExchange running(server.url("/up"), upload);
    // More than the socket buffers on both sides take while nobody reads.
    for (int i = 0; i < 512; ++i) {
        // 512 blocks of 16 KiB make 8 MiB.
        upload->append(bytes(std::string(16 << 10, static_cast<char>('a' + i % 26))));
        running.exchange->wake();
    }
    // Lets the server read before the upload is closed; the bytes still waiting can then drain.
    appended.set_value();
    upload->close();
    running.exchange->wake();
    const auto status = running.wait();
    ASSERT_TRUE(status.ok()) << status.error().debugDescription();
    EXPECT_TRUE(running.observer.finishedSending.load());
    EXPECT_EQ(received.get_future().get(), text(upload->framedData()));
}

// A 404 with a complete body counts as success for the exchange. The broken chunk announces 5
// bytes but has 8, so "fgh" stands where the line break should be; the early close delivers 3 of
// 100 bytes. Both fail but keep the status 200 they had read, while an empty answer leaves 0.
TEST_F(ExchangeTest, StatusCodeIsLeftToTheCallerButBrokenFramingIsAnError) {
    struct Case {
        const char* name;
        std::string answer;
        bool ok;
        int status;
    } cases[] = {
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!", true, 404},
        {"close delimited", "HTTP/1.1 200 OK\r\n\r\npartial body", true, 200},
        {"broken chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcdefgh\r\n", false, 200},
        {"closed early", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", false, 200},
        {"nothing", "", false, 0},
    };
    for (const auto& c : cases) {
        // The whole request (head and last chunk) is read first: a socket closed with unread
        // bytes resets the connection, which can drop the answer before the client reads it.
        LoopbackServer server([&](Peer& peer) {
            peer.readUntil("\r\n\r\n");
            // The upload has no blocks, so its body is the last chunk alone. readChunkedBody would
            // wait for a line break in front of it, which the read of the head has already taken.
            peer.readUntil("0\r\n\r\n");
            peer.write(c.answer);
        });
        auto upload = std::make_shared<ChunkedUpload>();
        // Closed before the exchange starts, so the whole request can go out without a wake().
        upload->close();
        RunningExchange running(server.url("/"), upload);
        const auto status = running.wait();
        EXPECT_EQ(status.ok(), c.ok) << c.name;
        EXPECT_EQ(running.exchange->response().statusCode(), c.status) << c.name;
    }
}

// Which limit applies depends on how far the answer has come: before its head the connect time-out
// does, afterwards the inactivity time-out.
TEST_F(ExchangeTest, SilentServersTimeOutOnThePlatformClock) {
    struct Case {
        const char* name;
        std::string answerHead; // sent after the request; then the server goes silent
        WireErrorCode code;
    } cases[] = {
        {"no answer head", "", WireErrorCode::ConnectTimedOut},
        {"stalls after the head", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n<corv\r\n",
         WireErrorCode::InactivityTimedOut},
    };
    for (const auto& c : cases) {
        LoopbackServer server([&](Peer& peer) {
            // The head is not read separately here, so this call takes the head and the body
            // together.
            readChunkedBody(peer);
            peer.write(c.answerHead);
            peer.waitForClientClose();
        });
        auto upload = std::make_shared<ChunkedUpload>();
        upload->append(bytes("audio"));
        upload->close();
        ExchangeOptions options;
        options.connectTimeout = 30;
        options.inactivityTimeout = 20;
        RunningExchange running(server.url("/"), upload, options);
        // The clock may move only when the exchange has reached the phase under test. Without the
        // wait for a read, the second case could time out while still waiting for the answer's
        // head.
        ASSERT_TRUE(eventually([&] {
            return running.observer.finishedSending.load() && (c.answerHead.empty() || running.observer.reads.load() > 0);
        })) << c.name;
        // 31 s is past both limits, 30 and 20, so the error code shows which of them was in force.
        env.clock().advance(31);
        const auto status = running.wait();
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_TRUE(isWireError(status.error(), c.code)) << c.name << " " << status.error().debugDescription();
    }
}

TEST_F(ExchangeTest, CancelAndAbortEndAStalledAttempt) {
    for (bool useAbort : {false, true}) {
        // This server accepts and then neither reads nor answers, and the upload stays open, so
        // the exchange has no end of its own.
        LoopbackServer server([&](Peer& peer) { peer.waitForClientClose(); });
        RunningExchange running(server.url("/"), std::make_shared<ChunkedUpload>());
        // Waits for the connection, so that the exchange is stopped after connecting and not
        // before.
        ASSERT_TRUE(eventually([&] { return server.accepted() == 1; }));
        if (useAbort)
            running.exchange->abort(platform::Error("Forced", 5, "forced"));
        else
            running.exchange->cancel();
        const auto status = running.wait();
        ASSERT_FALSE(status.ok());
        if (useAbort)
            EXPECT_EQ(status.error(), platform::Error("Forced", 5));
        else
            EXPECT_TRUE(isWireError(status.error(), WireErrorCode::Cancelled));
    }
}

TEST_F(ExchangeTest, RefusedConnectionFails) {
    std::uint16_t port;
    {
        // Takes a port from a server that is gone at the end of the block, so that nothing is
        // listening on it.
        LoopbackServer closed([](Peer&) {});
        port = closed.port();
    }
    RunningExchange running("http://127.0.0.1:" + std::to_string(port) + "/", std::make_shared<ChunkedUpload>());
    const auto status = running.wait();
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(isWireError(status.error(), WireErrorCode::ConnectFailed)) << status.error().debugDescription();
    // Nothing listens on the loopback port: the refusal says so, for callers that would retry.
    EXPECT_TRUE(isRefusedOnLoopback(status.error()));
    // An error with the same code and a similar message, but made by hand, does not count: the
    // answer rests on more than the code and these words.
    EXPECT_FALSE(isRefusedOnLoopback(wireError(WireErrorCode::ConnectFailed, "Connection refused")));
}
