/*
 * Runs a sync controller with its blob syncer and queue against a loopback server that reports an
 * up-to-date status and accepts or refuses pushes as the test chooses. A sync asks for the status,
 * then pushes queued actions batch by batch, and errors reach the delegate. Tests move the clock
 * themselves to get past delays, and wait for a request count together with a state, since a
 * request is counted before its reply has been handled. The listener takes the place of the local
 * store and counts what the controller asks of it.
 */
#include "Classes/sync/VQDSyncController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "Classes/sync/VQDSyncQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoggedEvents.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace {

using testsupport::LoopbackServer;

// Each completion is called before the method returns, with success where a result is asked for,
// so the listener adds no waiting of its own to a sync.
struct ControllerListener : VQDSyncListener {
    int resets = 0;
    int forgets = 0;
    VQDSyncChanges stored; // what forgetting the server's copies hands back to push again
    VQDSyncChanges forgetServerCopies() override {
        ++forgets;
        return stored;
    }
    void modifyChangesForDuplicates(VQDSyncChanges&, std::function<void()> completion) override { completion(); }
    void applyChanges(VQDSyncChanges&, std::function<void(std::optional<platform::Error>)> completion) override {
        completion(std::nullopt);
    }
    void markItemsSent(const std::set<std::string>&) override {}
    void cancel() override {}
    void resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion) override {
        ++resets;
        completion(std::nullopt);
    }
    void setEnabled(bool) override {}
    void setConnected(bool) override {}
};

// Errors are kept in order of arrival, so the size is the number of reports and back() is the
// latest.
struct ControllerDelegate : VQDSyncControllerDelegate {
    std::vector<unsigned long> states;
    std::vector<platform::Error> errors;
    void syncControllerDidChangeSyncState(VQDSyncController&, unsigned long state) override { states.push_back(state); }
    void syncControllerDidError(VQDSyncController&, const platform::Error& error) override { errors.push_back(error); }
};

// Searches the raw query for a substring, so the name must not be the start of another method's
// name: "getUserData" would also match getUserDataStatus. The two names passed in these tests do
// not overlap.
bool isMethod(const LoopbackServer::Request& request, const std::string& method) {
    return request.query.find("method=" + method) != std::string::npos;
}

// Answers a status of up to date, and pushes with the batch's own delta or with an error.
class VQDSyncControllerTest : public ::testing::Test {
protected:
    VQDSyncControllerTest() {
        server.handle("/v2/", [this](const LoopbackServer::Request& request) {
            LoopbackServer::Response response;
            response.contentType = "text/xml";
            if (isMethod(request, "getUserDataStatus")) {
                response.body = "<corvane><get_user_data_status success=\"true\" upToDate=\"true\"/></corvane>";
                return response;
            }
            // The delta is worked out from the batch itself, so that an accepted push agrees with
            // the client's own sum. Additions count plus, removals minus, and other types nothing.
            // Adding "C00000" (67 + 5 * 48 = 307) and "C00001" (308) gives 615.
            std::int64_t delta = 0;
            // The pattern needs id directly before type. An action written in another order would
            // not match and would be left out of the delta.
            static const std::regex action("<action id=\"([^\"]*)\" type=\"(\\w*)\"");
            for (std::sregex_iterator it(request.body.begin(), request.body.end(), action), end; it != end; ++it)
                delta += ((*it)[2] == "add"      ? 1
                          : (*it)[2] == "remove" ? -1
                                                 : 0) *
                         VQDSyncQueue::checksumFromSyncID((*it)[1].str());
            // pushError is read when a request arrives, so a test can set it after the fixture is
            // built. While it is empty, pushes succeed.
            response.body = "<corvane><set_user_data success=\"" + std::string(pushError.empty() ? "true" : "false") +
                            "\" error=\"" + pushError + "\" checksumDelta=\"" + std::to_string(delta) + "\"/></corvane>";
            return response;
        });
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        controller.setDelegate(&delegate);
        controller.setConnected(true);
        controller.setEnabled(true);
        // Tests with several batches have to advance the clock by this one second between pushes.
        controller.setInterBatchDelay(1);
    }
    // The controller is disabled while its delegate still exists. Members are destroyed in reverse
    // order, so the delegate goes before the controller that holds a pointer to it.
    ~VQDSyncControllerTest() override {
        controller.setEnabled(false);
        VQServerHosts::resetForTesting();
    }
    // Queues additions with the distinct IDs C00000, C00001 and so on, each with a one-byte blob.
    // Adding completes later, so the helper waits; on return the actions are queued.
    void queueAdds(int count) {
        std::vector<platform::Data> blobs;
        std::vector<std::string> ids;
        for (int n = 0; n < count; ++n) {
            char id[16];
            std::snprintf(id, sizeof id, "C%05d", n);
            ids.push_back(id);
            blobs.push_back({1});
        }
        bool done = false;
        controller.blobSyncer()->addAdditionActionItemsWithBlobs(blobs, ids,
                                                                 [&](std::optional<platform::Error>) { done = true; });
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(env.runUntil([&] { return done; }));
    }
    // Counts from the start of the test, not since the last call, so expected values grow with
    // each cycle.
    std::size_t requestsOf(const std::string& method) {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += isMethod(request, method);
        return count;
    }

    platform::TestEnvironment env;
    LoopbackServer server;
    std::string pushError;
    std::shared_ptr<ControllerListener> listener = std::make_shared<ControllerListener>();
    // Declared after the listener because its initializer uses it; members are initialized in
    // order of declaration.
    VQDSyncController controller{std::make_shared<VQDSyncChannel>(VQDSyncChannel::Bookmarks), listener};
    ControllerDelegate delegate;
};

TEST_F(VQDSyncControllerTest, PushErrorsBackOffThenGiveUpWithError12) {
    pushError = "generic";
    queueAdds(1);
    controller.startSync();
    // The back-off part doubles with each failure: 4, 8, 16. The waits are therefore 5, 9 and 17
    // seconds.
    const double restarts[] = {4 + 1, 8 + 1, 16 + 1};
    // Runs four times, for the first push and three retries. The last pass leaves early because no
    // restart follows it.
    for (std::size_t i = 0; i <= std::size(restarts); ++i) {
        ASSERT_TRUE(env.runUntil([&] {
            return requestsOf("setUserData") == i + 1 && controller.blobSyncer()->state() == VQDBlobSyncer::Waiting;
        })) << i;
        if (i == std::size(restarts)) break;
        EXPECT_EQ(controller.state(), VQDSyncController::Syncing);
        // Stops just short of the restart and lets all due work run, which shows that nothing
        // starts early. The remaining 0.01 seconds must then trigger it: in the first pass 4.99
        // and 0.01 make 5, and the status count goes from 1 to 2.
        env.advance(restarts[i] - 0.01);
        ASSERT_TRUE(env.drain());
        EXPECT_EQ(requestsOf("getUserDataStatus"), i + 1) << "restarted early at " << i;
        env.advance(0.01);
        ASSERT_TRUE(env.runUntil([&] { return requestsOf("getUserDataStatus") == i + 2; })) << i;
    }
    // Four failed pushes report one error each, and giving up adds the fifth.
    ASSERT_EQ(delegate.errors.size(), 5u);
    EXPECT_EQ(delegate.errors.back().code, VQDSyncErrorBatchPushFailed);
    EXPECT_EQ(controller.state(), VQDSyncController::Waiting);
    // Another doubling would give 32, so this shows the upper limit of the delay.
    EXPECT_EQ(controller.backOffDelay(), 20);
}

TEST_F(VQDSyncControllerTest, QueuedActionsArePushedInBatchesUntilNoneAreLeft) {
    controller.blobSyncer()->setPushBatchSize(50);
    queueAdds(120);
    controller.startSync();
    // 120 actions in batches of 50 make pushes of 50, 50 and 20. The loop sees the first two
    // through and passes the delay after each; the third empties the queue and ends the sync. Each
    // push is preceded by its own status request, hence three of both.
    for (std::size_t cycle = 1; cycle < 3; ++cycle) {
        ASSERT_TRUE(env.runUntil(
            [&] { return requestsOf("setUserData") == cycle && controller.blobSyncer()->state() == VQDBlobSyncer::Waiting; }));
        env.advance(1);
    }
    ASSERT_TRUE(env.runUntil([&] { return controller.state() == VQDSyncController::Waiting; }));
    EXPECT_EQ(requestsOf("setUserData"), 3u);
    EXPECT_EQ(requestsOf("getUserDataStatus"), 3u);
    EXPECT_TRUE(delegate.errors.empty());
    EXPECT_EQ(controller.blobSyncer()->pusher()->addActionCount(), 0u);
}

TEST_F(VQDSyncControllerTest, ChecksumMismatchesMakeAResetDue) {
    testsupport::LoggedEvents events;
    struct Case {
        platform::Error error;
        bool due;
    };
    // The mismatch comes last because a due reset stays due, so a row after it could not expect
    // false. Code 5 in a foreign domain shows that the code alone does not decide.
    const Case cases[] = {{VQDSyncErrors::syncErrorForDocumentType(2, 4, std::nullopt), false},
                          {platform::Error("Other", 5), false},
                          {VQDSyncErrors::syncErrorForDocumentType(2, 5, std::nullopt), true}};
    for (const auto& c : cases) {
        controller.blobSyncerDidError(*controller.blobSyncer(), c.error);
        ASSERT_TRUE(env.drain());
        EXPECT_EQ(controller.isDatabaseResetRequested(), c.due) << c.error.code;
    }
    EXPECT_EQ(events.named("checkSumError").size(), 1u);
    // All three errors lengthen the delay, even the foreign one: 4, 8, 16.
    EXPECT_EQ(controller.backOffDelay(), 16);
}

// A mismatch makes the server's copy doubtful at once (nothing counts as held there any more),
// and the reset that follows loses no queued addition: each is pushed, with every stored record
// queued again, each sync ID once.
TEST_F(VQDSyncControllerTest, AResetKeepsEveryQueuedActionAndPushesTheStoreAgain) {
    queueAdds(2);
    bool removed = false;
    controller.blobSyncer()->addDeletionActionWithSyncID("gone", [&](auto) { removed = true; });
    ASSERT_TRUE(env.runUntil([&] { return removed; }));
    // "C00001" is both queued and stored, to show that it is pushed once; "kept" is known only
    // from the store. IDs and blobs belong together by index.
    listener->stored.addSyncIDs = {"C00001", "kept"};
    listener->stored.addBlobs = {{1}, {2}};
    // Code 3 is a checksum mismatch. The server's copies are forgotten during this call, before
    // any sync starts.
    controller.blobSyncerDidError(*controller.blobSyncer(), VQDSyncErrors::syncErrorForDocumentType(2, 3, std::nullopt));
    EXPECT_EQ(listener->forgets, 1);
    controller.startSync();
    ASSERT_TRUE(env.runUntil([&] { return requestsOf("setUserData") == 1 && controller.state() == VQDSyncController::Waiting; }));
    const std::string body = server.requests().back().body;
    for (const char* id : {"C00000", "C00001", "kept"})
        EXPECT_NE(body.find(std::string("id=\"") + id + "\""), std::string::npos) << id << " in " << body;
    // The pull after the reset took in the server's whole set, without "gone": its removal has
    // nothing left to remove.
    EXPECT_EQ(body.find("id=\"gone\""), std::string::npos) << body;
    // Searches again from one past the first hit, so npos means there is no second. The loop above
    // has already shown that a first one exists.
    EXPECT_EQ(body.find("id=\"C00001\"", body.find("id=\"C00001\"") + 1), std::string::npos) << body;
    EXPECT_EQ(listener->resets, 0);
    EXPECT_EQ(controller.blobSyncer()->pusher()->addActionCount() + controller.blobSyncer()->pusher()->deleteActionCount(), 0u);
}

TEST_F(VQDSyncControllerTest, ADueResetWaitsForTheMinimumInterval) {
    // The last reset was 3600 seconds ago and the interval is 43200, so the first sync runs
    // without a reset. The request is not dropped: it is still due afterwards.
    controller.setResetDatabaseMinimumInterval(43200);
    controller.syncChannel()->setDateDatabaseLastReset(platform::Date::now().addingTimeInterval(-3600));
    controller.debugRequestDatabaseReset();
    controller.startSync();
    ASSERT_TRUE(
        env.runUntil([&] { return controller.state() == VQDSyncController::Waiting && requestsOf("getUserDataStatus") == 1; }));
    EXPECT_EQ(listener->forgets, 0);
    EXPECT_TRUE(controller.isDatabaseResetRequested());

    controller.setResetDatabaseMinimumInterval(43200);
    controller.startSync();
    ASSERT_TRUE(
        env.runUntil([&] { return requestsOf("getUserDataStatus") == 2 && controller.state() == VQDSyncController::Waiting; }));
    EXPECT_EQ(listener->forgets, 1);
    EXPECT_EQ(listener->resets, 0); // nothing local goes
    EXPECT_FALSE(controller.isDatabaseResetRequested());
    // A reset that was carried out records its time: the stored date moves from an hour ago to
    // within the last second.
    EXPECT_GT(controller.syncChannel()->dateDatabaseLastReset(), platform::Date::now().addingTimeInterval(-1));
}

} // namespace
