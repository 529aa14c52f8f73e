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

using namespace service;

namespace {

const streamwire::test::TestAuthority& authority() {
    static const streamwire::test::TestAuthority ca;
    return ca;
}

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
