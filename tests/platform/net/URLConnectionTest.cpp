#include "platform/net/URLConnection.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/URLError.h"
#include "platform/net/private/NetworkThread.h"
#include "platform/net/private/URLTransfer.h"
#include "support/LoopbackServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using testsupport::ClosingServer;
using testsupport::IdleClosingServer;
using testsupport::LoopbackServer;
using testsupport::RefusingPort;

namespace {

// Records what a connection tells, in order, and on which thread.
struct Recorder {
    std::vector<std::string> events;
    URLResponse response;
    std::string body;
    std::optional<Error> error;
    bool offMain = false;
    bool ended = false;

    URLConnection::Handlers handlers() {
        URLConnection::Handlers h;
        h.didReceiveResponse = [this](URLConnection&, const URLResponse& r) {
            note("response");
            response = r;
        };
        h.didReceiveData = [this](URLConnection&, const Data& d) {
            if (events.empty() || events.back() != "data") note("data");
            body.append(d.begin(), d.end());
        };
        h.didFinishLoading = [this](URLConnection&) {
            note("finish");
            ended = true;
        };
        h.didFailWithError = [this](URLConnection&, const Error& e) {
            note("fail");
            error = e;
            ended = true;
        };
        return h;
    }
    void note(const std::string& event) {
        events.push_back(event);
        offMain = offMain || !RunLoop::isMainThread();
    }
};

// The whole input compressed in one stream: windowBits 31 writes gzip, 15 the zlib form of
// "deflate". The input is fed in pieces of one repeated block, so a large bomb costs no memory.
std::string compressed(const std::string& block, std::size_t repeats, int windowBits) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out;
    char buffer[1 << 16];
    for (std::size_t i = 0; i <= repeats; ++i) {
        const bool last = i == repeats;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        z.avail_in = last ? 0 : static_cast<uInt>(block.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// CPU seconds the network thread has used so far.
double networkThreadCPU() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "varnello.net") continue;
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        // utime and stime, the 14th and 15th fields of the line.
        return (std::stod(f.at(11)) + std::stod(f.at(12))) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    return -1;
}

class URLConnectionTest : public ::testing::Test {
protected:
    bool finished(Recorder& r, double realTimeout = 10) {
        return env.runUntil([&] { return r.ended; }, realTimeout);
    }

    TestEnvironment env;
    LoopbackServer server;
};

TEST_F(URLConnectionTest, GetDeliversResponseDataAndFinishOnTheStartingThread) {
    server.respond("/hello", 200, "hello world");
    Recorder r;
    URLRequest request(server.url("/hello?x=1"));
    request.setValueForHTTPHeaderField("tester", "User-Agent");
    auto connection = URLConnection::start(request, r.handlers());
    ASSERT_TRUE(connection);
    ASSERT_TRUE(finished(r));
    EXPECT_EQ(r.events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_FALSE(r.offMain);
    EXPECT_EQ(r.response.statusCode, 200);
    EXPECT_EQ(r.response.valueForHTTPHeaderField("content-type"), "text/plain");
    EXPECT_EQ(r.body, "hello world");
    auto seen = server.requests().at(0);
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.query, "x=1");
    EXPECT_EQ(seen.headers["user-agent"], "tester");
}

// The thread that starts a request watches its socket itself: the network thread, waiting with
// nothing to time, is not woken for it, and each answer is still taken at once. The wait is made
// longer than the test's ceiling, so an answer left for the next turn fails the test.
TEST_F(URLConnectionTest, AnswersAreTakenWithoutWaitingForTheNetworkThreadsNextTurn) {
    server.respond("/quick", 200, "ok");
    NetworkThread::shared().setLongestWaitForTesting(600);
    for (int i = 0; i < 5; ++i) {
        Recorder r;
        URLRequest request(server.url("/quick"));
        request.setTimeoutInterval(0); // no timer on the network loop
        auto connection = URLConnection::start(request, r.handlers());
        ASSERT_TRUE(finished(r, 120)) << i;
        ASSERT_EQ(r.body, "ok");
    }
}

// A kept-alive connection stays watched between requests; when its server closes it while idle,
// the network thread lets it go once rather than being woken by it again and again, and the
// next request goes out on a new connection.
TEST_F(URLConnectionTest, AnIdleConnectionClosedByItsServerIsLetGoOnce) {
    IdleClosingServer idle;
    for (int round = 1; round <= 2; ++round) {
        Recorder r;
        auto connection = URLConnection::start(URLRequest(idle.url()), r.handlers());
        ASSERT_TRUE(finished(r));
        ASSERT_EQ(r.body, "ok") << round;
        EXPECT_EQ(idle.answered(), std::size_t(round));
        idle.closeIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the close reaches the client
        const double before = networkThreadCPU();
        ASSERT_GE(before, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Woken over and over, the thread would have spent most of this half second.
        EXPECT_LT(networkThreadCPU() - before, 0.2) << round;
    }
}

// Requests started at once from several threads, some putting theirs on the wire themselves and
// some handing it to the network thread while another holds the transfer lock, each arrive
// whole and in order on the loop they name.
// Started beside a launch's opening of the URL library on another thread.
TEST_F(URLConnectionTest, RequestsStartedFromManyThreadsEachCompleteOnTheirLoop) {
    constexpr int kThreads = 4;
    constexpr int kEach = 8;
    for (int i = 0; i < kThreads * kEach; ++i) server.respond("/n" + std::to_string(i), 200, std::string(100 + i, 'a' + i % 26));
    URLConnection::prepareInBackground();
    std::vector<Recorder> recorders(kThreads * kEach);
    std::vector<std::shared_ptr<URLConnection>> connections(recorders.size());
    std::vector<std::thread> starters;
    for (int t = 0; t < kThreads; ++t) {
        starters.emplace_back([&, t] {
            for (int i = t * kEach; i < (t + 1) * kEach; ++i)
                connections[i] = URLConnection::start(URLRequest(server.url("/n" + std::to_string(i))), recorders[i].handlers(),
                                                      RunLoop::mainLoop());
        });
    }
    for (auto& starter : starters) starter.join();
    ASSERT_TRUE(env.runUntil([&] { return std::all_of(recorders.begin(), recorders.end(), [](auto& r) { return r.ended; }); }));
    for (std::size_t i = 0; i < recorders.size(); ++i) {
        EXPECT_EQ(recorders[i].events, (std::vector<std::string>{"response", "data", "finish"})) << i;
        EXPECT_EQ(recorders[i].body, std::string(100 + i, 'a' + i % 26)) << i;
        EXPECT_FALSE(recorders[i].offMain) << i;
    }
}

TEST_F(URLConnectionTest, BodiesAndMethodsReachTheServer) {
    server.handle("/echo", [](const LoopbackServer::Request& q) {
        return LoopbackServer::Response{201, q.method + ":" + q.body + ":" + q.headers.at("x-kind")};
    });
    for (std::string method : {"POST", "PUT", "DELETE"}) {
        Recorder r;
        URLRequest request(server.url("/echo"));
        request.setHTTPMethod(method);
        request.setHTTPBody(Data{'a', 'b', 'c'});
        request.setValueForHTTPHeaderField("k1", "X-Kind");
        auto connection = URLConnection::start(request, r.handlers());
        ASSERT_TRUE(finished(r)) << method;
        EXPECT_EQ(r.response.statusCode, 201);
        EXPECT_EQ(r.body, method + ":abc:k1");
    }
}

// A body handed out in pieces, with pauses while nothing is ready.
class PiecesStream : public URLBodyStream {
public:
    explicit PiecesStream(std::deque<std::string> pieces) : pieces_(std::move(pieces)) {}
    ReadResult read(std::uint8_t* buffer, std::size_t capacity) override {
        std::lock_guard lock(mutex_);
        if (!ready_) {
            waiting_ = true;
            return {Status::WouldBlock, 0};
        }
        if (pieces_.empty()) return {Status::End, 0};
        std::string piece = pieces_.front();
        pieces_.pop_front();
        std::copy(piece.begin(), piece.end(), buffer);
        ready_ = false; // the next piece waits for another makeReady()
        return {Status::Bytes, piece.size()};
    }
    bool isWaiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    void makeReady() {
        {
            std::lock_guard lock(mutex_);
            ready_ = true;
            waiting_ = false;
        }
        signalReady();
    }

private:
    std::mutex mutex_;
    std::deque<std::string> pieces_;
    bool ready_ = false;
    bool waiting_ = false;
};

TEST_F(URLConnectionTest, StreamedBodyGoesOutChunkedAndResumesWhenReady) {
    server.handle("/upload", [](const LoopbackServer::Request& q) {
        auto te = q.headers.find("transfer-encoding");
        return LoopbackServer::Response{200, q.body + "|" + (te == q.headers.end() ? "" : te->second)};
    });
    auto stream = std::make_shared<PiecesStream>(std::deque<std::string>{"one,", "two,", "three"});
    Recorder r;
    URLRequest request(server.url("/upload"));
    request.setHTTPMethod("POST");
    request.setHTTPBodyStream(stream);
    auto connection = URLConnection::start(request, r.handlers());
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(env.runUntil([&] { return stream->isWaiting(); })) << i;
        stream->makeReady();
    }
    ASSERT_TRUE(finished(r));
    EXPECT_EQ(r.body, "one,two,three|chunked");
}

TEST_F(URLConnectionTest, FailuresCarryTheURLLoadingCodes) {
    RefusingPort refused;
    ClosingServer closing;
    server.dropMidBody("/cut", 1000, 10);
    struct Case {
        std::string url;
        long code;
        bool refusedOnLoopback = false; // nothing listens: trying again soon will not help
    };
    std::vector<Case> cases = {
        {refused.url("/x"), URLError::CannotConnectToHost, true},
        // A connection closed before any answer is a failure, never an empty success.
        {closing.url("/x"), URLError::NetworkConnectionLost},
        {server.url("/cut"), URLError::NetworkConnectionLost},
        {"ftp://127.0.0.1/file", URLError::UnsupportedURL},
        // TLS against a plain HTTP port cannot make a secure connection.
        {"https://127.0.0.1:" + std::to_string(server.port()) + "/", URLError::SecureConnectionFailed},
    };
    for (auto& c : cases) {
        Recorder r;
        auto connection = URLConnection::start(URLRequest(c.url), r.handlers());
        ASSERT_TRUE(connection) << c.url;
        ASSERT_TRUE(finished(r)) << c.url;
        ASSERT_TRUE(r.error) << c.url;
        EXPECT_EQ(r.error->domain, "NSURLErrorDomain");
        EXPECT_EQ(r.error->code, c.code) << c.url;
        EXPECT_EQ(URLError::isRefusedOnLoopback(*r.error), c.refusedOnLoopback) << c.url;
        EXPECT_EQ(r.error->userInfo[URLError::kFailingURLStringKey].string(), c.url);
    }
    EXPECT_FALSE(URLConnection::start(URLRequest("not a url"), {}));
}

TEST(URLErrorTest, CurlResultsMapToThePlatformCodes) {
    struct Case {
        CURLcode curl;
        long os;
        long code;
    };
    for (auto c : std::vector<Case>{{CURLE_OPERATION_TIMEDOUT, 0, -1001},
                                    {CURLE_UNSUPPORTED_PROTOCOL, 0, -1002},
                                    {CURLE_COULDNT_RESOLVE_HOST, 0, -1003},
                                    {CURLE_COULDNT_CONNECT, ECONNREFUSED, -1004},
                                    {CURLE_RECV_ERROR, 0, -1005},
                                    {CURLE_COULDNT_CONNECT, ENETUNREACH, -1009},
                                    {CURLE_WEIRD_SERVER_REPLY, 0, -1011},
                                    {CURLE_BAD_CONTENT_ENCODING, 0, -1016},
                                    {CURLE_PEER_FAILED_VERIFICATION, 0, -1202},
                                    {CURLE_SSL_CONNECT_ERROR, 0, -1200}})
        EXPECT_EQ(URLError::codeForCurl(c.curl, c.os), c.code) << c.curl;
}

// The whole load also has a time limit of its own, when it is the shorter one.
TEST_F(URLConnectionTest, TimeOutFollowsTheClockAndCountsFromLastProgress) {
    server.hold("/slow");
    server.respond("/slow", 200, "late");
    for (double wholeLoad : {URLRequest::kDefaultMaximumDuration, 10.0}) {
        SCOPED_TRACE(wholeLoad);
        const double expected = std::min(30.0, wholeLoad);
        Recorder r;
        URLRequest request(server.url("/slow"));
        request.setTimeoutInterval(30);
        request.setMaximumDuration(wholeLoad);
        const std::size_t before = server.requestCount("/slow");
        auto connection = URLConnection::start(request, r.handlers());
        ASSERT_TRUE(server.waitForRequests(before + 1, "/slow"));
        env.advance(expected - 1);
        EXPECT_TRUE(r.events.empty());
        env.advance(1);
        // Moving the clock runs what falls due and what that posts: the failure has been told.
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error->code, URLError::TimedOut);
    }
    server.release();
}

TEST_F(URLConnectionTest, CancelStopsEveryLaterCallback) {
    server.hold("/slow");
    server.respond("/slow", 200, "late");
    server.respond("/next", 200, "ok");
    Recorder r;
    auto connection = URLConnection::start(URLRequest(server.url("/slow")), r.handlers());
    ASSERT_TRUE(server.waitForRequests(1, "/slow"));
    connection->cancel();
    server.release();
    // A later request on the same server completes, so the cancelled one had time to report.
    Recorder other;
    auto next = URLConnection::start(URLRequest(server.url("/next")), other.handlers());
    ASSERT_TRUE(finished(other));
    env.drain();
    EXPECT_TRUE(r.events.empty());
    EXPECT_TRUE(connection->isCancelled());
}

TEST_F(URLConnectionTest, RedirectsAreFollowedUnlessTheHookSaysOtherwise) {
    server.redirect("/from", 302, "/to");
    server.respond("/to", 200, "arrived");
    {
        Recorder r;
        auto connection = URLConnection::start(URLRequest(server.url("/from")), r.handlers());
        ASSERT_TRUE(finished(r));
        EXPECT_EQ(r.body, "arrived");
        EXPECT_EQ(r.response.url, server.url("/to"));
        EXPECT_EQ(connection->currentRequest().url(), server.url("/to"));
    }
    {
        // Declining the redirect delivers the redirect answer itself.
        Recorder r;
        auto handlers = r.handlers();
        std::string proposedURL;
        handlers.willSendRequest = [&](URLConnection&, const URLRequest& proposed, const URLResponse& redirect) {
            proposedURL = proposed.url();
            EXPECT_EQ(redirect.statusCode, 302);
            return std::optional<URLRequest>();
        };
        auto connection = URLConnection::start(URLRequest(server.url("/from")), handlers);
        ASSERT_TRUE(finished(r));
        EXPECT_EQ(proposedURL, server.url("/to"));
        EXPECT_EQ(r.response.statusCode, 302);
    }
    EXPECT_EQ(server.requestCount("/to"), 1u);
}

TEST_F(URLConnectionTest, AnswersOverTheRequestsLimitFailAsTheyArrive) {
    const std::uint64_t limit = 64 << 10;
    struct Case {
        const char* name;
        std::size_t length;
        std::size_t declared; // Content-Length when it differs from the body: 0 none
        bool arrives;
    };
    const Case cases[] = {
        {"at the limit", limit, 0, true},
        {"one byte over", limit + 1, 0, false},
        {"announced far over, sent short", 1024, std::size_t(1) << 30, false},
    };
    for (const Case& c : cases) {
        const std::string path = "/size" + std::to_string(c.length);
        if (c.declared)
            server.dropMidBody(path, c.declared, c.length);
        else
            server.respond(path, 200, std::string(c.length, 's'));
        URLRequest request(server.url(path));
        request.setMaximumResponseLength(limit);
        Recorder r;
        auto connection = URLConnection::start(request, r.handlers());
        ASSERT_TRUE(finished(r)) << c.name;
        if (c.arrives) {
            EXPECT_FALSE(r.error) << c.name;
            EXPECT_EQ(r.body.size(), c.length) << c.name;
        } else {
            ASSERT_TRUE(r.error) << c.name;
            EXPECT_EQ(r.error->code, URLError::DataLengthExceedsMaximum) << c.name;
            EXPECT_LE(r.body.size(), limit) << c.name;
        }
    }
    EXPECT_EQ(URLRequest(server.url()).maximumResponseLength(), URLRequest::kDefaultMaximumResponseLength);
}

TEST_F(URLConnectionTest, ARedirectIsFollowedWithoutReadingItsBody) {
    // The redirect's body alone is over the limit: it must not count, nor be handed on.
    server.handle("/from", [](const LoopbackServer::Request&) {
        return LoopbackServer::Response{302, std::string(256 << 10, 'r'), "text/plain", {{"Location", "/to"}}};
    });
    server.respond("/to", 200, "arrived");
    URLRequest request(server.url("/from"));
    request.setMaximumResponseLength(64 << 10);
    Recorder r;
    auto connection = URLConnection::start(request, r.handlers());
    ASSERT_TRUE(finished(r));
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.body, "arrived");
}

TEST_F(URLConnectionTest, CancelInTheRedirectHookSendsNothingMore) {
    server.redirect("/from", 301, "/to");
    server.respond("/to", 200, "arrived");
    Recorder r;
    auto handlers = r.handlers();
    bool asked = false;
    handlers.willSendRequest = [&](URLConnection& c, const URLRequest& proposed, const URLResponse&) {
        asked = true;
        c.cancel();
        return std::optional<URLRequest>(proposed);
    };
    auto connection = URLConnection::start(URLRequest(server.url("/from")), handlers);
    ASSERT_TRUE(env.runUntil([&] { return asked; }));
    env.drain();
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(server.requestCount("/to"), 0u);
}

TEST_F(URLConnectionTest, PostSeeOtherContinuesAsGetAndTheHookMayReplaceTheRequest) {
    server.redirect("/form", 303, "/result");
    server.handle("/result", [](const LoopbackServer::Request& q) { return LoopbackServer::Response{200, q.method + q.body}; });
    server.respond("/elsewhere", 200, "replaced");
    Recorder r;
    URLRequest post(server.url("/form"));
    post.setHTTPMethod("POST");
    post.setHTTPBody(Data{'x'});
    auto connection = URLConnection::start(post, r.handlers());
    ASSERT_TRUE(finished(r));
    EXPECT_EQ(r.body, "GET");

    Recorder replaced;
    auto handlers = replaced.handlers();
    handlers.willSendRequest = [&](URLConnection&, const URLRequest&, const URLResponse&) {
        return std::optional<URLRequest>(URLRequest(server.url("/elsewhere")));
    };
    auto second = URLConnection::start(URLRequest(server.url("/form")), handlers);
    ASSERT_TRUE(finished(replaced));
    EXPECT_EQ(replaced.body, "replaced");
}

TEST_F(URLConnectionTest, CookiesSetByAnswersGoOutWithLaterRequests) {
    HTTPCookieStorage::resetForTesting();
    server.handle("/login", [](const LoopbackServer::Request&) {
        return LoopbackServer::Response{200, "in", "text/plain", {{"Set-Cookie", "session=abc; Path=/"}}};
    });
    server.handle("/me", [](const LoopbackServer::Request& q) {
        auto it = q.headers.find("cookie");
        return LoopbackServer::Response{200, it == q.headers.end() ? "" : it->second};
    });
    Recorder login;
    auto a = URLConnection::start(URLRequest(server.url("/login")), login.handlers());
    ASSERT_TRUE(finished(login));
    auto cookies = HTTPCookieStorage::sharedHTTPCookieStorage().cookiesForURL(server.url("/me"));
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name, "session");
    EXPECT_EQ(cookies[0].value, "abc");

    Recorder me;
    auto b = URLConnection::start(URLRequest(server.url("/me")), me.handlers());
    ASSERT_TRUE(finished(me));
    EXPECT_EQ(me.body, "session=abc");

    // A cookie put in the store by hand goes out too; requests may opt out.
    HTTPCookieStorage::sharedHTTPCookieStorage().setCookie({"extra", "1", "127.0.0.1", "/", true});
    Recorder both;
    auto c = URLConnection::start(URLRequest(server.url("/me")), both.handlers());
    ASSERT_TRUE(finished(both));
    EXPECT_NE(both.body.find("extra=1"), std::string::npos);
    Recorder none;
    URLRequest noCookies(server.url("/me"));
    noCookies.setHTTPShouldHandleCookies(false);
    auto d = URLConnection::start(noCookies, none.handlers());
    ASSERT_TRUE(finished(none));
    EXPECT_EQ(none.body, "");
    HTTPCookieStorage::resetForTesting();
    EXPECT_TRUE(HTTPCookieStorage::sharedHTTPCookieStorage().cookies().empty());
}

TEST_F(URLConnectionTest, SendAsynchronousRequestCompletesOnTheQueue) {
    server.respond("/all", 200, "everything");
    bool done = false;
    auto connection = URLConnection::sendAsynchronousRequest(
        URLRequest(server.url("/all")), nullptr,
        [&](const URLResponse& response, const Data& data, const std::optional<Error>& error) {
            EXPECT_TRUE(RunLoop::isMainThread());
            EXPECT_FALSE(error);
            EXPECT_EQ(response.statusCode, 200);
            EXPECT_EQ(std::string(data.begin(), data.end()), "everything");
            done = true;
        });
    ASSERT_TRUE(env.runUntil([&] { return done; }));
}

} // namespace

TEST_F(URLConnectionTest, AConnectionClosedUnansweredFailsTheCompletionForm) {
    ClosingServer closing;
    std::optional<std::optional<Error>> outcome;
    Data body{'x'};
    URLConnection::sendAsynchronousRequest(URLRequest(closing.url("/x")), nullptr,
                                           [&](const URLResponse&, const Data& data, const std::optional<Error>& error) {
                                               outcome = error;
                                               body = data;
                                           });
    ASSERT_TRUE(env.runUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(*outcome);
    EXPECT_EQ((*outcome)->code, URLError::NetworkConnectionLost);
    EXPECT_TRUE(body.empty());
    EXPECT_GE(closing.acceptedCount(), 1u);
}

// Coded answers are inflated for the caller, and one that would inflate beyond the cap fails
// as undecodable instead of filling memory.
TEST_F(URLConnectionTest, CodedAnswersInflateUpToTheCap) {
    const std::string text(4096, 'v');
    const std::string zeros(1 << 20, '\0');
    struct Case {
        std::string coding;
        std::string body;         // on the wire
        std::string expected;     // after decoding; empty with a failure
        std::size_t inflatedSize; // what the wire body expands to
    };
    const std::vector<Case> cases = {
        {"gzip", compressed(text, 1, 31), text, text.size()},
        {"deflate", compressed(text, 1, 15), text, text.size()},
        {"gzip", compressed(zeros, 2 * (URLTransfer::kMaxInflatedBytes >> 20), 31), {}, 2 * URLTransfer::kMaxInflatedBytes},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string path = "/coded" + std::to_string(i);
        server.handle(path, [&c](const LoopbackServer::Request&) {
            LoopbackServer::Response response;
            response.body = c.body;
            response.contentType = "application/octet-stream";
            response.headers.emplace_back("Content-Encoding", c.coding);
            return response;
        });
        Recorder r;
        // Only the inflation cap stops these: the plain size limit is lifted.
        URLRequest request(server.url(path));
        request.setMaximumResponseLength(UINT64_MAX);
        auto connection = URLConnection::start(request, r.handlers());
        ASSERT_TRUE(connection) << path;
        // Inflating up to the default cap moves tens of megabytes, which under a sanitizer on a
        // busy machine takes longer than the usual wait.
        ASSERT_TRUE(finished(r, 120)) << path;
        EXPECT_EQ(server.requests().back().headers["accept-encoding"], URLTransfer::kAcceptEncoding);
        if (c.expected.empty()) {
            ASSERT_TRUE(r.error) << c.coding << " of " << c.inflatedSize;
            EXPECT_EQ(r.error->code, URLError::CannotDecodeContentData);
            EXPECT_LE(r.body.size(), URLTransfer::kMaxInflatedBytes);
        } else {
            EXPECT_FALSE(r.error) << path;
            EXPECT_EQ(r.body, c.expected) << path;
        }
    }
}

// The cap is a setting: a small gzip body from the server that inflates past it fails, one
// that stays under it arrives whole.
TEST_F(URLConnectionTest, TheInflationCapFollowsItsSetting) {
    const std::int64_t cap = 64 << 10;
    UserDefaults::standardUserDefaults().setInteger(cap, URLTransfer::kMaxInflatedBytesKey);
    const std::string under(cap / 2, 'u');
    const std::string bomb = compressed(std::string(1 << 20, '\0'), 1, 31);
    ASSERT_LT(bomb.size(), static_cast<std::size_t>(cap) / 8); // small on the wire
    for (const std::string* body : {&bomb, &under}) {
        const std::string wire = body == &bomb ? bomb : compressed(under, 1, 31);
        const std::string path = body == &bomb ? "/bomb" : "/under";
        server.handle(path, [wire](const LoopbackServer::Request&) {
            LoopbackServer::Response response;
            response.body = wire;
            response.contentType = "application/octet-stream";
            response.headers.emplace_back("Content-Encoding", "gzip");
            return response;
        });
        Recorder r;
        auto connection = URLConnection::start(URLRequest(server.url(path)), r.handlers());
        ASSERT_TRUE(finished(r));
        if (body == &bomb) {
            ASSERT_TRUE(r.error);
            EXPECT_EQ(r.error->code, URLError::CannotDecodeContentData);
            EXPECT_LE(r.body.size(), static_cast<std::size_t>(cap));
        } else {
            EXPECT_FALSE(r.error);
            EXPECT_EQ(r.body, under);
        }
    }
}

// A request naming its own coding gets the bytes as sent: nothing is inflated, nothing capped.
TEST_F(URLConnectionTest, ARequestNamingItsCodingGetsTheRawBytes) {
    const std::string wire = compressed(std::string(4096, 'v'), 1, 31);
    server.handle("/raw", [&wire](const LoopbackServer::Request&) {
        LoopbackServer::Response response;
        response.body = wire;
        response.contentType = "application/octet-stream";
        response.headers.emplace_back("Content-Encoding", "gzip");
        return response;
    });
    Recorder r;
    URLRequest request(server.url("/raw"));
    request.setValueForHTTPHeaderField("gzip", "Accept-Encoding");
    auto connection = URLConnection::start(request, r.handlers());
    ASSERT_TRUE(finished(r));
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.body, wire);
    EXPECT_EQ(server.requests().back().headers["accept-encoding"], "gzip");
}
