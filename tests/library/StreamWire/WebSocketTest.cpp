#include "library/StreamWire/StreamWireError.h"
#include "library/StreamWire/WebSocketClient.h"
#include "library/StreamWire/WebSocketServerSession.h"
#include "platform/foundation/DispatchQueue.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <unistd.h>

using namespace streamwire;
using streamwire::test::LoopbackServer;
using streamwire::test::Peer;
using streamwire::test::TestAuthority;

namespace {

// Every callback as a line, in the order the queue delivered them.
class Recorder : public WebSocketClientDelegate {
public:
    void webSocketDidOpen(WebSocketClient&) override { add("open"); }
    void webSocketDidReceiveMessage(WebSocketClient&, const WebSocketMessage& message) override {
        add(std::string(message.binary ? "binary " : "text ") + message.bytes);
    }
    void webSocketDidFail(WebSocketClient&, const platform::Error& error, int status) override {
        add("fail " + std::to_string(error.code) + " " + std::to_string(status));
    }
    void webSocketDidClose(WebSocketClient&, int code, const std::string& reason) override {
        add("close " + std::to_string(code) + " " + reason);
    }

    // The events once there are at least `count`, or what came within ten seconds.
    std::vector<std::string> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(10), [&] { return events_.size() >= count; });
        return events_;
    }

private:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        cv_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> events_;
};

struct Harness {
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<WebSocketClient> client;

    Harness(const std::string& url, WebSocketClient::Headers headers = {}, WebSocketOptions options = {}) {
        client = WebSocketClient::create(url, std::move(headers), platform::DispatchQueue::create("test.websocket"),
                                         std::move(options));
        client->setDelegate(recorder);
        client->open();
    }
};

std::unique_ptr<WebSocketServerSession> acceptOn(Peer& peer, WebSocketServerSession::Options options = {}) {
    auto head = peer.readUntil("\r\n\r\n");
    if (!head) return nullptr;
    auto session = WebSocketServerSession::accept(::dup(peer.fd()), *head, options);
    return session ? std::move(*session) : nullptr;
}

const TestAuthority& websocketAuthority() {
    static const TestAuthority ca;
    return ca;
}

} // namespace

TEST(WebSocketTest, MessagesTravelInOrderBothWaysAndTheCloseHandshakeEndsBothSides) {
    std::string seenHead;
    std::optional<WebSocketServerSession::CloseReason> serverSaw;
    std::promise<void> served;
    LoopbackServer server([&](Peer& peer) {
        struct Done {
            std::promise<void>& promise;
            ~Done() { promise.set_value(); }
        } done{served};
        auto head = peer.readUntil("\r\n\r\n");
        ASSERT_TRUE(head);
        seenHead = *head;
        auto session = WebSocketServerSession::accept(::dup(peer.fd()), *head);
        ASSERT_TRUE(session);
        // Echo each message with its kind until the client closes.
        while (true) {
            auto message = (*session)->read();
            ASSERT_TRUE(message);
            if (!*message) break;
            ASSERT_TRUE((*session)->send(**message));
        }
        serverSaw = (*session)->peerClose();
    });
    Harness harness("WS://127.0.0.1:" + std::to_string(server.port()) + "/v1/audio?x=1", {{"X-Query-Token", "abc"}});
    harness.client->sendText("one");
    harness.client->sendBinary(std::string("\0\1\2", 3));
    harness.client->sendText("");
    harness.recorder->waitFor(4); // a close before the open completes would drop the attempt
    harness.client->close(1000, "done");

    const auto events = harness.recorder->waitFor(5);
    EXPECT_EQ(events,
              (std::vector<std::string>{"open", "text one", std::string("binary \0\1\2", 10), "text ", "close 1000 done"}));
    harness.client.reset(); // joins the network thread
    ASSERT_EQ(served.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(seenHead.find("GET /v1/audio?x=1 HTTP/1.1"), std::string::npos);
    EXPECT_NE(seenHead.find("X-Query-Token: abc"), std::string::npos);
    ASSERT_TRUE(serverSaw);
    EXPECT_EQ(serverSaw->code, 1000);
    EXPECT_EQ(serverSaw->reason, "done");
}

TEST(WebSocketTest, ThePeersCloseReachesTheDelegateWithItsCodeAndReason) {
    LoopbackServer server([&](Peer& peer) {
        auto session = acceptOn(peer);
        ASSERT_TRUE(session);
        ASSERT_TRUE(session->sendText("bye soon"));
        ASSERT_TRUE(session->close(4000, "server done"));
    });
    Harness harness("ws://127.0.0.1:" + std::to_string(server.port()) + "/");
    EXPECT_EQ(harness.recorder->waitFor(3), (std::vector<std::string>{"open", "text bye soon", "close 4000 server done"}));
}

TEST(WebSocketTest, FailuresCarryTheirCodeAndARefusedUpgradesStatus) {
    const auto refused = std::to_string(static_cast<long>(WireErrorCode::UpgradeRefused));
    const auto invalid = std::to_string(static_cast<long>(WireErrorCode::InvalidRequest));
    const auto tooBig = std::to_string(static_cast<long>(WireErrorCode::BodyTooLarge));
    struct Case {
        const char* name;
        std::function<void(Peer&)> script;
        std::string url; // "{port}" is replaced
        WebSocketClient::Headers headers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"refused upgrade",
         [](Peer& peer) {
             peer.readUntil("\r\n\r\n");
             peer.write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
         },
         "ws://127.0.0.1:{port}/",
         {},
         {"fail " + refused + " 403"}},
        {"header value with a line break",
         [](Peer&) {},
         "ws://127.0.0.1:{port}/",
         {{"X-Evil", "a\r\nHost: b"}},
         {"fail " + invalid + " 0"}},
        {"scheme that is not ws", [](Peer&) {}, "http://127.0.0.1:{port}/", {}, {"fail " + invalid + " 0"}},
        {"message over the cap",
         [](Peer& peer) {
             auto session = acceptOn(peer);
             ASSERT_TRUE(session);
             (void)session->sendBinary(std::string(2048, 'x'));
             (void)session->read();
         },
         "ws://127.0.0.1:{port}/",
         {},
         {"open", "fail " + tooBig + " 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.script);
        std::string url = c.url;
        url.replace(url.find("{port}"), 6, std::to_string(server.port()));
        WebSocketOptions options;
        options.maxMessageBytes = 1024;
        Harness harness(url, c.headers, options);
        EXPECT_EQ(harness.recorder->waitFor(c.expected.size()), c.expected);
    }
}

TEST(WebSocketTest, CloseWhileOpeningIsReportedAsThatClose) {
    // Never answers the upgrade and holds the connection, so the open cannot end before the close.
    LoopbackServer server([&](Peer& peer) { (void)peer.waitForClientClose(); });
    Harness harness("ws://127.0.0.1:" + std::to_string(server.port()) + "/");
    harness.client->close(1001, "cancel");
    EXPECT_EQ(harness.recorder->waitFor(1), (std::vector<std::string>{"close 1001 cancel"}));
}

TEST(WebSocketTest, SecureSocketsVerifyTheChainAndTheNameAndSendSni) {
    const auto refused = std::to_string(static_cast<long>(WireErrorCode::UpgradeRefused));
    const auto tls = std::to_string(static_cast<long>(WireErrorCode::TlsFailed));
    std::mutex mutex;
    std::string sni;
    auto answer = [&](Peer& peer) {
        {
            std::lock_guard lock(mutex);
            sni = peer.serverName();
        }
        peer.readUntil("\r\n\r\n");
        // A refusal proves the upgrade request went through the TLS session.
        peer.write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    };
    struct Case {
        const char* name;
        std::vector<std::string> dnsNames;
        bool trusted;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"trusted chain naming the host", {"localhost"}, true, "fail " + refused + " 404"},
        {"certificate for another host", {"elsewhere.test"}, true, "fail " + tls + " 0"},
        {"untrusted chain", {"localhost"}, false, "fail " + tls + " 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(answer, websocketAuthority().issue(c.dnsNames, {}));
        WebSocketOptions options;
        options.trustedCertificatesPem = c.trusted ? websocketAuthority().certificatePem() : TestAuthority().certificatePem();
        Harness harness("wss://localhost:" + std::to_string(server.port()) + "/v1/text", {}, options);
        EXPECT_EQ(harness.recorder->waitFor(1), std::vector<std::string>{c.expected});
        if (c.trusted && c.dnsNames.front() == "localhost") {
            std::lock_guard lock(mutex);
            EXPECT_EQ(sni, "localhost");
        }
    }
}
