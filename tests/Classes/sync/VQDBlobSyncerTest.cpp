/*
 * Follows the syncer through single cycles against a loopback server with scripted answers. A
 * cycle leaves Waiting, pulls, pushes, cleans up and returns to Waiting, and the recording
 * delegate and listener keep what they are told on the way. The server's thread builds the replies
 * from the fixture's fields, so a test changes those to make pulls or pushes fail. Time is moved
 * by hand through the environment, which makes the retry delays exact. startSync has an effect
 * only in Waiting, so the tests wait for that state before they start another cycle.
 */
#include "Classes/sync/VQDBlobSyncer.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using testsupport::LoopbackServer;

struct FakeListener : VQDSyncListener {
    std::vector<VQDSyncChanges> applied;
    std::optional<platform::Error> applyError;
    std::vector<std::set<std::string>> sent;
    int cancels = 0;
    void modifyChangesForDuplicates(VQDSyncChanges&, std::function<void()> completion) override { completion(); }
    // Reports applyError as the outcome, so a test can make the store's part of a pull fail
    // although the server's answer was good.
    void applyChanges(VQDSyncChanges& changes, std::function<void(std::optional<platform::Error>)> completion) override {
        applied.push_back(changes);
        completion(applyError);
    }
    void markItemsSent(const std::set<std::string>& ids) override { sent.push_back(ids); }
    void cancel() override { ++cancels; }
    void resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion) override {
        completion(std::nullopt);
    }
    void setEnabled(bool) override {}
    void setConnected(bool) override {}
};

struct RecordingStateDelegate : VQDBlobSyncerStateDelegate {
    std::vector<unsigned long> states;
    std::vector<platform::Error> errors;
    int resets = 0;
    // Keeps only the state entered; the counts that come with it are ignored.
    void blobSyncerDidChangeState(VQDBlobSyncer&, unsigned long to, unsigned long, unsigned long, unsigned long,
                                  unsigned long) override {
        states.push_back(to);
    }
    void blobSyncerDidError(VQDBlobSyncer&, const platform::Error& error) override { errors.push_back(error); }
    void blobSyncerRequestsDatabaseReset(VQDBlobSyncer&) override { ++resets; }
};

std::string methodOf(const LoopbackServer::Request& request) {
    auto at = request.query.find("method=");
    // "method=" has 7 characters. In "method=setUserData&x=1" the name starts at 7 and the & is at
    // 18, so 18 - 0 - 7 = 11 characters are taken. Without an & the length becomes huge and substr
    // stops at the end of the query.
    return at == std::string::npos ? "" : request.query.substr(at + 7, request.query.find('&', at) - at - 7);
}

class VQDBlobSyncerTest : public ::testing::Test {
protected:
    VQDBlobSyncerTest() {
        server.handle("/v2/", [this](const LoopbackServer::Request& request) {
            LoopbackServer::Response response;
            response.contentType = "text/xml";
            auto method = methodOf(request);
            if (method == "getUserDataStatus")
                response.body = "<corvane><get_user_data_status success=\"" + statusSuccess + "\" error=\"" + statusError +
                                "\" upToDate=\"true\"/></corvane>";
            else
                response.body = std::string("<corvane><set_user_data success=\"") +
                                (pushOutOfDate ? "false\" error=\"out_of_date" : "true\" error=\"") +
                                "\" revisionToken=\"11\" checksumDelta=\"294\"/></corvane>";
            return response;
        });
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        // The delegate is set before the syncer is connected and enabled, so it also records the
        // first entry into Waiting. The tests that compare states count on that.
        syncer->setStateDelegate(&delegate);
        syncer->setSyncSemaphore(std::make_shared<platform::DispatchSemaphore>(1));
        syncer->setConnected(true);
        syncer->setEnabled(true);
    }
    ~VQDBlobSyncerTest() override {
        // The delegate is declared after the syncer and so destroyed before it. The syncer is
        // switched off here, while the delegate, the listener and the server all still exist.
        syncer->setEnabled(false);
        VQServerHosts::resetForTesting();
    }
    void queueAdd(const std::string& id) {
        bool done = false;
        // A single byte is enough as the blob, since this server never looks inside a push.
        syncer->addAdditionActionItemWithBlob(platform::Data{1}, id, [&](std::optional<platform::Error> error) {
            EXPECT_FALSE(error);
            done = true;
        });
        ASSERT_TRUE(env.runUntil([&] { return done; }));
    }
    // The number of times also serves as the count of requests with that method, which is how the
    // tests tell how far a cycle has come.
    std::vector<double> timesOf(const std::string& method) {
        std::vector<double> times;
        for (const auto& request : server.requests())
            if (methodOf(request) == method) times.push_back(request.uptime);
        return times;
    }

    platform::TestEnvironment env;
    LoopbackServer server;
    std::string statusSuccess = "true", statusError;
    std::atomic<bool> pushOutOfDate{false}; // read on the server's thread
    std::shared_ptr<FakeListener> listener = std::make_shared<FakeListener>();
    std::shared_ptr<VQDBlobSyncer> syncer =
        std::make_shared<VQDBlobSyncer>(std::make_shared<VQDSyncChannel>(VQDSyncChannel::Searches), listener);
    RecordingStateDelegate delegate;
};

TEST_F(VQDBlobSyncerTest, ACycleCarriesTheTokenAndChecksumFromPushToPull) {
    queueAdd("abc");
    syncer->startSync();
    ASSERT_TRUE(env.runUntil([&] { return syncer->state() == VQDBlobSyncer::Waiting; }));
    // The first 1 is the entry into Waiting when the fixture enabled the syncer; the cycle itself
    // is 2, 3, 4 and back to 1.
    EXPECT_EQ(delegate.states, (std::vector<unsigned long>{1, 2, 3, 4, 1}));
    EXPECT_TRUE(delegate.errors.empty());
    // The status reply carries neither a token nor a checksum, so both values can only have come
    // from the push and been handed to the puller.
    EXPECT_EQ(syncer->puller()->clientRevisionToken(), "11");
    EXPECT_EQ(syncer->puller()->checksum(), 294);
    EXPECT_EQ(listener->sent, std::vector<std::set<std::string>>{{"abc"}});
    EXPECT_EQ(syncer->addCount(), 0u);

    syncer->startSync(); // only from Waiting
    syncer->startSync();
    ASSERT_TRUE(env.runUntil([&] { return syncer->state() == VQDBlobSyncer::Waiting; }));
    // One pull belongs to the first cycle and one to the second. The second of the two calls in a
    // row came while a cycle was running and started nothing.
    EXPECT_EQ(timesOf("getUserDataStatus").size(), 2u);
}

TEST_F(VQDBlobSyncerTest, OutOfDateRetriesWithAGrowingDelayThenStartsAgain) {
    pushOutOfDate = true;
    queueAdd("abc");
    syncer->startSync();
    // Each delay is 1.5 times the one before, beginning at 3 and capped at 30. After 22.78125 the
    // next would be 34.171875, so it becomes 30 and stays there.
    const double expected[] = {3, 4.5, 6.75, 10.125, 15.1875, 22.78125, 30, 30};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // The push has finished once the pusher is idle again: the retry is scheduled then.
        ASSERT_TRUE(env.runUntil([&] { return timesOf("setUserData").size() == i + 1 && !syncer->pusher()->isPushing(); })) << i;
        // The last retry's push is accepted: set before the retry starts, as its push may follow at once.
        if (i + 1 == std::size(expected)) pushOutOfDate = false;
        const auto before = timesOf("getUserDataStatus").size();
        // Stops just short of the delay to show that no retry comes early; the remaining hundredth
        // then has to set it off.
        env.advance(expected[i] - 0.01);
        ASSERT_TRUE(env.drain());
        EXPECT_EQ(timesOf("getUserDataStatus").size(), before) << "retried early at " << i;
        env.advance(0.01);
        ASSERT_TRUE(env.runUntil([&] { return timesOf("getUserDataStatus").size() == before + 1; })) << i;
        // The server has seen the retry's pull; its answer may already have moved the cycle on.
        if (i + 1 < std::size(expected)) {
            EXPECT_TRUE(syncer->state() == VQDBlobSyncer::Pulling || syncer->state() == VQDBlobSyncer::Pushing) << i;
        }
    }
    // Out of date answers are not reported as errors as long as a retry follows.
    EXPECT_TRUE(delegate.errors.empty());
    ASSERT_TRUE(env.runUntil([&] { return syncer->state() == VQDBlobSyncer::Waiting; }));
    // An accepted push puts the multiplier back, so the next run of retries begins with the
    // shortest delay again.
    EXPECT_FLOAT_EQ(syncer->retryMultiplier(), 1.0f);
}

// A server that answers every push out of date ends the cycle after a bounded number of retries,
// with its error, and the queued action stays.
TEST_F(VQDBlobSyncerTest, EndlessOutOfDateAnswersEndTheCycle) {
    pushOutOfDate = true;
    queueAdd("abc");
    syncer->startSync();
    // The first push and kMaxOutOfDateRetries retries make one push more than the limit, hence the
    // <=. In the last round no pull follows, so the clock loop runs through the longest delay and
    // ends by its time limit.
    for (int retry = 0; retry <= VQDBlobSyncer::kMaxOutOfDateRetries; ++retry) {
        ASSERT_TRUE(env.runUntil([&] {
            return timesOf("setUserData").size() == static_cast<std::size_t>(retry) + 1 && !syncer->pusher()->isPushing();
        })) << retry;
        // The clock moves in short steps until the retry's pull: one long step could also take in
        // the answers that come meanwhile, and with them the next retry's delay.
        const auto pulls = timesOf("getUserDataStatus").size();
        for (double moved = 0; moved < VQDBlobSyncer::kMaxRetryMultiplier * 3 && timesOf("getUserDataStatus").size() == pulls;
             moved += 0.5)
            env.advance(0.5);
    }
    ASSERT_TRUE(env.runUntil([&] { return syncer->state() == VQDBlobSyncer::Waiting; }));
    // Another full longest delay, to show that no retry is still waiting after the cycle has
    // ended.
    env.advance(VQDBlobSyncer::kMaxRetryMultiplier * 3);
    ASSERT_EQ(delegate.errors.size(), 1u);
    EXPECT_EQ(VQDSyncErrors::serverErrorCodeOfError(delegate.errors[0]), VQDSyncServerErrorOutOfDate);
    EXPECT_EQ(timesOf("setUserData").size(), static_cast<std::size_t>(VQDBlobSyncer::kMaxOutOfDateRetries) + 1);
    // Giving up does not lose the change: it stays queued for a later cycle.
    EXPECT_EQ(syncer->pusher()->addActionCount(), 1u);
}

TEST_F(VQDBlobSyncerTest, PullFailuresEndTheCycle) {
    statusSuccess = "false";
    statusError = "reset_db";
    syncer->startSync();
    ASSERT_TRUE(env.runUntil([&] { return syncer->state() == VQDBlobSyncer::Waiting; }));
    // A reset request reaches the delegate through its own method and is not reported as an error
    // as well.
    EXPECT_EQ(delegate.resets, 1);
    EXPECT_TRUE(delegate.errors.empty());

    statusError = "auth_fail";
    // The failed cycle has returned to Waiting, so a new one can start without any repair.
    syncer->startSync();
    ASSERT_TRUE(env.runUntil([&] { return syncer->state() == VQDBlobSyncer::Waiting; }));
    ASSERT_EQ(delegate.errors.size(), 1u);
    // The code says that the server refused; which refusal it was has to be read with
    // serverErrorCodeOfError.
    EXPECT_EQ(delegate.errors[0].code, VQDSyncErrorStatusServer);
    EXPECT_EQ(VQDSyncErrors::serverErrorCodeOfError(delegate.errors[0]), VQDSyncServerErrorAuthFail);
}

TEST_F(VQDBlobSyncerTest, AFailedApplyForgetsTheToken) {
    // Starts from values that are not the defaults, so that the token's absence and the checksum
    // of 0 below prove they were cleared. Keeping them would claim a state that the store never
    // took in.
    syncer->puller()->setClientRevisionToken("5");
    syncer->puller()->setChecksum(90);
    listener->applyError = platform::Error("Store", 1);
    syncer->startSync();
    ASSERT_TRUE(env.runUntil([&] { return syncer->state() == VQDBlobSyncer::Waiting; }));
    ASSERT_EQ(delegate.errors.size(), 1u);
    EXPECT_FALSE(syncer->puller()->clientRevisionToken());
    EXPECT_EQ(syncer->puller()->checksum(), 0);
}

TEST_F(VQDBlobSyncerTest, CancelWhilePushingPassesThroughCleaningUp) {
    server.hold("/v2/");
    queueAdd("abc");
    syncer->startSync();
    // The pull goes on; the push stays held, so the cycle stays in Pushing until it is cancelled.
    ASSERT_TRUE(env.runUntil([&] { return timesOf("getUserDataStatus").size() == 1; }));
    server.releaseHeld();
    ASSERT_TRUE(env.runUntil([&] { return timesOf("setUserData").size() == 1; }));
    ASSERT_EQ(syncer->state(), VQDBlobSyncer::Pushing);
    // Forgets the states up to Pushing, so that only those caused by the cancellation remain.
    delegate.states.clear();
    syncer->cancelSync();
    // Checked without running the environment in between: both changes happen inside cancelSync
    // itself.
    EXPECT_EQ(delegate.states, (std::vector<unsigned long>{4, 1}));
    EXPECT_EQ(listener->cancels, 1);
    // Lets the held push be answered before the fixture is torn down.
    server.release();
}

TEST_F(VQDBlobSyncerTest, NothingIsQueuedWhileNotConnected) {
    syncer->setConnected(false);
    bool done = false;
    syncer->addDeletionActionWithSyncID("abc", [&](std::optional<platform::Error> error) {
        EXPECT_FALSE(error);
        done = true;
    });
    // The completion has run inside the call, with no error, although the action was dropped. A
    // caller cannot tell from it that anything was queued.
    EXPECT_TRUE(done);
    EXPECT_EQ(syncer->pusher()->deleteActionCount(), 0u);
    EXPECT_EQ(VQDBlobSyncer::stringForSyncerState(4), "Cleaning up");
    // An unknown number gives a text that names it instead of failing.
    EXPECT_EQ(VQDBlobSyncer::stringForSyncerState(9), "Unrecognized syncer state 9");
}

} // namespace
