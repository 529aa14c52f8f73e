/*
 * Runs a real puller against a loopback HTTP server that plays the change log held in the fixture.
 * A pull asks for the status, then for the diff, then for batches of actions, and the server
 * answers each from fields that a test may alter between pulls. The delegate records what the
 * puller reports, and the tests compare that with the requests the server saw. Work completes on
 * the run loop, so a test starts a pull and then runs the loop until the delegate has heard
 * something.
 */
#include "Classes/sync/VQDSyncPuller.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "Classes/sync/VQDSyncPayload.h"
#include "Classes/sync/VQDSyncQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

using testsupport::LoopbackServer;

struct RecordingPullerDelegate : VQDSyncPullerDelegate {
    std::vector<std::pair<std::optional<platform::Error>, VQDSyncChanges>> finishes;
    std::vector<std::array<unsigned long, 3>> counts;
    void syncPullerDidFinish(VQDSyncPuller&, const std::optional<platform::Error>& error,
                             const VQDSyncChanges& changes) override {
        finishes.emplace_back(error, changes);
    }
    void syncPullerPullCounts(VQDSyncPuller&, unsigned long adds, unsigned long deletes, unsigned long updates) override {
        counts.push_back({adds, deletes, updates});
    }
};

// Values are not percent-decoded, and a pair without '=' maps to an empty string: "a=1&b" gives a
// → 1 and b → "".
std::map<std::string, std::string> queryOf(const std::string& query) {
    std::map<std::string, std::string> pairs;
    std::stringstream in(query);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        auto equals = pair.find('=');
        pairs[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
    }
    return pairs;
}

// Zero padding keeps the IDs of one width, so text order equals number order: 3 gives "P00000003".
std::string pulledSyncID(int n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "P%08d", n);
    return buffer;
}

// The server's log of changes for one interface, answered in the protocol's replies.
class VQDSyncPullerTest : public ::testing::Test {
protected:
    VQDSyncPullerTest() {
        // The handler reads the fixture's fields when a request arrives, so a value set just
        // before pull() takes effect without a new handler.
        server.handle("/v2/", [this](const LoopbackServer::Request& request) {
            auto query = queryOf(request.query);
            LoopbackServer::Response response;
            response.contentType = "text/xml";
            std::int64_t sum = 0;
            // The checksum covers the whole log, whatever slice the request asks for, so each
            // batch of one pull carries the same value. An "add" counts plus, a "remove" minus,
            // and any other type, "Add" included, counts 0.
            for (const auto& [type, id] : actions)
                sum += (type == "add" ? 1 : type == "remove" ? -1 : 0) * VQDSyncQueue::checksumFromSyncID(id);
            const auto& method = query["method"];
            if (method == "getUserDataStatus") {
                // statusChecksum is raw attribute text with its own leading space, so an empty
                // string leaves the attribute out altogether.
                response.body = "<corvane><get_user_data_status success=\"true\" upToDate=\"" + upToDate + "\"" + statusChecksum +
                                "/></corvane>";
            } else if (method == "getUserDataDiff") {
                response.body = "<corvane><get_user_data_diff success=\"true\" numChanges=\"" +
                                announced.value_or(std::to_string(actions.size())) + "\" revisionToken=\"7\"/></corvane>";
            } else {
                // A method other than the two above lands here and must carry a numeric position
                // and length, since std::stoul throws on an empty string.
                batches.emplace_back(std::stoul(query["position"]), std::stoul(query["length"]));
                std::string body =
                    "<corvane><get_user_data success=\"true\" checksum=\"" + std::to_string(sum + skew) + "\"><actions>";
                const std::size_t sent = batches.back().second + extra;
                // The end is capped by the log: position 0, length 10 and extra 5 send 15 actions
                // from a log of 20, but only 3 from a log of 3.
                for (std::size_t i = batches.back().first; i < std::min(actions.size(), batches.back().first + sent); ++i) {
                    body += "<action type=\"" + actions[i].first + "\" id=\"" + actions[i].second + "\">";
                    // The content repeats the action's own ID, which lets a test tell which blob
                    // belongs to which sync ID.
                    if (actions[i].first != "remove") body += "<content version=\"1\"><n>" + actions[i].second + "</n></content>";
                    body += "</action>";
                }
                response.body = body + "</actions></get_user_data></corvane>";
            }
            return response;
        });
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        puller->setDelegate(&delegate);
        puller->setEnabled(true);
    }
    ~VQDSyncPullerTest() override {
        // Members are destroyed in reverse order, the delegate before the puller that was given
        // its address, so the puller is switched off while both still exist.
        puller->setEnabled(false);
        VQServerHosts::resetForTesting();
    }
    void pull() {
        // Finishes pile up over a test, so the wait is for one more than before and not for the
        // first one.
        auto before = delegate.finishes.size();
        puller->startPull();
        ASSERT_TRUE(env.runUntil([&] { return delegate.finishes.size() > before; }));
    }
    std::size_t requestsOf(const std::string& method) {
        std::size_t count = 0;
        // The method is compared whole, so counting "getUserData" takes in neither the status nor
        // the diff requests.
        for (const auto& request : server.requests()) count += queryOf(request.query)["method"] == method;
        return count;
    }

    platform::TestEnvironment env;
    LoopbackServer server;
    std::vector<std::pair<std::string, std::string>> actions;
    std::vector<std::pair<std::size_t, std::size_t>> batches;
    std::string upToDate = "false", statusChecksum;
    std::int64_t skew = 0;
    std::optional<std::string> announced; // numChanges, when not the log's own
    std::size_t extra = 0;                // actions sent beyond the length asked for
    std::shared_ptr<VQDSyncChannel> channel = std::make_shared<VQDSyncChannel>(VQDSyncChannel::Searches);
    std::shared_ptr<VQDSyncPuller> puller = std::make_shared<VQDSyncPuller>(channel);
    RecordingPullerDelegate delegate;
};

TEST_F(VQDSyncPullerTest, DownloadsInBatchesAndKeepsTokenAndChecksum) {
    for (int n = 0; n < 120; ++n) actions.emplace_back("add", pulledSyncID(n));
    puller->setBatchSize(50);
    pull();
    // The last length is the remainder, 120 - 100 = 20, and not the full batch size.
    EXPECT_EQ(batches, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 50}, {50, 50}, {100, 20}}));
    const auto& [error, changes] = delegate.finishes.back();
    ASSERT_FALSE(error) << error->localizedDescription();
    ASSERT_EQ(changes.addSyncIDs.size(), 120u);
    EXPECT_EQ(changes.addBlobs.size(), 120u);
    // Blobs run parallel to the sync IDs: the blob at index 3 must unpack to the content made for
    // pulledSyncID(3).
    EXPECT_EQ(VQDSyncPayload::payloadWithData(changes.addBlobs[3])
                  .dataDocument()
                  ->rootElement()
                  ->xmlStringRepresentationWithLineBreaks(false, "", true),
              "<content version=\"1\"><n>" + pulledSyncID(3) + "</n></content>");
    EXPECT_EQ(puller->clientRevisionToken(), "7");
    std::int64_t sum = 0;
    for (const auto& action : actions) sum += VQDSyncQueue::checksumFromSyncID(action.second);
    EXPECT_EQ(puller->checksum(), sum);
    // The counts come once for the whole pull, not once for each of the three batches.
    EXPECT_EQ(delegate.counts, (std::vector<std::array<unsigned long, 3>>{{120, 0, 0}}));
}

TEST_F(VQDSyncPullerTest, ActionsTheClientDoesNotTakeStillCountInTheChecksum) {
    // Types are matched exactly: "Add" and the empty type end up in none of the three lists, and
    // yet the pull succeeds.
    actions = {{"add", "a1"}, {"remove", "a2"}, {"update", "a3"}, {"Add", "a4"}, {"", "a5"}};
    pull();
    const auto& [error, changes] = delegate.finishes.back();
    ASSERT_FALSE(error);
    EXPECT_EQ(changes.addSyncIDs, std::vector<std::string>{"a1"});
    EXPECT_EQ(changes.deleteSyncIDs, std::vector<std::string>{"a2"});
    EXPECT_EQ(changes.updateSyncIDs, std::vector<std::string>{"a3"});
    EXPECT_EQ(delegate.counts.back(), (std::array<unsigned long, 3>{1, 1, 1}));
}

TEST_F(VQDSyncPullerTest, StatusAndChecksumOutcomes) {
    struct Case {
        std::string upToDate, statusChecksum;
        std::int64_t skew;
        std::optional<long> code;
        std::size_t diffs;
    };
    // Rows one and two are up to date, with no checksum or with one equal to the puller's 0, and
    // stop after the status. Row three claims 5 against 0 and fails before any diff. Row four
    // downloads "abc", but its batch checksum is 3 too high.
    const Case cases[] = {
        {"true", "", 0, std::nullopt, 0},
        {"true", " checksum=\"0\"", 0, std::nullopt, 0},
        {"true", " checksum=\"5\"", 0, VQDSyncErrorStatusChecksum, 0},
        {"false", "", 3, VQDSyncErrorSetDataChecksum, 1},
    };
    actions = {{"add", "abc"}};
    for (const auto& c : cases) {
        upToDate = c.upToDate;
        statusChecksum = c.statusChecksum;
        skew = c.skew;
        auto diffsBefore = requestsOf("getUserDataDiff");
        pull();
        const auto& error = delegate.finishes.back().first;
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, c.code) << c.upToDate << c.statusChecksum;
        EXPECT_EQ(requestsOf("getUserDataDiff") - diffsBefore, c.diffs);
        EXPECT_FALSE(puller->clientRevisionToken()) << "no token is stored without a good download";
    }
}

TEST_F(VQDSyncPullerTest, NoChangesStoresTheTokenAndResetForgetsIt) {
    pull();
    EXPECT_FALSE(delegate.finishes.back().first);
    EXPECT_FALSE(delegate.finishes.back().second.hasChanges());
    EXPECT_EQ(requestsOf("getUserData"), 0u);
    EXPECT_EQ(puller->clientRevisionToken(), "7");
    // A value other than 0 is set first; the empty pull left the checksum at 0, where a reset
    // would not show.
    puller->setChecksum(12);
    bool reset = false;
    puller->resetDatabaseWithCompletion([&](auto error) { reset = !error; });
    ASSERT_TRUE(env.runUntil([&] { return reset; }));
    EXPECT_FALSE(puller->clientRevisionToken());
    EXPECT_EQ(puller->checksum(), 0);
}

TEST_F(VQDSyncPullerTest, ACancelledPullIsNeverReported) {
    server.hold("/v2/");
    puller->startPull();
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() > 0; }));
    puller->cancelPull();
    puller->startPull(); // refused while the cancelled reply is outstanding
    server.release();
    // The cancelled mark stays until the held reply has come in, so its clearing shows that the
    // late answer was dealt with before the checks below.
    ASSERT_TRUE(env.runUntil([&] { return !puller->isCancelled(); }));
    EXPECT_TRUE(delegate.finishes.empty());
    EXPECT_EQ(server.requestCount(), 1u);
}

// What a diff announces and what a batch brings are held to the pull's limits: an answer beyond
// them is refused with its reason, and nothing of it reaches the change set.
TEST_F(VQDSyncPullerTest, AnswersBeyondWhatWasAskedAreRefused) {
    struct Case {
        const char* name;
        std::optional<std::string> announced;
        std::size_t extra;
        std::size_t logged;
        std::string reason;
        std::size_t batchRequests;
    };
    // In row one 20 are announced, 10 asked for and 15 sent. In row two the announced number alone
    // is refused, so no batch is requested. In row three 40 are announced but the log holds 3, and
    // the pull ends at the first short batch.
    const Case cases[] = {
        {"longer batch", std::nullopt, 5, 20, "the server sent 15 changes for a batch of 10", 1},
        {"endless count", "1000000000", 0, 3, "the server announced 1000000000 changes; at most 100000 are taken", 0},
        {"shorter batch", "40", 0, 3, "the server sent 3 changes for a batch of 10", 1},
    };
    puller->setBatchSize(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        actions.clear();
        for (std::size_t n = 0; n < c.logged; ++n) actions.emplace_back("add", pulledSyncID(static_cast<int>(n)));
        announced = c.announced;
        extra = c.extra;
        // Cleared for each case, because the size is compared with this case's batch requests
        // alone.
        batches.clear();
        pull();
        const auto& [error, changes] = delegate.finishes.back();
        ASSERT_TRUE(error);
        EXPECT_NE(VQDSyncErrors::reasonOf(*error).find(c.reason), std::string::npos) << VQDSyncErrors::reasonOf(*error);
        EXPECT_FALSE(changes.hasChanges());
        EXPECT_EQ(batches.size(), c.batchRequests);
        EXPECT_FALSE(puller->clientRevisionToken());
    }
}

} // namespace
