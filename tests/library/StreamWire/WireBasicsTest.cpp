#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/EndpointUrl.h"
#include "library/StreamWire/HeaderList.h"
#include "library/StreamWire/RequestHead.h"
#include "library/StreamWire/StreamWireError.h"

#include "WireTestData.h"

#include <gtest/gtest.h>

#include <thread>

using namespace streamwire;
using streamwire::test::bytes;

TEST(HeaderListTest, NamesCompareWithoutCaseAndLastValueWins) {
    HeaderList h;
    h.add("Content-Length", "5");
    h.add("CONTENT-length", "7");
    EXPECT_EQ(h.get("content-length"), "7");
    h.set("content-LENGTH", "9");
    ASSERT_EQ(h.fields().size(), 1u);
    EXPECT_EQ(h.fields()[0].first, "content-LENGTH");
    h.add("Transfer-Encoding", "gzip, Chunked ; x=1");
    EXPECT_TRUE(h.hasToken("transfer-encoding", "chunked"));
    EXPECT_FALSE(h.hasToken("transfer-encoding", "chunk"));
}

TEST(HeaderListTest, DecimalLengthsAreChecked64Bit) {
    EXPECT_EQ(parseDecimal64("5000000000"), 5000000000ull);
    EXPECT_EQ(parseDecimal64("18446744073709551615"), UINT64_MAX);
    for (const char* bad : {"", "18446744073709551616", "-1", "+5", "12abc", " 5", "0x10"})
        EXPECT_FALSE(parseDecimal64(bad)) << bad;
}

TEST(EndpointUrlTest, ParsesSchemesWithoutCaseAndDefaultsPorts) {
    struct Case {
        const char* url;
        bool secure;
        const char* host;
        int port;
        const char* target;
    } cases[] = {
        {"https://h.example:8443/api/audio?x=1", true, "h.example", 8443, "/api/audio?x=1"},
        {"HTTPS://h.example/v2/?method=search", true, "h.example", 443, "/v2/?method=search"},
        {"HtTp://h.example", false, "h.example", 80, "/"},
        {"http://h.example:443/a/b/", false, "h.example", 443, "/a/b/"},
        {"http://user:pw@[::1]:8080/p#frag", false, "::1", 8080, "/p"},
        {"http://h.example?q=1", false, "h.example", 80, "/?q=1"},
    };
    for (const auto& c : cases) {
        auto url = EndpointUrl::parse(c.url);
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(url->secure, c.secure) << c.url;
        EXPECT_EQ(url->host, c.host) << c.url;
        EXPECT_EQ(url->port, c.port) << c.url;
        EXPECT_EQ(url->target(), c.target) << c.url;
    }
}

TEST(EndpointUrlTest, RefusesWhatCouldSplitTheHeadOrIsNotHttp) {
    for (const char* bad :
         {"ftp://h/x", "h.example/x", "http:///x", "http://h:0/", "http://h:70000/", "http://h/a b", "http://h/a\r\nX-Evil: 1",
          "http://[::1/", "HTTPS://][::01", "http://a]b/", "http://a:b:1/", "http://[h.example]/", "http://[[::1]]/"}) {
        auto url = EndpointUrl::parse(bad);
        ASSERT_FALSE(url) << bad;
        EXPECT_TRUE(isWireError(url.error(), WireErrorCode::InvalidRequest));
    }
}

TEST(RequestHeadTest, ChunkedPostHeadKeepsChunkedFramingWhateverTheCallerSays) {
    auto url = EndpointUrl::parse("https://h.example:8443/api/audio?x=1");
    ASSERT_TRUE(url);
    HeaderList extra;
    extra.add("User-Agent", "Varnello/1");
    extra.add("accept-encoding", "gzip");
    extra.add("transfer-encoding", "identity");
    extra.add("Content-Length", "12");
    auto head = RequestHead::chunkedPost(*url, extra).serialize();
    ASSERT_TRUE(head);
    EXPECT_EQ(*head, "POST /api/audio?x=1 HTTP/1.1\r\n"
                     "Host: h.example:8443\r\n"
                     "Transfer-Encoding: chunked\r\n"
                     "accept-encoding: gzip\r\n"
                     "Connection: close\r\n"
                     "User-Agent: Varnello/1\r\n"
                     "\r\n");
}

TEST(RequestHeadTest, HostNamesThePortUnlessItIsTheSchemesOwn) {
    for (auto [text, host] : std::vector<std::pair<std::string, std::string>>{{"http://h.example/", "h.example"},
                                                                              {"http://h.example:80/", "h.example"},
                                                                              {"https://h.example/", "h.example"},
                                                                              {"https://h.example:443/", "h.example"},
                                                                              {"http://h.example:443/", "h.example:443"},
                                                                              {"https://h.example:80/", "h.example:80"},
                                                                              {"http://127.0.0.1:8080/", "127.0.0.1:8080"},
                                                                              {"http://[::1]:8080/", "[::1]:8080"},
                                                                              {"https://[::1]/", "[::1]"}}) {
        auto url = EndpointUrl::parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(RequestHead::chunkedPost(*url, {}).headers().get("Host"), host) << text;
    }
}

TEST(RequestHeadTest, RefusesHeaderFieldsThatWouldSplitTheHead) {
    auto url = EndpointUrl::parse("http://h/");
    for (auto [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"X-A", "1\r\nX-Evil: 2"}, {"X A", "1"}, {"", "1"}, {"X-A:", "1"}, {"X-A", std::string("a\0b", 3)}}) {
        HeaderList extra;
        extra.add(name, value);
        auto head = RequestHead::chunkedPost(*url, extra).serialize();
        EXPECT_FALSE(head) << name;
    }
}

TEST(ChunkedUploadTest, FramesBlocksAndWritesTheLastChunkOnce) {
    ChunkedUpload upload;
    const std::string block(300, 'a');
    EXPECT_TRUE(upload.append(bytes(block)));
    EXPECT_TRUE(upload.append({}));
    EXPECT_TRUE(upload.append(bytes("xyz")));
    EXPECT_TRUE(upload.close());
    EXPECT_FALSE(upload.close());
    // A block after the close would land behind the last chunk: it is refused.
    EXPECT_FALSE(upload.append(bytes("late")));
    const auto framed = upload.framedData();
    EXPECT_EQ(test::text(framed), "12c\r\n" + block + "\r\n3\r\nxyz\r\n0\r\n\r\n");
    EXPECT_EQ(test::text(upload.streamedData()), block + "xyz");

    std::uint8_t buffer[8];
    EXPECT_EQ(upload.copyBody(0, buffer, sizeof buffer), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "12c\r\n");
    EXPECT_EQ(upload.copyBody(framed.size() - 3, buffer, sizeof buffer), 3u);
    EXPECT_EQ(upload.copyBody(framed.size(), buffer, sizeof buffer), 0u);
}

TEST(ChunkedUploadTest, ConcurrentClosesWriteOneLastChunk) {
    ChunkedUpload upload;
    std::atomic<int> wrote{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([&] { wrote += upload.close(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrote.load(), 1);
    EXPECT_EQ(test::text(upload.framedData()), "0\r\n\r\n");
}

TEST(ChunkedUploadTest, ReplacingLeadingBytesRebuildsTheBodyInSmallChunks) {
    ChunkedUpload upload;
    const std::string original = "0123456789" + std::string(290, 'a');
    ASSERT_TRUE(upload.append(bytes(original)));
    upload.replaceByteLength(0, bytes("ignored"));
    EXPECT_EQ(upload.streamedData().size(), 300u);

    upload.replaceByteLength(10, bytes("NEW!"));
    const std::string rest = "NEW!" + std::string(290, 'a');
    const std::string framed =
        "80\r\n" + rest.substr(0, 128) + "\r\n80\r\n" + rest.substr(128, 128) + "\r\n26\r\n" + rest.substr(256) + "\r\n";
    auto text = [](const platform::Data& d) { return std::string(d.begin(), d.end()); };
    EXPECT_EQ(text(upload.streamedData()), rest);
    EXPECT_EQ(text(upload.framedData()), framed);

    ASSERT_TRUE(upload.close());
    upload.replaceByteLength(400, bytes("xy")); // longer than the upload: only the new bytes stay
    EXPECT_EQ(text(upload.framedData()), "2\r\nxy\r\n0\r\n\r\n");
    EXPECT_FALSE(upload.append(bytes("late")));
}
