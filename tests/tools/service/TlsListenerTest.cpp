#include "tools/service/TlsListener.h"

#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/Exchange.h"
#include "library/StreamWire/RequestHead.h"
#include "library/StreamWire/StreamWireError.h"
#include "library/StreamWire/TestTls.h"
#include "platform/foundation/TestEnvironment.h"
#include "tools/service/ServiceError.h"
#include "tools/service/VarnelloService.h"

#include "SpeexTestStream.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace service;

namespace {

const streamwire::test::TestAuthority& authority() {
    static const streamwire::test::TestAuthority ca;
    return ca;
}

// A bare TLS client of the listener that trusts anything: only the connection's fate matters.
class RawTlsClient {
public:
    explicit RawTlsClient(std::uint16_t port) : context_(SSL_CTX_new(TLS_client_method())) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
        ssl_ = SSL_new(context_);
        connected_ = SSL_set_fd(ssl_, fd_) == 1 && SSL_connect(ssl_) == 1;
    }
    ~RawTlsClient() {
        if (ssl_) SSL_free(ssl_);
        if (fd_ >= 0) ::close(fd_);
        SSL_CTX_free(context_);
    }
    bool send(const std::string& text) {
        return connected_ && SSL_write(ssl_, text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
    }
    std::string readAll() {
        std::string text;
        char buffer[4096];
        for (int n; (n = SSL_read(ssl_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    SSL_CTX* context_;
    SSL* ssl_ = nullptr;
    int fd_ = -1;
    bool connected_ = false;
};

} // namespace

TEST(TlsListener, ARecognitionUploadOverTlsIsServedAsInTheClear) {
    platform::TestEnvironment env;
    VarnelloService plain;
    auto port = plain.start(0);
    ASSERT_TRUE(port);
    const auto certificate = authority().issue({"localhost"}, {"127.0.0.1"});
    TlsListener tls(certificate.certificatePem, certificate.keyPem);
    auto tlsPort = tls.start(0, *port);
    ASSERT_TRUE(tlsPort);

    auto url = streamwire::EndpointUrl::parse("https://localhost:" + std::to_string(*tlsPort) +
                                              "/v2/?method=search&type=identify&lang=all&recordsPerPage=7");
    auto upload = std::make_shared<streamwire::ChunkedUpload>();
    const std::string audio = speexUpload(16000, 50);
    upload->append(std::span(reinterpret_cast<const std::uint8_t*>(audio.data()), audio.size()));
    upload->close();
    streamwire::ExchangeOptions options;
    options.trustedCertificatesPem = authority().certificatePem();
    streamwire::Exchange exchange(*url, *streamwire::RequestHead::chunkedPost(*url).serialize(), upload, options);
    ASSERT_TRUE(exchange.run().ok());
    EXPECT_EQ(exchange.response().statusCode(), 200);
    const std::string body(exchange.response().body().begin(), exchange.response().body().end());
    EXPECT_NE(body.find("</corvane>"), std::string::npos);
    ASSERT_TRUE(env.runUntil([&] { return plain.recognition().uploads().size() == 1; }));
    EXPECT_TRUE(plain.recognition().uploads()[0].valid);
    EXPECT_NEAR(plain.recognition().uploads()[0].seconds, 1.0, 0.05);
}

// The listener writes the answer and its close to a client that has already gone: those writes
// must fail on that connection alone, never raise SIGPIPE in the process.
TEST(TlsListener, AClientGoneBeforeItsAnswerEndsOnlyItsOwnConnection) {
    platform::TestEnvironment env;
    VarnelloService plain;
    auto port = plain.start(0);
    ASSERT_TRUE(port);
    const auto certificate = authority().issue({"localhost"}, {"127.0.0.1"});
    TlsListener tls(certificate.certificatePem, certificate.keyPem);
    auto tlsPort = tls.start(0, *port);
    ASSERT_TRUE(tlsPort);
    const std::string request = "GET /images/none.png HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
    for (int i = 0; i < 5; ++i) {
        RawTlsClient gone(*tlsPort);
        ASSERT_TRUE(gone.send(request));
    } // closed unread, before the answer
    RawTlsClient staying(*tlsPort);
    ASSERT_TRUE(staying.send(request));
    EXPECT_EQ(staying.readAll().rfind("HTTP/1.1 404", 0), 0u);
    tls.stop(); // joins every connection's thread: each has written all it would
}

TEST(TlsListener, ACertificateItCannotUseStopsTheStart) {
    const auto one = authority().issue({"localhost"}, {});
    const auto other = authority().issue({"localhost"}, {});
    struct Case {
        const char* name;
        std::string certificate;
        std::string key;
    } cases[] = {
        {"not PEM", "certificate", "key"},
        {"key of another certificate", one.certificatePem, other.keyPem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsListener tls(c.certificate, c.key);
        auto started = tls.start(0, 1);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error().code, static_cast<long>(ServiceErrorCode::ListenFailed));
    }
}
