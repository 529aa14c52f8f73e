/*
 * Checks how a JSON document fetcher turns HTTP replies into either a value or an error, and how
 * it posts a JSON body. Each fetch gets a handler from an Outcome, which records the latest
 * result, the number of calls and whether a call came off the main thread. The tests run the loop
 * until that count rises, then compare the result with what the loopback server was told to send.
 * Failures of the transfer, of reading and of writing must all arrive through the same handler,
 * while a cancel reports neither value nor error.
 */
#include "Classes/net/VQDJSONDocumentFetcher.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDJSONSerialization.h"
#include "Classes/net/VQDUserAgent.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/private/NetworkThread.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"

#include <gtest/gtest.h>

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using testsupport::LoopbackServer;
using testsupport::RefusingPort;

struct Outcome {
    int calls = 0;
    bool offMain = false;
    // Absent is different from an empty map or array, which are valid documents; the tests rely on
    // telling these apart.
    std::optional<Value> object;
    std::optional<platform::Error> error;

    // The handler captures this, so the Outcome must stay where it is until the last call has been
    // made. Counting calls, not just storing the result, is what exposes a handler that is called
    // twice.
    VQDJSONDocumentFetcher::CompletionHandler handler() {
        return [this](std::optional<Value> o, std::optional<platform::Error> e) {
            ++calls;
            // Sticky: one call off the main thread is remembered even if later ones are on it.
            offMain = offMain || !platform::RunLoop::isMainThread();
            object = std::move(o);
            error = std::move(e);
        };
    }
};

class VQDJSONDocumentFetcherTest : public ::testing::Test {
protected:
    VQDJSONDocumentFetcherTest() { VQDLogHelper::installAPIErrorReporting(); }

    // Fetches and waits for the handler. It uses EXPECT because gtest's fatal assertions need a
    // function that returns void, so after a time-out the caller gets an Outcome with calls still
    // 0.
    Outcome get(const std::string& path) {
        Outcome outcome;
        VQDJSONDocumentFetcher::fetcher()->fetchDocumentFromURLString(server.url(path), outcome.handler());
        EXPECT_TRUE(env.runUntil([&] { return outcome.calls > 0; })) << path;
        return outcome;
    }

    platform::TestEnvironment env;
    LoopbackServer server;
};

TEST_F(VQDJSONDocumentFetcherTest, RepliesBecomeValuesOrReaderErrors) {
    server.respond("/empty", 200, "", "application/json");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; read through a double it would
    // come back as 9007199254740992. The test thus proves that integers are kept as integers.
    server.respond("/nested", 200, "{\"result\":\"ok\",\"ids\":[9007199254740993,[1,{\"x\":2.5}]]}", "application/json");
    server.respond("/list", 200, "[]", "application/json");
    server.respond("/string", 200, "\"just text\"", "application/json");
    server.respond("/broken", 200, "{\"a\":", "application/json");

    Outcome empty = get("/empty");
    // An empty body with status 200 reads as an empty map, not as broken JSON.
    EXPECT_EQ(empty.object, Value(Dictionary{}));
    EXPECT_FALSE(empty.error);
    EXPECT_FALSE(empty.offMain);

    Outcome nested = get("/nested");
    ASSERT_TRUE(nested.object);
    EXPECT_FALSE(nested.error);
    EXPECT_EQ((*nested.object)["ids"], Value(Array{9007199254740993, Array{1, Dictionary{{"x", 2.5}}}}));
    EXPECT_TRUE((*nested.object)["ids"][0].isInteger());

    EXPECT_EQ(get("/list").object, Value(Array{}));

    // A bare string is refused as a top-level document with the same code as truncated text.
    for (const char* path : {"/string", "/broken"}) {
        Outcome refused = get(path);
        EXPECT_FALSE(refused.object) << path;
        ASSERT_TRUE(refused.error) << path;
        EXPECT_EQ(refused.error->code, VQDJSONSerialization::ReadCorruptError) << path;
    }
}

TEST_F(VQDJSONDocumentFetcherTest, FailedTransferIsAnErrorNotAnEmptyMap) {
    RefusingPort refused;
    testsupport::ClosingServer closing;
    // The body would read as a valid empty map, so an error here shows that the status is judged
    // before the content.
    server.respond("/missing", 404, "{}", "application/json");
    for (std::string url : {refused.url("/x"), closing.url("/x"), server.url("/missing")}) {
        Outcome outcome;
        VQDJSONDocumentFetcher::fetcher()->fetchDocumentFromURLString(url, outcome.handler());
        // The failure is reported after a delay, so the clock is moved by that amount while
        // waiting.
        ASSERT_TRUE(testsupport::runUntilAdvancing(
            env, [&] { return outcome.calls > 0; }, PeravoGrabber::kFailureReportDelay))
            << url;
        EXPECT_FALSE(outcome.object) << url;
        ASSERT_TRUE(outcome.error) << url;
        EXPECT_EQ(outcome.error->domain, "NSURLErrorDomain") << url;
    }
}

TEST_F(VQDJSONDocumentFetcherTest, PostsCompactJSONWithItsContentType) {
    server.respond("/events", 200, "{\"result\":\"ok\"}", "application/json");
    Value events(Dictionary{{"events", Array{Dictionary{{"name", "tag"}, {"n", 1}}}}, {"note", "a/b \"c\""}});
    Outcome outcome;
    VQDJSONDocumentFetcher::fetcher()->fetchDocumentFromURLString(server.url("/events"), events, outcome.handler());
    ASSERT_TRUE(env.runUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.object, Value(Dictionary{{"result", "ok"}}));

    ASSERT_EQ(server.requests().size(), 1u);
    auto request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    // Keys come out sorted ("n" before "name", though given the other way round), with no spaces;
    // quotes are escaped and the slash is not.
    EXPECT_EQ(request.body, "{\"events\":[{\"n\":1,\"name\":\"tag\"}],\"note\":\"a/b \\\"c\\\"\"}");
    EXPECT_EQ(request.headers["content-type"], "application/json");
    EXPECT_FALSE(request.headers["user-agent"].empty());
}

TEST_F(VQDJSONDocumentFetcherTest, BodyThatCannotBeWrittenIsNotSent) {
    Outcome outcome;
    // Raw bytes have no JSON form, so writing the body fails before there is anything to send.
    VQDJSONDocumentFetcher::fetcher()->fetchDocumentFromURLString(
        server.url("/events"), Value(Dictionary{{"blob", platform::Data{1, 2, 3}}}), outcome.handler());
    ASSERT_TRUE(env.runUntil([&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.object);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, VQDJSONSerialization::WriteInvalidError);
    // The drain gives a request sent by mistake time to arrive before the count is taken.
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(VQDJSONDocumentFetcherTest, CancelBeforeTheReplyCallsTheHandlerOnceWithNothing) {
    server.hold("/slow");
    server.respond("/slow", 200, "{\"late\":true}", "application/json");
    Outcome outcome;
    auto fetcher = VQDJSONDocumentFetcher::fetcher();
    fetcher->fetchDocumentFromURLString(server.url("/slow"), outcome.handler());
    // Waiting until the server holds the request makes this a cancel in mid-transfer, not one
    // before the start.
    ASSERT_TRUE(server.waitForRequests(1, "/slow"));
    fetcher->cancel();
    // The loop has not run since the cancel, so the handler must have been called from within
    // cancel itself.
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.object);
    EXPECT_FALSE(outcome.error);

    // The held reply is now let go and the fetcher dropped; neither may lead to a second call.
    server.release();
    fetcher.reset();
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(outcome.calls, 1);
}

} // namespace
