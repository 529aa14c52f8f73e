/*
 * Runs network operations on the shared operation queue against a loopback server and checks how
 * they end: their flags, status and body, and how often the completion callback ran. A test
 * scripts a path on the server, sets a callback that raises an atomic counter, queues the
 * operation, and pumps the test environment until the counter moves. Results of a queued run are
 * read after that, since the work is done on another thread. Generic replies add a check of the
 * XML body to the same path. The request bookkeeper is tested without a network, against a manager
 * that records its calls.
 */
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/net/VQDGenericServerResponseGrabberOperation.h"
#include "Classes/net/VQDRequestBookkeeper.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/Thread.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;
using testsupport::LoopbackServer;
using testsupport::RefusingPort;

namespace {

class VQDGrabberOperationTest : public ::testing::Test {
protected:
    // Runs the operation on the shared queue and waits for its completion callback.
    bool runToCompletion(const std::shared_ptr<VQDGrabberOperation>& op, std::atomic<int>& completions) {
        // The lambda holds only a reference to the caller's counter, so the counter has to outlive
        // the last call of the callback.
        op->setCompletionBlock([&completions] { ++completions; });
        VQDGrabberOperation::operationQueue()->addOperation(op);
        return finished(completions);
    }
    // Failures are reported a moment after the last connection failed, on the test clock.
    bool finished(std::atomic<int>& completions) {
        // Tests that expect a failure wait here, because the clock has to move by the report delay
        // before the callback runs. Successes and cancellations can also be awaited with
        // env.runUntil, which is given no such delay.
        return testsupport::runUntilAdvancing(
            env, [&] { return completions.load() > 0; }, PeravoGrabber::kFailureReportDelay);
    }

    // Members are built in this order and destroyed in reverse, so the server lives wholly inside
    // the test environment.
    TestEnvironment env;
    LoopbackServer server;
};

TEST_F(VQDGrabberOperationTest, TwoHundredsSucceedEverythingElseFails) {
    struct Case {
        int status;
        bool failed;
    };
    // 299 and 300 lie on either side of the upper limit of success.
    for (auto c : {Case{200, false}, Case{204, false}, Case{299, false}, Case{300, true}, Case{404, true}, Case{500, true}}) {
        std::string path = "/s" + std::to_string(c.status);
        // HTTP allows no body on a 204, so that case is served an empty one.
        server.respond(path, c.status, c.status == 204 ? "" : "body");
        auto op = VQDGrabberOperation::initWithURL(server.url(path));
        // A fresh counter for each case makes the wait start from zero again.
        std::atomic<int> completions{0};
        ASSERT_TRUE(runToCompletion(op, completions)) << c.status;
        EXPECT_TRUE(op->isFinished());
        EXPECT_FALSE(op->isExecuting());
        EXPECT_EQ(op->operationFailed(), c.failed) << c.status;
        if (!c.failed) {
            EXPECT_EQ(op->responseStatus(), static_cast<unsigned long>(c.status));
        }
    }
}

TEST_F(VQDGrabberOperationTest, InterimStatusIsNoAnswer) {
    // 199 is an interim status to HTTP: a reply that sends only that is a failed operation.
    server.respond("/s199", 199, "body");
    auto op = VQDGrabberOperation::initWithURL(server.url("/s199"));
    std::atomic<int> completions{0};
    op->setCompletionBlock([&] { ++completions; });
    VQDGrabberOperation::operationQueue()->addOperation(op);
    // The operation ends by its failure report, so the wait has to be the one that moves the
    // clock.
    ASSERT_TRUE(finished(completions));
    EXPECT_TRUE(op->operationFailed());
}

// Records where its hook ran.
class ThreadCheckingOperation : public VQDGrabberOperation {
public:
    using VQDGrabberOperation::VQDGrabberOperation;
    // Reading the size here shows that the body is already in place when the hook runs. A missing
    // body counts as 0, so it cannot pass for the 5 bytes the test expects.
    void processNetworkResponseData() override {
        hookThread = RunLoopThread::currentName();
        bytesSeen = responseData() ? responseData()->size() : 0;
    }
    // Plain fields, written on the operation's thread. The test reads them only after it has seen
    // the atomic counter move.
    std::string hookThread;
    std::size_t bytesSeen = 0;
};

TEST_F(VQDGrabberOperationTest, GrabberRunsOnTheDedicatedThreadAndCompletionOnTheChosenQueue) {
    server.respond("/data", 200, "12345");
    // Built with make_shared because initWithURL returns the base class, whose hook would record
    // nothing.
    auto op = std::make_shared<ThreadCheckingOperation>(server.url("/data"));
    auto queue = DispatchQueue::create("test.completion");
    std::atomic<bool> onQueue{false};
    std::atomic<int> completions{0};
    op->setCompletionBlock([&] {
        // Stored before the counter goes up, so a test that sees the counter move also sees this
        // value.
        onQueue = queue->isCurrent();
        ++completions;
    });
    op->setCompletionQueue(queue); // chosen after the callback: still used
    VQDGrabberOperation::operationQueue()->addOperation(op);
    ASSERT_TRUE(env.runUntil([&] { return completions.load() > 0; }));
    EXPECT_EQ(op->hookThread, "VQDGrabberOperationThread");
    EXPECT_EQ(op->bytesSeen, 5u);
    EXPECT_TRUE(onQueue);
    EXPECT_EQ(std::string(op->responseData()->begin(), op->responseData()->end()), "12345");
}

TEST_F(VQDGrabberOperationTest, PostAndPutCarryBodyAndHeaders) {
    server.handle("/in", [](const LoopbackServer::Request& q) {
        // Echoes method, body and header in one string, so a single comparison covers all three:
        // "POST" + "b" + "1" gives "POSTb1". The header is sent as X-A and looked up under its
        // lower-case name.
        return LoopbackServer::Response{200, q.method + q.body + q.headers.at("x-a")};
    });
    for (bool post : {true, false}) {
        auto op = post ? VQDGrabberOperation::initWithURLPostBody(server.url("/in"), Data{'b'}, {{"X-A", "1"}})
                       : VQDGrabberOperation::initWithURLPutBody(server.url("/in"), Data{'b'}, {{"X-A", "1"}});
        std::atomic<int> completions{0};
        ASSERT_TRUE(runToCompletion(op, completions));
        EXPECT_EQ(std::string(op->responseData()->begin(), op->responseData()->end()), post ? "POSTb1" : "PUTb1");
    }
}

TEST_F(VQDGrabberOperationTest, CancelBeforeStartFinishesAtOnceAndSendsNothing) {
    server.respond("/never", 200, "x");
    auto op = VQDGrabberOperation::initWithURL(server.url("/never"));
    std::atomic<int> completions{0};
    op->setCompletionBlock([&] { ++completions; });
    // The operation is not queued yet, so the three flags below must be set by cancel() itself.
    op->cancel();
    EXPECT_TRUE(op->isFinished());
    EXPECT_TRUE(op->isCancelled());
    EXPECT_TRUE(op->operationFailed());
    // Queued although already finished: the queue has to accept it without sending a request or
    // calling back a second time.
    VQDGrabberOperation::operationQueue()->addOperation(op);
    // The count is read after the drain, so a second callback still on its way would show up as 2.
    env.drain();
    EXPECT_EQ(completions.load(), 1);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(VQDGrabberOperationTest, CompletionRunsOnceWhenCancelledDuringOrAroundIt) {
    server.respond("/quick", 200, "ok");
    // Cancel from inside the completion callback.
    {
        auto op = VQDGrabberOperation::initWithURL(server.url("/quick"));
        std::atomic<int> completions{0};
        op->setCompletionBlock([&] {
            ++completions;
            // Cancels an operation whose callback is still running; the drain below gives a
            // wrongly repeated callback the time to arrive.
            op->cancel();
        });
        VQDGrabberOperation::operationQueue()->addOperation(op);
        ASSERT_TRUE(env.runUntil([&] { return completions.load() > 0; }));
        env.drain();
        EXPECT_EQ(completions.load(), 1);
        // Drops the lambda while the operation and the counter it refers to are still in scope.
        op->setCompletionBlock(nullptr);
    }
    // Cancel racing the answer, from another thread, many times over.
    for (int i = 0; i < 20; ++i) {
        auto op = VQDGrabberOperation::initWithURL(server.url("/quick"));
        std::atomic<int> completions{0};
        op->setCompletionBlock([&] { ++completions; });
        VQDGrabberOperation::operationQueue()->addOperation(op);
        // The block above already sent one request to this path, so round 0 waits for a total of 2
        // and round 19 for 21. Once the request has arrived, the answer and the cancel can
        // overtake each other.
        ASSERT_TRUE(server.waitForRequests(static_cast<std::size_t>(i + 2), "/quick"));
        // The lambda captures the pointer by value, which keeps the operation alive until the
        // cancel has run on the other queue.
        DispatchQueue::global()->async([op] { op->cancel(); });
        ASSERT_TRUE(env.runUntil([&] { return completions.load() > 0; })) << i;
        env.drain();
        EXPECT_EQ(completions.load(), 1) << i;
        EXPECT_TRUE(op->isFinished());
    }
}

TEST_F(VQDGrabberOperationTest, CancelWhileWaitingForTheServerFinishesAndDropsTheRequest) {
    server.hold("/slow");
    server.respond("/slow", 200, "late");
    auto op = VQDGrabberOperation::initWithURL(server.url("/slow"));
    std::atomic<int> completions{0};
    op->setCompletionBlock([&] { ++completions; });
    VQDGrabberOperation::operationQueue()->addOperation(op);
    // Without this wait the cancel could come before the request was sent, which is the case of an
    // earlier test.
    ASSERT_TRUE(server.waitForRequests(1));
    op->cancel();
    ASSERT_TRUE(env.runUntil([&] { return completions.load() > 0; }));
    EXPECT_TRUE(op->operationFailed());
    EXPECT_FALSE(op->responseData());
    // The late answer is let go only now, so the drain would bring out a second callback or a body
    // taken in after the cancel.
    server.release();
    env.drain();
    EXPECT_EQ(completions.load(), 1);
}

TEST_F(VQDGrabberOperationTest, AnOperationKeptByItsOwnCompletionGoesWhenTheWorkersAreDroppedUnderWay) {
    server.hold("/slow");
    server.respond("/slow", 200, "late");
    auto op = VQDGrabberOperation::initWithURL(server.url("/slow"));
    // Watches the operation without keeping it alive.
    std::weak_ptr<VQDGrabberOperation> watch = op;
    // As callers do: the operation stays alive until its completion has run.
    op->setCompletionBlock([kept = std::make_shared<std::shared_ptr<VQDGrabberOperation>>(op)] { kept->reset(); });
    VQDGrabberOperation::operationQueue()->addOperation(op);
    // With the test's pointer gone, the operation still owns its callback, and the callback owns
    // the operation. That cycle ends only when the callback runs or is dropped.
    op.reset();
    ASSERT_TRUE(server.waitForRequests(1));
    ResetRegistry::resetAll(); // what the test environment does at the end of every test
    env.drain();
    EXPECT_TRUE(watch.expired());
    // Released after the check, so the server's answer cannot be what ended the operation.
    server.release();
}

TEST_F(VQDGrabberOperationTest, GenericReplyNeedsTheElementWithSuccessTrue) {
    struct Case {
        const char* path;
        int status;
        const char* body;
        bool failed;
    };
    // The first two rows are accepted. Each later one breaks a single condition: the value, the
    // element name, the attribute, well-formed XML, the status, or having a body at all.
    const Case cases[] = {
        {"/ok", 200, R"(<disconnect_service success="1"/>)", false},
        {"/yes", 200, R"(<disconnect_service success="YES" other="x"/>)", false},
        {"/false", 200, R"(<disconnect_service success="false"/>)", true},
        {"/other", 200, R"(<connect_preferred_music_source success="1"/>)", true},
        {"/noattr", 200, R"(<disconnect_service/>)", true},
        {"/broken", 200, R"(<disconnect_service success="1">)", true},
        {"/error", 500, R"(<disconnect_service success="1"/>)", true},
        {"/empty", 200, "", true},
    };
    for (auto& c : cases) server.respond(c.path, c.status, c.body, "text/xml");
    for (auto& c : cases) {
        auto op = std::make_shared<VQDGenericServerResponseGrabberOperation>("disconnect_service", server.url(c.path));
        std::atomic<int> completions{0};
        op->setCompletionBlock([&] { ++completions; });
        VQDGrabberOperation::operationQueue()->addOperation(op);
        ASSERT_TRUE(finished(completions)) << c.path;
        EXPECT_EQ(op->operationFailed(), c.failed) << c.path;
        // Reading the result must not change it, so the second call has to agree with the first.
        EXPECT_EQ(op->operationFailed(), c.failed) << c.path << " (asked again)";
    }
    // A transport failure leaves no reply: that is a failure too.
    RefusingPort refused;
    auto op = std::make_shared<VQDGenericServerResponseGrabberOperation>("disconnect_service", refused.url("/"));
    std::atomic<int> completions{0};
    op->setCompletionBlock([&] { ++completions; });
    VQDGrabberOperation::operationQueue()->addOperation(op);
    ASSERT_TRUE(finished(completions));
    EXPECT_TRUE(op->operationFailed());
}

// The methods do nothing, because the bookkeeper test tells requests apart by pointer alone.
struct Request : VQDRequestProtocol {
    void run() override {}
    void cancel() override {}
};

// Records what the bookkeeper passes on and forwards nothing. The lists share ownership, so the
// pointers stay valid for comparison.
struct Manager : VQDRequestManagerProtocol {
    std::vector<std::shared_ptr<VQDRequestProtocol>> submitted, cancelled;
    void submitRequest(const std::shared_ptr<VQDRequestProtocol>& r) override { submitted.push_back(r); }
    void cancelRequest(const std::shared_ptr<VQDRequestProtocol>& r) override { cancelled.push_back(r); }
};

// Of four submissions the null one is dropped, so the manager sees 3. Marking b as finished leaves
// 2 outstanding, and marking null changes nothing. cancelAll then passes on a and c and empties
// the keeper.
TEST(VQDRequestBookkeeperTest, CancelAllCancelsWhatIsStillOutstanding) {
    auto manager = std::make_shared<Manager>();
    VQDRequestBookkeeper keeper(manager);
    auto a = std::make_shared<Request>(), b = std::make_shared<Request>(), c = std::make_shared<Request>();
    keeper.submitRequest(a);
    keeper.submitRequest(b);
    keeper.submitRequest(c);
    keeper.submitRequest(nullptr);
    keeper.markAsFinished(b);
    keeper.markAsFinished(nullptr);
    EXPECT_EQ(manager->submitted.size(), 3u);
    EXPECT_EQ(keeper.numRequests(), 2u);
    keeper.cancelAll();
    EXPECT_EQ(manager->cancelled.size(), 2u);
    // Two cancelled requests, neither of them b; the order of cancelling is left open.
    EXPECT_EQ(std::count(manager->cancelled.begin(), manager->cancelled.end(), b), 0);
    EXPECT_EQ(keeper.numRequests(), 0u);
}

} // namespace
