/*
 * Runs a real pusher against a loopback server that works out its checksum delta from the actions
 * in the posted body. Tests queue additions, updates and removals, push them, and then look at the
 * request body, the delegate's records and the counts left in the queue. The server's answer is
 * put together from fixture fields, so a test can turn it into a refusal or a wrong delta.
 * Queueing, merging and resetting finish on the run loop and are waited for before the next step.
 * A last test, outside the fixture, holds the sync centre's semaphore while a bulk addition waits
 * for it.
 */
#include "Classes/sync/VQDSyncPusher.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "Classes/sync/VQDSyncItem.h"
#include "Classes/sync/VQDSyncPayload.h"
#include "Classes/sync/VQDSyncQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace {

using testsupport::LoopbackServer;

struct RecordingPusherDelegate : VQDSyncPusherDelegate {
    struct Finish {
        std::optional<platform::Error> error;
        unsigned long adds, deletes, updates;
    };
    std::vector<Finish> finishes;
    std::vector<std::set<std::string>> pushedAdds;
    void syncPusherDidFinish(VQDSyncPusher&, const std::optional<platform::Error>& error, unsigned long adds,
                             unsigned long deletes, unsigned long updates) override {
        finishes.push_back({error, adds, deletes, updates});
    }
    void syncPusherPushCounts(VQDSyncPusher&, unsigned long, unsigned long, unsigned long,
                              const std::set<std::string>& added) override {
        // Only the set of added IDs is kept; an entry here also shows that the counts callback ran
        // at all.
        pushedAdds.push_back(added);
    }
};

std::string syncID(int n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "S%08d", n);
    return buffer;
}

platform::Data contentBlob(const std::string& title) {
    auto content = VQDDataElement::dataElementWithName("content", platform::Dictionary{{"version", platform::Value("1")}});
    content->addElement(VQDDataElement::dataElementWithName("title", std::nullopt, title, std::nullopt));
    return *VQDSyncPayload::payloadWithDataDocument(VQDDataDocument::documentWithRootElement(content)).dataArchive();
}

class VQDSyncPusherTest : public ::testing::Test {
protected:
    VQDSyncPusherTest() {
        server.handle("/v2/", [this](const LoopbackServer::Request& request) {
            // The server's delta of the batch, from the actions in the body.
            std::int64_t delta = 0;
            // The blank after "<action" keeps the enclosing <actions> tag from matching. Type and
            // id are searched for separately, so their order within the tag does not matter.
            static const std::regex action("<action [^>]*>"), type("type=\"(\\w*)\""), id("id=\"([^\"]*)\"");
            for (std::sregex_iterator it(request.body.begin(), request.body.end(), action), end; it != end; ++it) {
                std::smatch t, i;
                // The tag needs a name of its own: the match results point into the searched
                // string and would dangle with a temporary.
                auto tag = it->str();
                if (!std::regex_search(tag, t, type) || !std::regex_search(tag, i, id)) continue;
                auto sum = VQDSyncQueue::checksumFromSyncID(i[1].str());
                // An update leaves the delta alone, since the set of IDs on the server stays the
                // same.
                if (t[1] == "add") delta += sum;
                if (t[1] == "remove") delta -= sum;
            }
            LoopbackServer::Response response;
            response.contentType = "text/xml";
            response.body = "<corvane><set_user_data success=\"" + success + "\" error=\"" + errorName + "\" revisionToken=\"" +
                            token + "\" checksumDelta=\"" + std::to_string(delta + skew) + "\"/></corvane>";
            return response;
        });
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        pusher->setDelegate(&delegate);
        pusher->setEnabled(true);
        pusher->setUserID("user-1");
    }
    ~VQDSyncPusherTest() override {
        pusher->setEnabled(false);
        VQServerHosts::resetForTesting();
    }

    void queue(int action, const std::vector<std::string>& ids) {
        bool done = false;
        std::optional<std::vector<platform::Data>> blobs;
        // A removal passes no blob list at all; other actions pass one blob for each ID, in the
        // same order.
        if (action != VQDSyncItem::Remove) {
            blobs.emplace();
            for (const auto& id : ids) blobs->push_back(contentBlob(id));
        }
        pusher->addActionItemsOfType(action, blobs, ids, [&](std::optional<platform::Error> error) {
            EXPECT_FALSE(error);
            done = true;
        });
        // The callback writes to a local by reference, so the function stays here until it has
        // run. When it returns, the items are in the queue.
        ASSERT_TRUE(env.runUntil([&] { return done; }));
    }
    void push() {
        auto before = delegate.finishes.size();
        pusher->startPush();
        ASSERT_TRUE(env.runUntil([&] { return delegate.finishes.size() > before; }));
    }

    platform::TestEnvironment env;
    LoopbackServer server;
    // The token is written with XML entities because it goes into an attribute; the pusher must
    // give it back as {"r":5}.
    std::string success = "true", errorName, token = "{&quot;r&quot;:5}";
    std::int64_t skew = 0;
    std::shared_ptr<VQDSyncChannel> channel = std::make_shared<VQDSyncChannel>(VQDSyncChannel::Bookmarks);
    std::shared_ptr<VQDSyncPusher> pusher = std::make_shared<VQDSyncPusher>(channel);
    RecordingPusherDelegate delegate;
};

TEST_F(VQDSyncPusherTest, AnEmptyQueueSendsNothing) {
    push();
    EXPECT_EQ(server.requestCount(), 0u);
    ASSERT_EQ(delegate.finishes.size(), 1u);
    EXPECT_FALSE(delegate.finishes[0].error);
    EXPECT_EQ(delegate.finishes[0].adds + delegate.finishes[0].deletes + delegate.finishes[0].updates, 0u);
}

TEST_F(VQDSyncPusherTest, TheBodyOfOneAddAndOneRemove) {
    queue(VQDSyncItem::Add, {"abc"});
    queue(VQDSyncItem::Remove, {"abd"});
    push();
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    // The queued blob is unpacked into its XML, while a removal is sent as an empty element with
    // its ID and type.
    EXPECT_EQ(server.requests()[0].body,
              "<actions><action id=\"abc\" type=\"add\"><content version=\"1\"><title>abc</title></content></action>"
              "<action id=\"abd\" type=\"remove\"/></actions>");
    ASSERT_EQ(delegate.finishes.size(), 1u);
    EXPECT_FALSE(delegate.finishes[0].error);
    // The sync ID "abc" counts 97 + 98 + 99 = 294 and "abd" one more, so adding the first and
    // removing the second moves the sum by -1.
    EXPECT_EQ(pusher->checksumDelta(), 294 - 295);
    EXPECT_EQ(pusher->clientRevisionToken(), "{\"r\":5}");
    EXPECT_EQ(delegate.pushedAdds, std::vector<std::set<std::string>>{{"abc"}});
}

// A cycle that finds nothing to push moved the server's set by nothing: the last push's delta
// would otherwise be counted a second time into the running checksum.
TEST_F(VQDSyncPusherTest, AnIdleCycleAfterAPushHasNoDelta) {
    queue(VQDSyncItem::Add, {"abc"});
    push();
    EXPECT_EQ(pusher->checksumDelta(), 294);
    // This push finds an empty queue, sends nothing and still reports a finish, which is what
    // push() waits for.
    push();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(pusher->checksumDelta(), 0);
}

TEST_F(VQDSyncPusherTest, PushesTheLowestSyncIDsOneBatchAtATime) {
    std::vector<std::string> adds, removes;
    // Odd numbers become additions and even ones removals, 65 of each. They are queued from the
    // highest down, so a batch that starts at 0 cannot come from the order of queueing.
    for (int n = 129; n >= 0; --n) (n % 2 ? adds : removes).push_back(syncID(n));
    queue(VQDSyncItem::Add, adds);
    queue(VQDSyncItem::Remove, removes);
    EXPECT_EQ(pusher->addActionCount(), 65u);
    EXPECT_EQ(pusher->deleteActionCount(), 65u);

    pusher->setBatchSize(50);
    push();
    auto body = server.requests()[0].body;
    EXPECT_NE(body.find(syncID(0)), std::string::npos);
    EXPECT_NE(body.find(syncID(49)), std::string::npos);
    EXPECT_EQ(body.find(syncID(50)), std::string::npos);
    ASSERT_FALSE(delegate.finishes.back().error);
    // The finish tells what is left, not what was sent: the lowest 50 IDs hold 25 odd and 25 even
    // numbers, and 65 - 25 = 40 of each stay.
    EXPECT_EQ(delegate.finishes.back().adds, 40u);
    EXPECT_EQ(delegate.finishes.back().deletes, 40u);

    // Size 0 sets no limit, so the first round sends the 80 that are left. The round with 250 then
    // finds nothing, and the request count stays at 2.
    for (unsigned long size : {0ul, 250ul}) {
        pusher->setBatchSize(size);
        push();
    }
    // 80 left: the first of these batches takes them all.
    const auto second = server.requests()[1].body;
    std::size_t actions = 0;
    for (auto at = second.find("<action "); at != std::string::npos; at = second.find("<action ", at + 1)) ++actions;
    EXPECT_EQ(actions, 80u);
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(VQDSyncPusherTest, FailuresKeepTheQueue) {
    struct Case {
        std::string success, error;
        std::int64_t skew;
        long code, serverCode;
    };
    // Row one is a refusal by name, which maps to server code 3. Row two is accepted, but its
    // delta is one too high. Row three has an empty success value, which counts as a refusal
    // without a code.
    const Case cases[] = {{"false", "out_of_date", 0, VQDSyncErrorSetDataServer, 3},
                          {"true", "", 1, VQDSyncErrorSetDataChecksum, 0},
                          {"", "", 0, VQDSyncErrorSetDataServer, 0}};
    // Queued once for the three cases: each failed push must leave both additions for the next
    // one, hence the 2 in every finish.
    queue(VQDSyncItem::Add, {"a", "b"});
    for (const auto& c : cases) {
        success = c.success;
        errorName = c.error;
        skew = c.skew;
        push();
        const auto& finish = delegate.finishes.back();
        ASSERT_TRUE(finish.error) << c.success << c.skew;
        EXPECT_EQ(finish.error->code, c.code);
        EXPECT_EQ(VQDSyncErrors::serverErrorCodeOfError(*finish.error), c.serverCode);
        EXPECT_EQ(finish.adds, 2u);
    }
    // The counts callback belongs to a push that succeeded; none of the three did.
    EXPECT_TRUE(delegate.pushedAdds.empty());
}

TEST_F(VQDSyncPusherTest, CancelledPushIsNeverToldAndKeepsItsItems) {
    server.hold("/v2/");
    queue(VQDSyncItem::Add, {"a"});
    pusher->startPush();
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() > 0; }));
    pusher->cancelPush();
    EXPECT_TRUE(pusher->isCancelled());
    pusher->startPush(); // refused until the reply has come
    server.release();
    // The mark clears only when the held reply arrives. Checking earlier would prove nothing about
    // how that reply is treated.
    ASSERT_TRUE(env.runUntil([&] { return !pusher->isCancelled(); }));
    EXPECT_TRUE(delegate.finishes.empty());
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(pusher->addActionCount(), 1u);
}

TEST_F(VQDSyncPusherTest, MergeDropsWhatTheServerAlreadyHas) {
    queue(VQDSyncItem::Add, {"x1", "x2"});
    queue(VQDSyncItem::Update, {"x3", "x4"});
    queue(VQDSyncItem::Remove, {"x1", "x5", "x6"});
    VQDSyncChanges changes;
    changes.addSyncIDs = {"x1"};    // drops the add of x1, not its removal
    changes.updateSyncIDs = {"x3"}; // drops the update of x3
    // A deletion on the server drops the queued add of x2 and makes the queued removal of x5
    // needless. That leaves no add, the update of x4, and the removals of x1 and x6.
    changes.deleteSyncIDs = {"x2", "x5"};
    bool merged = false;
    pusher->mergePulledChanges(changes, false, [&] { merged = true; });
    ASSERT_TRUE(env.runUntil([&] { return merged; }));
    EXPECT_EQ(pusher->addActionCount(), 0u);
    EXPECT_EQ(pusher->updateActionCount(), 1u);
    EXPECT_EQ(pusher->deleteActionCount(), 2u);

    // What the server sends of records removed here since stays out: the removal is newer.
    VQDSyncChanges pulled;
    pulled.addSyncIDs = {"x1", "x7"};
    pulled.addBlobs = {{1}, {7}};
    pulled.updateSyncIDs = {"x6"};
    pulled.updateBlobs = {{6}};
    // This call edits the given change set in place and has no completion to wait for. Each
    // dropped ID takes its blob along, so the two lists stay parallel.
    pusher->dropChangesOfQueuedRemovals(pulled);
    EXPECT_EQ(pulled.addSyncIDs, std::vector<std::string>{"x7"});
    EXPECT_EQ(pulled.addBlobs, std::vector<platform::Data>{{7}});
    EXPECT_TRUE(pulled.updateSyncIDs.empty());
    EXPECT_TRUE(pulled.updateBlobs.empty());

    // The server's whole set holds x1 only: the removal of x6 was taken already (or never
    // needed), and pushing it would move the checksums apart.
    VQDSyncChanges whole;
    whole.addSyncIDs = {"x1"};
    merged = false;
    // The flag says that the changes are the server's whole set, so an ID not listed is one the
    // server does not hold. The removal of x1 stays; the update of x4 stays too, though x4 is not
    // listed.
    pusher->mergePulledChanges(whole, true, [&] { merged = true; });
    ASSERT_TRUE(env.runUntil([&] { return merged; }));
    EXPECT_EQ(pusher->updateActionCount(), 1u);
    EXPECT_EQ(pusher->deleteActionCount(), 1u);
}

TEST_F(VQDSyncPusherTest, ResetEmptiesTheQueueAndQueueingGoesOnAfterIt) {
    queue(VQDSyncItem::Add, {"a", "b"});
    bool reset = false;
    pusher->resetDatabaseWithCompletion([&](auto error) { reset = !error; });
    ASSERT_TRUE(env.runUntil([&] { return reset; }));
    EXPECT_EQ(pusher->addActionCount(), 0u);
    queue(VQDSyncItem::Remove, {"c"});
    EXPECT_EQ(pusher->deleteActionCount(), 1u);
    push();
    EXPECT_FALSE(delegate.finishes.back().error);
    EXPECT_EQ(server.requests().back().body, "<actions><action id=\"c\" type=\"remove\"/></actions>");
}

} // namespace

// The bulk addition waits for the centre's semaphore on a worker: the main thread goes on while
// another holds it, and the items are queued once it is given back.
TEST(VQDSyncPusherSemaphoreTest, ABulkAdditionNeverBlocksTheMainThreadAndLosesNothing) {
    platform::TestEnvironment env;
    auto pusher = std::make_shared<VQDSyncPusher>(std::make_shared<VQDSyncChannel>(VQDSyncChannel::Searches));
    pusher->setEnabled(true);
    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    // A wait of 0 takes the semaphore only if it is free right now, so the test holds it from here
    // on.
    ASSERT_TRUE(center->semaphore().wait(0));
    bool done = false;
    pusher->addAdditionActionItemsWithBlobs({contentBlob("a"), contentBlob("b")}, {"S1", "S2"},
                                            [&](std::optional<platform::Error> error) {
                                                EXPECT_FALSE(error);
                                                done = true;
                                            });
    // The loop runs for 0.2 seconds and must time out: the addition may not complete while the
    // semaphore is held.
    EXPECT_FALSE(env.runUntil([&] { return done; }, 0.2));
    center->semaphore().signal();
    ASSERT_TRUE(env.runUntil([&] { return done; }));
    EXPECT_EQ(pusher->addActionCount(), 2u);
    // Given back: a store's set-down may take it at once.
    EXPECT_TRUE(center->semaphore().wait(0));
    // The centre is shared, so the semaphore taken by the check above has to be given back.
    center->semaphore().signal();
    pusher->setEnabled(false);
}
