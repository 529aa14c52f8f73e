#include "tools/service/VarnelloService.h"

#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/Exchange.h"
#include "library/StreamWire/RequestHead.h"
#include "platform/foundation/TestEnvironment.h"

#include "SpeexTestStream.h"

#include <gtest/gtest.h>

using namespace service;

namespace {

const std::string kSearch = "/v2/?method=search&type=identify&lang=all&recordsPerPage=7";

std::span<const std::uint8_t> bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Reply {
    platform::Status status;
    int code = 0;
    std::string body;
    std::optional<std::string> contentEncoding;
    bool uploadOpenAtAnswer = false;
};

class VarnelloServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto port = server.start(0);
        ASSERT_TRUE(port);
        this->port = *port;
    }

    Reply post(const std::string& pathAndQuery, std::shared_ptr<streamwire::ChunkedUpload> upload, bool acceptGzip = true)
    {
        auto url = streamwire::EndpointUrl::parse("http://127.0.0.1:" + std::to_string(port) + pathAndQuery);
        streamwire::HeaderList extra;
        if (!acceptGzip)
            extra.add("Accept-Encoding", "identity");
        streamwire::Exchange exchange(*url, *streamwire::RequestHead::chunkedPost(*url, extra).serialize(), upload);
        Reply reply;
        reply.status = exchange.run();
        reply.uploadOpenAtAnswer = !upload->isClosed();
        reply.code = exchange.response().statusCode();
        reply.body.assign(exchange.response().body().begin(), exchange.response().body().end());
        reply.contentEncoding = exchange.response().headers().get("Content-Encoding");
        return reply;
    }

    bool uploadsRecorded(std::size_t count)
    {
        return env.runUntil([&] { return server.recognition().uploads().size() >= count; }, 20);
    }

    platform::TestEnvironment env;
    VarnelloService server;
    std::uint16_t port = 0;
};

} // namespace

TEST_F(VarnelloServiceTest, AnswersEachFixtureGzipOrPlainAfterOrDuringTheUpload)
{
    const std::string stream = service::test::speexUpload(16000, 60);
    std::size_t recorded = 0;
    for (const char* answer : {"one-track", "several-tracks", "no-result", "server-message"}) {
        const std::string expected = *ResultFixtures().recognitionAnswer(answer);
        for (bool gzip : {true, false}) {
            for (auto timing : {AnswerTiming::Late, AnswerTiming::Early}) {
                const bool early = timing == AnswerTiming::Early;
                SCOPED_TRACE(std::string(answer) + (gzip ? " gzip" : " plain") + (early ? " early" : " late"));
                server.recognition().setOptions({answer, timing, 25});
                auto upload = std::make_shared<streamwire::ChunkedUpload>();
                upload->append(bytes(stream));
                if (!early)
                    upload->close(); // an early answer comes while the upload is still open
                const Reply reply = post(kSearch + "&rate=16000", upload, gzip);
                ASSERT_TRUE(reply.status.ok()) << reply.status.error().debugDescription();
                EXPECT_EQ(reply.code, 200);
                EXPECT_EQ(reply.body, expected);
                EXPECT_EQ(reply.contentEncoding.has_value(), gzip);
                EXPECT_EQ(reply.uploadOpenAtAnswer, early);

                ASSERT_TRUE(uploadsRecorded(++recorded));
                const auto last = server.recognition().uploads().back();
                EXPECT_EQ(last.answeredEarly, early);
                EXPECT_EQ(last.answerGzipped, gzip);
                EXPECT_EQ(last.sampleRate, 16000);
                if (!early) {
                    EXPECT_TRUE(last.valid) << last.error;
                    EXPECT_DOUBLE_EQ(last.seconds, 1.2);
                    EXPECT_EQ(std::string(last.bytes.begin(), last.bytes.end()), stream);
                }
            }
        }
    }
}

TEST_F(VarnelloServiceTest, MalformedUploadsGetA400AndAnErrorDocument)
{
    const std::string good = service::test::speexUpload(16000, 60);
    std::string badFrame = good;
    badFrame[82] = 0x48;
    for (const std::string& stream : {std::string("not speex at all"), good.substr(0, good.size() - 4), badFrame}) {
        auto upload = std::make_shared<streamwire::ChunkedUpload>();
        upload->append(bytes(stream));
        upload->close();
        const Reply reply = post(kSearch, upload);
        ASSERT_TRUE(reply.status.ok()) << reply.status.error().debugDescription();
        EXPECT_EQ(reply.code, 400);
        EXPECT_NE(reply.body.find("<corvane message_type=\"error\""), std::string::npos) << reply.body;
    }
    ASSERT_TRUE(uploadsRecorded(3));
    for (const auto& upload : server.recognition().uploads())
        EXPECT_FALSE(upload.valid);
}

TEST_F(VarnelloServiceTest, UnknownMethodsGetA404)
{
    auto upload = std::make_shared<streamwire::ChunkedUpload>();
    upload->close();
    for (const char* target : {"/v2/?method=nothing", "/v2/?method=search&type=text", "/elsewhere"}) {
        const Reply reply = post(target, upload);
        ASSERT_TRUE(reply.status.ok()) << target;
        EXPECT_EQ(reply.code, 404) << target;
    }
}
