/*
 * Runs complete HTTPS exchanges against a LoopbackServer to check that the client verifies the
 * issuer and the host name, sends SNI, and never falls back to plain text. exchange() is the
 * client side and runs on the test thread, while answer() and the other handlers run on the
 * server's thread. What the two sides share is therefore guarded by a mutex, an atomic or a
 * promise, and is declared before the server so that it outlives that thread.
 */
#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/Exchange.h"
#include "library/StreamWire/RequestHead.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/TestEnvironment.h"

#include "LoopbackServer.h"
#include "WireTestData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

using namespace streamwire;
using streamwire::test::LoopbackServer;
using streamwire::test::Peer;
using streamwire::test::TestAuthority;

namespace {

const std::string kTlsAnswer = "<corvane><tracks/></corvane>";

struct Outcome {
    platform::Status status;
    std::string body;
};

// urlText must be a valid URL, as the parse result is dereferenced unchecked. Without a value in
// trusted, the test authority is not among the trusted issuers.
Outcome exchange(const std::string& urlText, std::optional<std::string> trusted) {
    auto url = EndpointUrl::parse(urlText);
    auto upload = std::make_shared<ChunkedUpload>();
    upload->append(test::bytes("secret audio"));
    // Closed before run(), so the request ends with the zero-size chunk that answer() waits for.
    upload->close();
    ExchangeOptions options;
    options.trustedCertificatesPem = std::move(trusted);
    Exchange exchange(*url, *RequestHead::chunkedPost(*url).serialize(), upload, options);
    auto status = exchange.run();
    return {status, test::text(exchange.response().body())};
}

// One authority for the file: key generation is the slow part.
const TestAuthority& authority() {
    static const TestAuthority ca;
    return ca;
}

void answer(Peer& peer) {
    // Takes in the request up to its last chunk, so the reply does not overtake the upload.
    peer.readUntil("0\r\n\r\n");
    peer.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kTlsAnswer.size()) + "\r\n\r\n" + kTlsAnswer);
}

} // namespace

TEST(TlsTest, VerifiesTheChainAndTheHostNameAndSendsSni) {
    platform::TestEnvironment env;
    std::mutex mutex;
    std::vector<std::string> names;
    LoopbackServer server(
        [&](Peer& peer) {
            {
                std::lock_guard lock(mutex);
                names.push_back(peer.serverName());
            }
            answer(peer);
        },
        authority().issue({"localhost"}, {"127.0.0.1"}));

    // The certificate names both hosts, one as a DNS name and one as an IP address. Their order
    // here fixes the order of the names expected below.
    for (const char* host : {"localhost", "127.0.0.1"}) {
        const auto outcome = exchange(server.url("/x", "https", host), authority().certificatePem());
        ASSERT_TRUE(outcome.status.ok()) << host << " " << outcome.status.error().debugDescription();
        EXPECT_EQ(outcome.body, kTlsAnswer);
    }
    // Each name was stored before its answer went out, so both are present once the two exchanges
    // have returned.
    std::lock_guard lock(mutex);
    // SNI carries host names only, never address literals.
    EXPECT_EQ(names, (std::vector<std::string>{"localhost", ""}));
}

TEST(TlsTest, RefusesACertificateForAnotherNameOrFromAnUntrustedIssuer) {
    platform::TestEnvironment env;
    struct Case {
        const char* name;
        std::vector<std::string> dns;
        std::vector<std::string> ips;
        const char* host;
        bool trustTestAuthority;
    } cases[] = {
        // A valid chain for the wrong name: only the host-name check stops it.
        {"other name", {"other.example"}, {}, "localhost", true},
        {"name for address", {"localhost"}, {}, "127.0.0.1", true},
        {"wildcard is not partial", {"local*"}, {}, "localhost", true},
        {"untrusted issuer", {"localhost"}, {"127.0.0.1"}, "localhost", false},
    };
    for (const auto& c : cases) {
        std::atomic<int> answered{0};
        LoopbackServer server(
            [&](Peer& peer) {
                ++answered;
                answer(peer);
            },
            authority().issue(c.dns, c.ips));
        const auto outcome =
            exchange(server.url("/x", "https", c.host),
                     c.trustTestAuthority ? std::optional<std::string>(authority().certificatePem()) : std::nullopt);
        ASSERT_FALSE(outcome.status.ok()) << c.name;
        EXPECT_TRUE(isWireError(outcome.status.error(), WireErrorCode::TlsFailed))
            << c.name << " " << outcome.status.error().debugDescription();
        // The handler runs only after a completed handshake, so zero shows that the client broke
        // off before the server could read a request.
        EXPECT_EQ(answered.load(), 0) << c.name;
    }
}

TEST(TlsTest, UpperCaseSchemeNeverGoesOutInClear) {
    platform::TestEnvironment env;
    // The client may give up before the server thread has stored what it read: wait for it.
    std::promise<std::string> read;
    auto readFuture = read.get_future();
    // Without a certificate the server does no handshake, and the Peer reads the client's first
    // bytes raw. The handler then returns and the socket closes, so the exchange cannot succeed.
    LoopbackServer plain([&](Peer& peer) { read.set_value(peer.readSomething()); });
    const auto outcome = exchange(plain.url("/v2/?method=search", "HTTPS"), authority().certificatePem());
    EXPECT_FALSE(outcome.status.ok());
    ASSERT_EQ(readFuture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const std::string firstBytes = readFuture.get();
    // Guards the index below: readSomething() returns an empty string if the client closed without
    // sending.
    ASSERT_FALSE(firstBytes.empty());
    EXPECT_EQ(static_cast<unsigned char>(firstBytes[0]), 0x16); // a TLS handshake record
    EXPECT_EQ(firstBytes.find("POST"), std::string::npos);
    EXPECT_EQ(firstBytes.find("secret audio"), std::string::npos);
}
