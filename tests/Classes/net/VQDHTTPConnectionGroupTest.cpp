/*
 * Runs HTTP connection groups against a local server and checks what they tell their delegate.
 * Starting a request gives back a connection ID, and the recorder files statuses, chunks, data and
 * errors under it; a test pumps the environment until that ID has either data or an error. Limits
 * and chunk mode are set on the group before a request starts. Streamed uploads take their body
 * from a source object and run once pulling and once pushing. The image group is tested the same
 * way, with a recorder for decoded images.
 */
#include "Classes/net/VQDHTTPConnectionGroup.h"
#include "Classes/net/VQDHTTPImageConnectionGroup.h"
#include "Classes/net/VQDHTTPImageConnectionGroupDelegate.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "platform/net/private/NetworkThread.h"
#include "support/LoopbackServer.h"
#include "tests/Classes/net/VQDHTTPConnectionTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace nettest;
using testsupport::LoopbackServer;

namespace {

class VQDHTTPConnectionGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        group = std::make_shared<VQDHTTPConnectionGroup>();
        group->setDelegate(recorder);
    }
    // Starts a request with a time-out of 10 seconds and returns its ID. A refused request is
    // reported with EXPECT, since gtest's ASSERT macros work only in functions returning void. The
    // empty string returned then matches no recorded ID, so a later wait for it fails.
    std::string start(const std::string& url, std::optional<Data> body = std::nullopt,
                      std::optional<std::string> userAgent = std::nullopt, std::optional<std::string> type = std::nullopt) {
        auto id = group->performHTTPRequestToURL(url, body, 10, userAgent, type);
        EXPECT_TRUE(id.ok()) << url;
        return id.ok() ? *id : std::string();
    }
    bool ended(const std::string& id) {
        return env.runUntil([&] { return recorder->ended(id); });
    }

    TestEnvironment env;
    LoopbackServer server;
    std::shared_ptr<GroupRecorder> recorder = std::make_shared<GroupRecorder>();
    std::shared_ptr<VQDHTTPConnectionGroup> group;
};

TEST_F(VQDHTTPConnectionGroupTest, SizeLimitRefusesABodyThatReachesIt) {
    // The limit itself is already too much: 99 bytes pass and 100 are refused.
    group->setUpGroupWithDataSizeLimit(100, 16, false);
    server.respond("/99", 200, std::string(99, 'a'));
    server.respond("/100", 200, std::string(100, 'b'));
    auto whole = start(server.url("/99"));
    // Runs beside the first request, so the refusal of one body must leave the other connection
    // alone.
    auto refused = start(server.url("/100"));
    ASSERT_TRUE(ended(whole));
    ASSERT_TRUE(ended(refused));
    // Stops the test if there is no data, because the next line reads the optional's content.
    ASSERT_TRUE(recorder->finished[whole]);
    EXPECT_EQ(text(*recorder->finished[whole]), std::string(99, 'a'));
    // Not an empty body passed off as a whole one: an error.
    EXPECT_FALSE(recorder->finished.count(refused));
    EXPECT_EQ(recorder->errors[refused].domain, URLError::kDomain);
    EXPECT_EQ(recorder->errors[refused].code, kVQDDataLengthExceedsMaximumCode);
    EXPECT_EQ(group->activeConnectionCount(), 0u);
}

TEST_F(VQDHTTPConnectionGroupTest, AConnectionClosedUnansweredEndsWithAnError) {
    testsupport::ClosingServer closing;
    group->setUpGroupWithDataSizeLimit(0, 0, false);
    auto id = start(closing.url("/x"));
    ASSERT_TRUE(ended(id));
    // A lost connection must not be told as a finished request with an empty body.
    EXPECT_FALSE(recorder->finished.count(id));
    ASSERT_TRUE(recorder->errors.count(id));
    EXPECT_EQ(recorder->errors[id].code, URLError::NetworkConnectionLost);
}

TEST_F(VQDHTTPConnectionGroupTest, InvalidURLsStartNothing) {
    // The first has no scheme, the second a scheme other than HTTP, the third no host.
    for (std::string url : {"127.0.0.1/path", "file:///etc/passwd", "http://"}) {
        auto id = group->performHTTPRequestToURL(url, std::nullopt, 0, std::nullopt, std::nullopt);
        ASSERT_FALSE(id.ok()) << url;
        EXPECT_EQ(id.error().domain, gVQDNetworkErrorDomain);
        EXPECT_EQ(id.error().code, VQDNetworkStatusCodeBadURL);
    }
    EXPECT_EQ(group->activeConnectionCount(), 0u);
    // The error comes back from the call itself, and the delegate is not told of any network
    // activity.
    EXPECT_TRUE(recorder->activity.empty());
}

TEST_F(VQDHTTPConnectionGroupTest, EachRequestCarriesOnlyItsOwnMethodBodyAndHeaders) {
    server.respond("/echo", 200, "ok");
    auto post = start(server.url("/echo"), bytes("abc"), "agent/1", "text/xml");
    ASSERT_TRUE(ended(post));
    // Sent on the same group after a POST with body and headers, so anything left over from that
    // request would show up here.
    auto get = start(server.url("/echo"), std::nullopt, "", std::string());
    ASSERT_TRUE(ended(get));
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "abc");
    EXPECT_EQ(seen[0].headers["content-length"], "3");
    EXPECT_EQ(seen[0].headers["user-agent"], "agent/1");
    EXPECT_EQ(seen[0].headers["content-type"], "text/xml");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].body, "");
    EXPECT_FALSE(seen[1].headers.count("content-length"));
    EXPECT_FALSE(seen[1].headers.count("user-agent")); // an empty string removes the header
    EXPECT_FALSE(seen[1].headers.count("content-type"));
    // The first request ended before the second began, so the group fell idle in between and told
    // two pairs.
    EXPECT_EQ(recorder->activity, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST_F(VQDHTTPConnectionGroupTest, StatusesEndTheRequestUnlessTheDelegateTakesThem) {
    server.respond("/created", 201, "made");
    auto failed = start(server.url("/created"));
    ASSERT_TRUE(ended(failed));
    // Although 201 is a success in HTTP, a delegate that does not take statuses gets an error with
    // the status as its code.
    EXPECT_EQ(recorder->errors[failed].domain, URLError::kDomain);
    EXPECT_EQ(recorder->errors[failed].code, 201);
    EXPECT_EQ(recorder->errors[failed].description, "created");

    // The recorder now says that it takes statuses, so the same answer goes through to its body.
    recorder->takesStatus = true;
    auto taken = start(server.url("/created"));
    ASSERT_TRUE(ended(taken));
    EXPECT_EQ(recorder->statuses[taken], 201);
    EXPECT_EQ(text(*recorder->finished[taken]), "made");
}

TEST_F(VQDHTTPConnectionGroupTest, ChunkModePassesTheBodyOnAndKeepsNothing) {
    group->setUpGroupWithDataSizeLimit(10, 0, true); // the limit does not apply to chunks
    server.respond("/big", 200, std::string(5000, 'z'));
    auto id = start(server.url("/big"));
    ASSERT_TRUE(ended(id));
    auto& chunks = recorder->chunks[id];
    ASSERT_FALSE(chunks.empty());
    // An empty optional comes before the first bytes, so a receiver can tell where a body starts.
    EXPECT_FALSE(chunks.front()); // the start of a body
    std::string body;
    // Where the body is split depends on how it arrives, so only the joined chunks are compared.
    for (auto& c : chunks)
        if (c) body += text(*c);
    EXPECT_EQ(body, std::string(5000, 'z'));
    // The body was passed on and not gathered, so the finish carries no data.
    EXPECT_FALSE(recorder->finished[id]);
}

TEST_F(VQDHTTPConnectionGroupTest, RedirectsFollowTheirOwnConnectionsRequest) {
    // A 307 keeps the method and body, so the target has to see the same POST.
    server.redirect("/moved", 307, "/target");
    server.handle("/target", [](const LoopbackServer::Request& q) {
        return LoopbackServer::Response{200, q.method + ":" + q.body + ":" + q.headers.at("user-agent")};
    });
    // Held back so that the second connection is still open while the first is redirected.
    server.hold("/other");
    server.respond("/other", 200, "other");
    auto moved = start(server.url("/moved"), bytes("mine"), "first", "text/plain");
    // The next request rewrites the group's template before the redirect is followed.
    auto other = start(server.url("/other"), std::nullopt, "second");
    ASSERT_TRUE(ended(moved));
    // Had the redirect taken the second request's values, the text would read "GET::second".
    EXPECT_EQ(text(*recorder->finished[moved]), "POST:mine:first");
    server.release();
    ASSERT_TRUE(ended(other));
}

TEST_F(VQDHTTPConnectionGroupTest, PastTenRedirectsThePlatformsProposalIsFollowed) {
    // A 303 proposes a GET; a connection's own request stays a POST.
    for (int i = 0; i < 11; ++i) server.redirect("/r" + std::to_string(i), 303, "/r" + std::to_string(i + 1));
    server.respond("/r11", 200, "end");
    auto id = start(server.url("/r0"), bytes("x"));
    ASSERT_TRUE(ended(id));
    auto seen = server.requests();
    // Eleven redirects, /r0 to /r10, and the final /r11 make twelve requests.
    ASSERT_EQ(seen.size(), 12u);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(seen[i].method, "POST") << i;
    // Ten redirects keep the connection's own POST. The eleventh takes the proposed GET, so only
    // the last request differs.
    EXPECT_EQ(seen[11].method, "GET");
}

TEST_F(VQDHTTPConnectionGroupTest, CancelledAndUnknownConnectionsTellNothing) {
    server.hold("/slow");
    server.respond("/slow", 200, "late");
    server.respond("/fast", 200, "fast");
    auto slow = start(server.url("/slow"));
    // The request has to be at the server before it is cancelled, so that an answer is really
    // outstanding.
    ASSERT_TRUE(server.waitForRequests(1, "/slow"));
    group->cancelConnectionID(slow);
    // An unknown ID and no ID at all must both be accepted without effect.
    group->cancelConnectionID(std::string("no-such-id"));
    group->cancelConnectionID(std::nullopt);
    server.release();
    // A second request run to its end, followed by a drain, gives the late answer every chance to
    // be reported wrongly.
    auto fast = start(server.url("/fast"));
    ASSERT_TRUE(ended(fast));
    env.drain();
    EXPECT_FALSE(recorder->ended(slow));
    EXPECT_FALSE(group->requestURLForConnection(slow));
}

TEST_F(VQDHTTPConnectionGroupTest, NoTimeOutMeansSixtySeconds) {
    server.hold("/slow");
    server.respond("/slow", 200, "late");
    // Calls the group directly, because start() always passes a time-out of 10.
    auto id = group->performHTTPRequestToURL(server.url("/slow"), std::nullopt, 0, std::nullopt, std::nullopt);
    ASSERT_TRUE(id.ok());
    ASSERT_TRUE(server.waitForRequests(1, "/slow"));
    // One second short of the limit nothing may have ended; the next second brings the time-out.
    env.advance(59);
    EXPECT_FALSE(recorder->ended(*id));
    env.advance(1);
    ASSERT_TRUE(ended(*id));
    EXPECT_EQ(recorder->errors[*id].code, URLError::TimedOut);
    server.release();
}

TEST_F(VQDHTTPConnectionGroupTest, DescriptionsListTheFields) {
    group->setUpGroupWithDataSizeLimit(4096, 512, false);
    // The held answer keeps the connection open, so its ID is still listed when the description is
    // taken.
    server.hold("/slow");
    server.respond("/slow", 200, "late");
    auto id = start(server.url("/slow"));
    ASSERT_TRUE(server.waitForRequests(1, "/slow"));
    const std::string text = group->description();
    // Looks for each part by itself, so the order of the fields and any text around them stay
    // free.
    for (const std::string& part :
         {std::string("Set up: YES, "), std::string("Receive chunking: NO, "), "Connections: (" + id + "), ",
          std::string("Initial capacity: 512, "), std::string("Data size limit: 4096, "), std::string("Data sources: ()\n")})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    group->cancelConnectionID(id);
    server.release();

    // This connection is only built and not started in this test, so its counters and flags show
    // their starting values.
    auto connection = VQDURLConnection::initWithRequest(URLRequest(server.url("/x")), {}, 100, 16);
    const std::string own = connection->description();
    for (const std::string& part :
         {"Connection ID: " + connection->connectionID() + ", ", "Request URL: " + server.url("/x") + ", ",
          std::string("Data size limit: 100, "), std::string("Size limit exceeded: NO, "), std::string("Redirect count: 0, "),
          std::string("Post body stream buffer size: 1024\n")})
        EXPECT_NE(own.find(part), std::string::npos) << part << " in " << own;
}

// The parameter picks how the source delivers: false lets the connection pull pieces, true has the
// source push them.
class StreamedUploadTest : public VQDHTTPConnectionGroupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StreamedUploadTest, ChunkedBodyArrivesByteExact) {
    // Replies with the transfer encoding it saw, so the answer's text shows whether the upload was
    // really chunked.
    server.handle("/upload", [](const LoopbackServer::Request& q) {
        auto te = q.headers.find("transfer-encoding");
        return LoopbackServer::Response{200, te == q.headers.end() ? "none" : te->second, "text/plain", {}};
    });
    auto source = std::make_shared<PieceSource>();
    // The pattern repeats every 251 bytes, and no piece size is a multiple of 251, so a lost or
    // doubled piece shifts the bytes after it. It also contains zero bytes, which a text-based
    // copy would stumble over.
    for (int i = 0; i < 20000; ++i) source->body += static_cast<char>((i * 7919) % 251);
    // Pieces below, equal to and above the 1024-byte stream buffer named in the connection's
    // description. One cycle gives 4738 bytes, so 20000 bytes take four cycles and three more
    // pieces of 1, 700 and 347.
    source->sizes = {1, 700, 1024, 3000, 13};
    source->pushing = GetParam();
    auto id = group->performHTTPRequestToURLWithBodyDataSource(server.url("/upload"), source, 10, "up", "application/x-test");
    ASSERT_TRUE(id.ok());
    // Checked before the environment is pumped: the source has to be told to begin during the call
    // itself.
    EXPECT_EQ(source->begins, 1);
    ASSERT_TRUE(ended(*id));
    ASSERT_TRUE(recorder->finished[*id]) << recorder->errors[*id].debugDescription();
    EXPECT_EQ(text(*recorder->finished[*id]), "chunked");
    auto seen = server.requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, source->body);
    EXPECT_EQ(seen.headers["content-type"], "application/x-test");
    // Must match the single begin, so the source is released exactly once.
    EXPECT_EQ(source->ends, 1);
}

INSTANTIATE_TEST_SUITE_P(PullAndPush, StreamedUploadTest, ::testing::Bool());

// A 1x1 PNG.
const Data kPNG = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
                   0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
                   0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
                   0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// An ID is expected in one of the two maps, so the test can wait for their sizes to add up.
// Indexing a map adds a missing key, which is why entries are read only after that wait.
struct ImageRecorder : VQDHTTPImageConnectionGroupDelegate {
    std::map<std::string, std::shared_ptr<const Image>> images;
    std::map<std::string, Error> errors;
    void connectionIDDidFinishWithImage(const std::string& id, const std::shared_ptr<const Image>& image) override {
        images[id] = image;
    }
    void connectionIDDidFinishWithError(const std::string& id, const Error& e) override { errors[id] = e; }
};

TEST(VQDHTTPImageConnectionGroupTest, DecodesImagesAndRefusesEmptyOrBadBodies) {
    TestEnvironment env;
    LoopbackServer server;
    server.respond("/png", 200, std::string(kPNG.begin(), kPNG.end()), "image/png");
    server.respond("/empty", 200, "");
    server.respond("/text", 200, "not an image");
    auto group = std::make_shared<VQDHTTPImageConnectionGroup>();
    auto recorder = std::make_shared<ImageRecorder>();
    group->setDelegate(recorder);
    // With true, a bad URL does not stop the loads after it.
    auto loads = group->loadImagesFromURLs({server.url("/png"), "nonsense", server.url("/empty"), server.url("/text")}, true);
    auto& ids = loads.connectionIDs;
    ASSERT_EQ(ids.size(), 4u);
    // The bad URL keeps its place with a marker ID, so the IDs still line up with the URLs.
    EXPECT_EQ(ids[1], VQDHTTPImageConnectionGroup::kVQDHTTPConnectionGroupConnectionIDNone);
    ASSERT_TRUE(loads.lastError);
    EXPECT_EQ(loads.lastError->code, VQDNetworkStatusCodeBadURL);
    // Four URLs but three results, since the bad one never started a connection.
    ASSERT_TRUE(env.runUntil([&] { return recorder->images.size() + recorder->errors.size() == 3; }));
    ASSERT_TRUE(recorder->images[ids[0]]);
    EXPECT_EQ(recorder->images[ids[0]]->pixelWidth(), 1);
    // An empty body and one that cannot be decoded are told apart by their codes.
    EXPECT_EQ(recorder->errors[ids[2]].code, VQDNetworkStatusCodeNoImageData);
    EXPECT_EQ(recorder->errors[ids[3]].code, VQDNetworkStatusCodeBadImageData);
    EXPECT_EQ(recorder->errors[ids[3]].domain, gVQDNetworkErrorDomain);

    auto stopped = group->loadImagesFromURLs({server.url("/png"), "nonsense", server.url("/png")}, false);
    // With false, the list ends at the bad URL: one ID, no marker, and the third URL is not tried.
    EXPECT_EQ(stopped.connectionIDs.size(), 1u);
    EXPECT_TRUE(stopped.lastError);
    // Lets the one load still running end before the group, recorder and server go out of scope.
    ASSERT_TRUE(env.runUntil([&] { return group->activeConnectionCount() == 0; }));
}

} // namespace
