#include "VQQuillo/VQHTTPSocketFileStreamerResponse.h"
#include "VQQuillo/VQHTTPSocketFileStreamerThread.h"
#include "library/StreamWire/WireTestData.h"
#include "platform/net/HTTPCookieHeaders.h"

#include <gtest/gtest.h>

namespace {

platform::Data data(const std::string& text) { return platform::Data(text.begin(), text.end()); }

void feed(VQHTTPSocketFileStreamerResponse& response, const std::string& bytes) {
    response.appendBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST(VQHTTPSocketFileStreamerResponseTest, TheAnswerReadsTheSameHoweverItIsCut) {
    const std::string gz = streamwire::test::compress(std::string(700, 'z') + "</corvane>");
    const std::string answers[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-A: 1\r\n\r\nhello",
        "HTTP/1.1 201 Created\r\ntransfer-encoding: chunked\r\n\r\n5;ext=1\r\nhello\r\n0\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(gz.size()) + "\r\n\r\n" + gz,
    };
    for (const auto& answer : answers) {
        VQHTTPSocketFileStreamerResponse whole;
        feed(whole, answer);
        ASSERT_TRUE(whole.hasHead());
        ASSERT_FALSE(whole.error());
        for (std::size_t cut = 1; cut < answer.size(); cut += 7) {
            VQHTTPSocketFileStreamerResponse split;
            feed(split, answer.substr(0, cut));
            feed(split, answer.substr(cut));
            EXPECT_EQ(split.statusCode(), whole.statusCode());
            EXPECT_EQ(split.headers(), whole.headers());
            EXPECT_EQ(split.bodyData(), whole.bodyData()) << "cut " << cut;
        }
    }
    VQHTTPSocketFileStreamerResponse chunked;
    feed(chunked, answers[1]);
    EXPECT_EQ(chunked.statusCode(), 201);
    EXPECT_EQ(chunked.bodyData(), data("hello")); // caseless names: the framing is undone
}

TEST(VQHTTPSocketFileStreamerResponseTest, DeclaredLengthsCompleteAndBrokenFramingFails) {
    VQHTTPSocketFileStreamerResponse response;
    feed(response, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel");
    EXPECT_FALSE(response.contentComplete());
    feed(response, "lo");
    EXPECT_TRUE(response.contentComplete());
    response.clearBodyData();
    EXPECT_TRUE(response.bodyData().empty());

    VQHTTPSocketFileStreamerResponse broken;
    feed(broken, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc");
    EXPECT_TRUE(broken.error());
    EXPECT_TRUE(broken.bodyData().empty());

    VQHTTPSocketFileStreamerResponse noStatus;
    feed(noStatus, "garbage\r\n\r\n");
    EXPECT_EQ(noStatus.statusCode(), 0);
}

TEST(VQHTTPSocketFileStreamerResponseTest, EndTagsMatchAtTheEndIgnoringCaseAndTrailingSpace) {
    struct Case {
        std::string body;
        std::string tag;
        bool matches;
    };
    const Case cases[] = {
        {"<x></CORVANE>\r\n", "</corvane>", true},
        {"</html>", "</html>", true},
        {"</html> more", "</html>", false},
        {"", "</html>", false},
        {"abc", "", false},
        {"ml>", "</html>", false},
        {"</html>\xc3\xa9", "</html>", true}, // bytes of 128 or more count as trailing
    };
    for (const Case& c : cases)
        EXPECT_EQ(VQHTTPSocketFileStreamerThread::caselessCompareEndOfASCIIData(data(c.body), c.tag), c.matches) << c.body;
}

TEST(VQHTTPSocketFileStreamerResponseTest, ErrorsCarryTheirTexts) {
    EXPECT_EQ(VQHTTPSocketFileStreamerThread::socketFileStreamerErrorWithCode(4).description, "The connection timed out");
    EXPECT_EQ(VQHTTPSocketFileStreamerThread::socketFileStreamerErrorWithCode(6).description, "The request was cancelled");
    EXPECT_EQ(VQHTTPSocketFileStreamerThread::socketFileStreamerErrorWithCode(9).description, "Unknown error");
    EXPECT_EQ(VQHTTPSocketFileStreamerThread::socketFileStreamerErrorWithCode(1).domain, "VQHTTPSocketFileStreamerErrorDomain");
}

TEST(HTTPCookieHeadersTest, AnswerCookiesAreReadAndForeignDomainsRefused) {
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"Set-Cookie", "a=1; Path=/x; HttpOnly"},
        {"set-cookie", "b=2; Domain=.example.com; Secure"},
        {"Set-Cookie", "c=3; Domain=other.org"},
        {"Set-Cookie", "d=4; Max-Age=0"},
        {"Set-Cookie", "novalue"},
        {"X-Other", "e=5"},
    };
    const auto cookies = platform::cookiesWithResponseHeaderFields(fields, "api.Example.com", "/v1/query");
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[0].name, "a");
    EXPECT_EQ(cookies[0].domain, "api.example.com");
    EXPECT_EQ(cookies[0].path, "/x");
    EXPECT_TRUE(cookies[0].httpOnly);
    EXPECT_EQ(cookies[1].domain, "example.com");
    EXPECT_FALSE(cookies[1].hostOnly);
    EXPECT_TRUE(cookies[1].secure);
    EXPECT_EQ(cookies[1].path, "/v1");
    EXPECT_EQ(platform::requestHeaderFieldsWithCookies(cookies).at("Cookie"), "a=1; b=2");
    EXPECT_TRUE(platform::requestHeaderFieldsWithCookies({}).empty());
}
