#include "tools/service/VarnelloService.h"

#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/Exchange.h"
#include "library/StreamWire/RequestHead.h"
#include "platform/foundation/Hashing.h"
#include "platform/foundation/TestEnvironment.h"
#include "tools/service/LogUploadHandler.h"
#include "tools/service/PreviewHandler.h"
#include "tools/service/SpeexUploadParser.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

#include "SpeexTestStream.h"

#include <gtest/gtest.h>

using namespace service;

namespace {

const std::string kSearch = "/v2/?method=search&type=identify&lang=all&recordsPerPage=7";

std::span<const std::uint8_t> byteSpan(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A raw client connection, for what the wire core would never send.
class RawClient {
public:
    explicit RawClient(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }
    bool send(std::string_view text) {
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // Whether the server has said something or closed within the time.
    bool readable(int milliseconds) {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, milliseconds) > 0;
    }
    // Everything until the server closes (bounded, in case it never does).
    std::string answer() {
        std::string out;
        char buffer[4096];
        while (readable(20000)) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    static int status(const std::string& answer) { return answer.size() >= 12 ? std::atoi(answer.c_str() + 9) : 0; }

private:
    int fd_ = -1;
    bool connected_ = false;
};

struct Reply {
    platform::Status status;
    int code = 0;
    std::string body;
    std::optional<std::string> contentEncoding;
    bool uploadOpenAtAnswer = false;
};

class VarnelloServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto port = server.start(0);
        ASSERT_TRUE(port);
        this->port = *port;
    }

    Reply post(const std::string& pathAndQuery, std::shared_ptr<streamwire::ChunkedUpload> upload, bool acceptGzip = true) {
        auto url = streamwire::EndpointUrl::parse("http://127.0.0.1:" + std::to_string(port) + pathAndQuery);
        streamwire::HeaderList extra;
        if (!acceptGzip) extra.add("Accept-Encoding", "identity");
        streamwire::Exchange exchange(*url, *streamwire::RequestHead::chunkedPost(*url, extra).serialize(), upload);
        Reply reply;
        reply.status = exchange.run();
        reply.uploadOpenAtAnswer = !upload->isClosed();
        reply.code = exchange.response().statusCode();
        reply.body.assign(exchange.response().body().begin(), exchange.response().body().end());
        reply.contentEncoding = exchange.response().headers().get("Content-Encoding");
        return reply;
    }

    bool uploadsRecorded(std::size_t count) {
        return env.runUntil([&] { return server.recognition().uploads().size() >= count; }, 20);
    }

    platform::TestEnvironment env;
    VarnelloService server;
    std::uint16_t port = 0;
};

} // namespace

TEST_F(VarnelloServiceTest, AnswersEachFixtureGzipOrPlainAfterOrDuringTheUpload) {
    const std::string stream = service::test::speexUpload(16000, 60);
    std::size_t recorded = 0;
    for (const char* answer : {"one-track", "several-tracks", "no-result", "server-message"}) {
        // Addresses in the answer name the service as the client reached it.
        const std::string expected =
            ResultFixtures::withServiceHost(*ResultFixtures().recognitionAnswer(answer), "127.0.0.1:" + std::to_string(port));
        for (bool gzip : {true, false}) {
            for (auto timing : {AnswerTiming::Late, AnswerTiming::Early}) {
                const bool early = timing == AnswerTiming::Early;
                SCOPED_TRACE(std::string(answer) + (gzip ? " gzip" : " plain") + (early ? " early" : " late"));
                server.recognition().setOptions({answer, timing, 25});
                auto upload = std::make_shared<streamwire::ChunkedUpload>();
                upload->append(byteSpan(stream));
                if (!early) upload->close(); // an early answer comes while the upload is still open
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
                    EXPECT_EQ(last.byteCount, stream.size());
                    EXPECT_EQ(last.sha1, platform::Hashing::sha1Hex(stream));
                }
            }
        }
    }
}

TEST_F(VarnelloServiceTest, MalformedUploadsGetA400AndAnErrorDocument) {
    const std::string good = service::test::speexUpload(16000, 60);
    std::string badFrame = good;
    badFrame[82] = 0x48;
    const std::string headerOnly = good.substr(0, SpeexUploadParser::kHeaderSize);
    for (const std::string& stream : {std::string("not speex at all"), good.substr(0, good.size() - 4), badFrame, headerOnly}) {
        auto upload = std::make_shared<streamwire::ChunkedUpload>();
        upload->append(byteSpan(stream));
        upload->close();
        const Reply reply = post(kSearch, upload);
        ASSERT_TRUE(reply.status.ok()) << reply.status.error().debugDescription();
        EXPECT_EQ(reply.code, 400);
        EXPECT_NE(reply.body.find("<corvane message_type=\"error\""), std::string::npos) << reply.body;
    }
    ASSERT_TRUE(uploadsRecorded(4));
    for (const auto& upload : server.recognition().uploads()) EXPECT_FALSE(upload.valid);
}

TEST_F(VarnelloServiceTest, UnknownMethodsGetA404) {
    auto upload = std::make_shared<streamwire::ChunkedUpload>();
    upload->close();
    for (const char* target : {"/v2/?method=nothing", "/v2/?method=search&type=text", "/elsewhere"}) {
        const Reply reply = post(target, upload);
        ASSERT_TRUE(reply.status.ok()) << target;
        EXPECT_EQ(reply.code, 404) << target;
    }
}

TEST_F(VarnelloServiceTest, AmbiguousBodyFramingIsRefused) {
    const std::string head = "POST " + kSearch + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct Case {
        const char* name;
        std::string request;
        const char* says;
    };
    for (const Case& c : std::vector<Case>{
             {"two lengths", head + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", "conflicting Content-Length"},
             {"a list of lengths", head + "Content-Length: 5, 6\r\n\r\nhello!", "conflicting Content-Length"},
             {"length and coding", head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
              "together with Transfer-Encoding"},
             {"coding and length", head + "Transfer-Encoding: chunked\r\nContent-Length: 0\r\n\r\n0\r\n\r\n",
              "together with Transfer-Encoding"},
             {"bad length", head + "Content-Length: 5x\r\n\r\nhello", "bad Content-Length"},
             {"bad chunk", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n", "chunked request body is malformed"},
             {"chunked twice", head + "Transfer-Encoding: chunked, chunked\r\n\r\n0\r\n\r\n", "unsupported Transfer-Encoding"},
             {"chunked then gzip", head + "Transfer-Encoding: chunked, gzip\r\n\r\n0\r\n\r\n", "unsupported Transfer-Encoding"},
             {"gzip then chunked", head + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", "unsupported Transfer-Encoding"},
             {"two coding fields", head + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
              "unsupported Transfer-Encoding"},
         }) {
        SCOPED_TRACE(c.name);
        RawClient client(port);
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.send(c.request));
        const std::string answer = client.answer();
        EXPECT_EQ(RawClient::status(answer), 400) << answer;
        EXPECT_NE(answer.find(c.says), std::string::npos) << answer;
        EXPECT_EQ(answer.find("response"), std::string::npos) << answer;
    }
}

TEST_F(VarnelloServiceTest, UploadHistoryIsBoundedAndKeepsNoAudio) {
    const std::string request = "POST " + kSearch + " HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
    for (std::size_t i = 0; i < RecognitionHandler::kRecordedUploads + 3; ++i) {
        RawClient client(port);
        ASSERT_TRUE(client.send(request));
        EXPECT_EQ(RawClient::status(client.answer()), 400);
    }
    ASSERT_TRUE(env.runUntil([&] { return server.openConnections() == 0; }, 20));
    const auto uploads = server.recognition().uploads();
    EXPECT_EQ(uploads.size(), RecognitionHandler::kRecordedUploads);
    EXPECT_EQ(uploads.back().byteCount, 3u);
    EXPECT_EQ(uploads.back().sha1, platform::Hashing::sha1Hex(std::string_view("abc")));
}

TEST(VarnelloServiceLimits, AHeadTrickledByteByByteStillMeetsItsDeadline) {
    platform::TestEnvironment env;
    ServiceConfig config;
    config.headTimeoutSeconds = 1;
    VarnelloService server(config);
    auto port = server.start(0);
    ASSERT_TRUE(port);
    RawClient client(*port);
    ASSERT_TRUE(client.send("POST " + kSearch + " HTTP/1.1\r\n"));
    // Each byte would restart an idle time-out; the head's deadline counts from the connection.
    int sent = 0;
    while (!client.readable(100) && sent < 100) {
        ASSERT_TRUE(client.send("X"));
        ++sent;
    }
    ASSERT_LT(sent, 100) << "the server never gave up on the head";
    EXPECT_EQ(RawClient::status(client.answer()), 408);
    EXPECT_EQ(server.headTimeouts(), 1u);
}

TEST(VarnelloServiceLimits, WhenFullNewConnectionsGetA503AndServiceResumesAfterwards) {
    platform::TestEnvironment env;
    ServiceConfig config;
    config.maxConnections = 3;
    VarnelloService server(config);
    auto port = server.start(0);
    ASSERT_TRUE(port);
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(std::make_unique<RawClient>(*port));
    ASSERT_TRUE(env.runUntil([&] { return server.openConnections() == 3; }, 20));

    // The refused client is still sending when the answer comes: the rest of its request is read,
    // not met with a reset (which the second piece would meet, if not the first).
    RawClient extra(*port);
    ASSERT_TRUE(extra.send("POST " + kSearch + " HTTP/1.1\r\nContent-Length: 135000\r\n\r\n" + std::string(5000, 'x')));
    ASSERT_TRUE(extra.readable(20000));
    EXPECT_TRUE(extra.send(std::string(65000, 'x'))) << strerror(errno);
    EXPECT_TRUE(extra.send(std::string(65000, 'x'))) << strerror(errno);
    EXPECT_EQ(RawClient::status(extra.answer()), 503);
    EXPECT_EQ(server.refusedBusy(), 1u);

    idle.clear();
    ASSERT_TRUE(env.runUntil([&] { return server.openConnections() == 0; }, 20));
    RawClient normal(*port);
    ASSERT_TRUE(normal.send("POST " + kSearch + " HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"));
    EXPECT_EQ(RawClient::status(normal.answer()), 400); // served again: the body is no Speex
}

TEST(VarnelloServiceLimits, AHeadOverTheLimitsGetsAReadableAnswer) {
    platform::TestEnvironment env;
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    const struct {
        const char* name;
        std::string head;
        int status;
    } cases[] = {
        {"too large", "GET /v2/?method=x HTTP/1.1\r\nX-Big: " + std::string(100 * 1024, 'b') + "\r\n\r\n", 431},
        {"malformed", "GET /v2/?method=x HTTP/1.1\r\nNo colon here\r\n" + std::string(64 * 1024, 'm'), 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(*port);
        ASSERT_TRUE(client.connected());
        (void)client.send(c.head); // the service may stop reading part way
        EXPECT_EQ(RawClient::status(client.answer()), c.status);
    }
}

// Clients that send a head and then a body byte now and then hold only the line of their kind:
// past its workers and waiting room they get a 503, the other kinds are served beside them, and
// the trickles lose their connections once their rate stays too low.
TEST(VarnelloServiceLimits, SlowBodiesHoldOnlyTheLineOfTheirKindAndLoseTheirConnection) {
    const std::string speex = service::test::speexUpload(16000, 10);
    const std::string recognition =
        "POST " + kSearch + "&rate=16000 HTTP/1.1\r\nContent-Length: " + std::to_string(speex.size()) + "\r\n\r\n" + speex;
    const std::string logUpload = std::string("POST ") + LogUploadHandler::kPath +
                                  " HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n[]";
    const struct {
        const char* name;
        std::string slowHead;
        std::string other; // a request of the other kind with a body, and its status
        int otherStatus;
    } cases[] = {
        {"slow recognitions", "POST " + kSearch + " HTTP/1.1\r\nContent-Length: 100000\r\n\r\nx", logUpload, 200},
        {"slow uploads", std::string("POST ") + LogUploadHandler::kPath + " HTTP/1.1\r\nContent-Length: 100000\r\n\r\nx",
         recognition, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TestEnvironment env;
        ServiceConfig config;
        config.recognitionLine = config.uploadLine = config.plainLine = {2, 2};
        config.bodyRateGraceSeconds = 1;
        VarnelloService server(config);
        auto port = server.start(0);
        ASSERT_TRUE(port);
        // Two served, two waiting, two refused.
        std::vector<std::unique_ptr<RawClient>> slow;
        for (int i = 0; i < 6; ++i) {
            slow.push_back(std::make_unique<RawClient>(*port));
            ASSERT_TRUE(slow.back()->send(c.slowHead));
        }
        ASSERT_TRUE(env.runUntil([&] { return server.refusedBusy() == 2; }, 20));

        RawClient plain(*port);
        ASSERT_TRUE(plain.send("GET /v2/?method=noSuchMethod HTTP/1.1\r\n\r\n"));
        EXPECT_EQ(RawClient::status(plain.answer()), 404);
        RawClient other(*port);
        ASSERT_TRUE(other.send(c.other));
        EXPECT_EQ(RawClient::status(other.answer()), c.otherStatus);
        EXPECT_EQ(server.refusedBusy(), 2u);

        std::multiset<int> statuses;
        for (auto& client : slow) statuses.insert(RawClient::status(client->answer()));
        EXPECT_EQ(statuses, (std::multiset<int>{408, 408, 408, 408, 503, 503}));
    }
}

// Recognitions are uploaded as they are recorded, so many are open at once: each one is served,
// none waits for another to end.
TEST(VarnelloServiceLimits, TwoHundredRecognitionsOpenAtOnceAreEachAnswered) {
    platform::TestEnvironment env;
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    const std::string speex = service::test::speexUpload(16000, 10);
    const std::string head =
        "POST " + kSearch + "&rate=16000 HTTP/1.1\r\nContent-Length: " + std::to_string(speex.size()) + "\r\n\r\n";
    constexpr std::size_t kClients = 200;
    std::vector<std::unique_ptr<RawClient>> clients;
    for (std::size_t i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RawClient>(*port));
        ASSERT_TRUE(clients.back()->send(head + speex.substr(0, speex.size() / 2)));
    }
    ASSERT_TRUE(env.runUntil([&] { return server.openConnections() == kClients; }, 20));
    for (auto& client : clients) ASSERT_TRUE(client->send(speex.substr(speex.size() / 2)));
    std::size_t answered = 0;
    for (auto& client : clients) answered += RawClient::status(client->answer()) == 200;
    EXPECT_EQ(answered, kClients);
    EXPECT_EQ(server.refusedBusy(), 0u);
}

TEST_F(VarnelloServiceTest, PreviewsAreServedWholeOrByByteRangeAndOnlyForKnownTracks) {
    auto get = [&](const std::string& path, const std::string& extra = "") {
        RawClient client(port);
        EXPECT_TRUE(client.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra + "\r\n"));
        return client.answer();
    };
    auto body = [](const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); };

    const std::string whole = get("/preview/200001.wav");
    ASSERT_EQ(RawClient::status(whole), 200) << whole;
    EXPECT_NE(whole.find("Content-Type: audio/wav"), std::string::npos);
    EXPECT_NE(whole.find("Accept-Ranges: bytes"), std::string::npos);
    const std::string wav = body(whole);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.size(), 44u + 2 * 8000 * 2); // two seconds of 8 kHz 16-bit mono

    const std::string part = get("/preview/200001.wav", "Range: bytes=4-11\r\n");
    EXPECT_EQ(RawClient::status(part), 206);
    EXPECT_NE(part.find("Content-Range: bytes 4-11/" + std::to_string(wav.size())), std::string::npos) << part;
    EXPECT_EQ(body(part), wav.substr(4, 8));
    EXPECT_EQ(body(get("/preview/200001.wav", "Range: bytes=-4\r\n")), wav.substr(wav.size() - 4));
    EXPECT_EQ(RawClient::status(get("/preview/200001.wav", "Range: bytes=999999-\r\n")), 416);

    const std::string mp3 = get("/preview/200001.mp3");
    EXPECT_EQ(RawClient::status(mp3), 200);
    EXPECT_NE(mp3.find("Content-Type: audio/mpeg"), std::string::npos);
    for (const char* missing : {"/preview/999.mp3", "/preview/200001.ogg", "/preview/200001", "/preview/../previews.txt"})
        EXPECT_EQ(RawClient::status(get(missing)), 404) << missing;

    // The subscription catalogue's songs by store id: the same clip, for listed ids only.
    EXPECT_EQ(body(get("/catalogue/9001.wav")), wav);
    for (const char* missing : {"/catalogue/200001.wav", "/catalogue/9001", "/catalogue/../catalogue.txt"})
        EXPECT_EQ(RawClient::status(get(missing)), 404) << missing;

    // The video site's embed answers: the listed video's card, its sound the same clip and its
    // picture the bundled WebM video, with byte ranges.
    const std::string embed = get("/embed/hl-lanterns-01");
    ASSERT_EQ(RawClient::status(embed), 200) << embed;
    const std::string card = "{\"title\":\"Harbour Lights - The Lanterns (live)\",\"duration\":8,\"audio\":\"/embed/"
                             "hl-lanterns-01.wav\",\"video\":\"/embed/hl-lanterns-01.webm\"}";
    EXPECT_EQ(body(embed), card);
    EXPECT_EQ(body(get("/embed/hl-lanterns-01.wav")), wav);
    const std::string video = get("/embed/hl-lanterns-01.webm");
    EXPECT_NE(video.find("Content-Type: video/webm"), std::string::npos);
    EXPECT_EQ(body(video).substr(0, 4), "\x1a\x45\xdf\xa3"); // the EBML header
    const std::string firstBytes = get("/embed/V1.webm", "Range: bytes=0-3\r\n");
    EXPECT_EQ(RawClient::status(firstBytes), 206);
    EXPECT_EQ(body(firstBytes), body(video).substr(0, 4));
    for (const char* missing : {"/embed/unknown", "/embed/unknown.wav", "/embed/unknown.webm", "/embed/../videos.txt"})
        EXPECT_EQ(RawClient::status(get(missing)), 404) << missing;
}

TEST(PreviewByteRangeTest, ReadsOneRangeWithinTheBody) {
    struct Case {
        const char* header;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> range;
    };
    const Case cases[] = {
        {"bytes=0-9", std::pair{0, 9}},      {"bytes=5-", std::pair{5, 99}},   {"bytes=-10", std::pair{90, 99}},
        {"bytes=90-500", std::pair{90, 99}}, {"bytes=-500", std::pair{0, 99}}, {"bytes=100-", std::nullopt},
        {"bytes=9-5", std::nullopt},         {"bytes=-0", std::nullopt},       {"bytes=0-1,5-6", std::nullopt},
        {"items=0-1", std::nullopt},         {"bytes=a-b", std::nullopt},      {"bytes=", std::nullopt},
    };
    for (const auto& c : cases) {
        auto range = service::parseByteRange(c.header, 100);
        ASSERT_EQ(range.has_value(), c.range.has_value()) << c.header;
        if (range) {
            EXPECT_EQ(std::pair(range->first, range->last), *c.range) << c.header;
        }
    }
}

TEST_F(VarnelloServiceTest, StationPlaylistsComeInTurnAndIdsNameNoPath) {
    auto get = [&](const std::string& path) {
        RawClient client(port);
        EXPECT_TRUE(client.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
        const std::string answer = client.answer();
        return answer.substr(answer.find("\r\n\r\n") + 4);
    };
    EXPECT_NE(get("/v2/?method=getStationInformation&station_id=radio-harbour&from=").find("title=\"Harbour FM\""),
              std::string::npos);
    const std::string first = get("/v2/?method=getStationPlaylist&station_id=radio-harbour&from=");
    const std::string second = get("/v2/?method=getStationPlaylist&station_id=radio-harbour&from=");
    EXPECT_NE(first.find("track_id=\"500004\""), std::string::npos);
    EXPECT_EQ(second.find("track_id=\"500004\""), std::string::npos) << "the refresh dropped a song";
    EXPECT_NE(second.find("track_id=\"500005\""), std::string::npos) << "and added one";
    for (const char* id : {"..%2Fpages%2Fhome", "radio-harbour%2F..", "", "nope"})
        EXPECT_EQ(get(std::string("/v2/?method=getStationInformation&station_id=") + id).find("<station "), std::string::npos)
            << id;
}
