/*
 * Moves the shared sync center's user controller between the default user and signed-in accounts,
 * and checks what survives locally, which states are announced, and how pauses and background work
 * are counted. The fixture's fake account decides who is signed in when a center starts, so a test
 * sets its id before first asking for the center. Transitions with work to do finish only as the
 * test environment's run loop turns, while refusals and requests for the current user are answered
 * at once. In the recorded state lists 1 is the default user, 2 the way in, 3 a real user and 4
 * the way out. Center and restart agent are shared objects, so pause and task counts are compared
 * with a baseline.
 */
#include "Classes/sync/VQDSyncVarnelloUserController.h"
#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/net/VQDRestartAgent.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "Classes/sync/VQDSyncStoreListener.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/BackgroundTasks.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>

namespace {

// An empty id stands for nobody signed in, and the controller then starts as the default user. The
// id is read at call time, so a test can change it through the fixture's pointer.
struct FakeAccount : VQDSyncAccountSource {
    std::optional<std::string> id;
    std::optional<std::string> ownAccountUserID() const override { return id; }
};

// Computes the expected identity with OpenSSL directly, so the check does not lean on the
// controller's own hashing. The result is the first six of MD5's sixteen bytes in upper-case hex,
// twelve characters in all.
std::string independentIdentity(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    char hex[3];
    std::string out;
    for (unsigned i = 0; i < 6; ++i) {
        // Two digits with zero padding keep the length fixed: a byte of 10 gives "0A", not "A".
        // The third char of the buffer holds the terminator.
        std::snprintf(hex, sizeof hex, "%02X", digest[i]);
        out += hex;
    }
    return out;
}

class VQDSyncVarnelloUserControllerTest : public ::testing::Test {
protected:
    // The makers have to be in place before a test first asks for the shared center. The account
    // maker hands out the fixture's own object rather than a copy, which is why later writes to
    // account->id reach the controller.
    void SetUp() override {
        VQDSyncVarnelloUserController::setAccountSourceMaker([this] { return account; });
        VQDSyncCenter::setListenerMaker(&VQDSyncStoreListener::listenerForDocumentType);
        VQDSyncCenter::setUserControllerMaker([] { return std::make_shared<VQDSyncVarnelloUserController>(); });
    }
    // The center goes first, while the makers it was built with are still installed. The account
    // maker captures this fixture, so it must be cleared before the fixture is destroyed.
    void TearDown() override {
        VQDSyncCenter::resetForTesting();
        VQDSyncCenter::setUserControllerMaker(nullptr);
        VQDSyncCenter::setListenerMaker(nullptr);
        VQDSyncVarnelloUserController::setAccountSourceMaker(nullptr);
        VQDBook::standardStack()->setDownModel();
    }
    // The cast holds because SetUp installs a maker for exactly this class. The controller is
    // looked up on each call, since a reference kept across resetForTesting() could belong to the
    // previous center.
    VQDSyncVarnelloUserController& controller() {
        return static_cast<VQDSyncVarnelloUserController&>(*VQDSyncCenter::sharedVQDSyncCenter()->userController());
    }
    // For transitions expected to succeed: it turns the run loop until the callback has come and
    // fails the test on an error. Refused or failing requests call the controller directly to look
    // at the error.
    void transition(const std::optional<std::string>& id) {
        bool done = false;
        controller().transitionToUserWithID(id, [&](auto error) {
            EXPECT_FALSE(error);
            done = true;
        });
        ASSERT_TRUE(env.runUntil([&] { return done; }));
    }

    platform::TestEnvironment env;
    // Declared after env, so it is destroyed before it.
    std::shared_ptr<FakeAccount> account = std::make_shared<FakeAccount>();
};

} // namespace

// Follows two bookmarks of user-a, one sent and one not, through a switch to user-b, then signs
// out altogether.
TEST_F(VQDSyncVarnelloUserControllerTest, SignOutKeepsOnlyWhatNeverReachedTheServer) {
    account->id = "user-a";
    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    ASSERT_EQ(controller().state(), VQDSyncVarnelloUserController::RealUser);
    EXPECT_EQ(controller().exposableUserIdentity(), independentIdentity("user-a"));
    for (const char* id : {"T1", "T2"}) {
        bool queued = false;
        // The return value comes at once, but the bookmark is queued only when the callback runs,
        // hence the wait before the next one is added.
        ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(
            PeravoTrack::initWithAttributes({{"track_id", platform::Value(id)}, {"track_name", platform::Value("Song")}},
                                            std::nullopt, nullptr),
            [&](auto) { queued = true; }));
        ASSERT_TRUE(env.runUntil([&] { return queued; }));
    }
    // T1 reached the server.
    auto listener = VQDSyncStoreListener::listenerForDocumentType(2);
    // The sync ID names both the record to mark as sent and its blob file, so it is read out of
    // the store before the switch removes the record.
    std::string synced;
    {
        auto stack = VQDBook::standardStack();
        ASSERT_TRUE(stack->setUpModel());
        auto bookmarks = fetchObjectsForEntityName(*stack->modelMOC(), VQDBookContent::kEntityName, {"itemID == %@", {"T1"}});
        synced = *std::dynamic_pointer_cast<VQDBookContent>(bookmarks->front())->syncID();
    }
    // This is the only difference between the two bookmarks: T1 now counts as delivered and T2
    // does not, which decides which one outlives the account.
    listener->markItemsSent({synced});
    // The URL is kept by value, so the file can still be looked for once its record is gone.
    // Seeing it exist now gives the later absence check its meaning.
    const auto syncedFile = *blobFileURL(*VQDBook::standardStack()->modelPSC(), synced);
    ASSERT_TRUE(std::filesystem::exists(syncedFile));

    // Both channels' queues hold what the account left behind: a pull token and a queued removal.
    for (auto* channel : {&center->bookController(), &center->searchHistoryController()}) {
        channel->blobSyncer()->puller()->setClientRevisionToken("token-of-a");
        bool queued = false;
        channel->blobSyncer()->addDeletionActionsWithSyncIDs({"gone"}, [&](auto) { queued = true; });
        ASSERT_TRUE(env.runUntil([&] { return queued; }));
        // Counts are invalidated before they are read, here and after the switch, so that the
        // comparison does not rest on an earlier number. The 1 shows there is a removal to lose.
        channel->blobSyncer()->pusher()->invalidateActionCounts();
        ASSERT_EQ(channel->blobSyncer()->pusher()->deleteActionCount(), 1u);
    }

    // The restart agent's count as each state is entered: the data work is counted until it ends.
    auto agent = VQDRestartAgent::sharedVQDRestartAgent();
    // Other work may already be counted in the shared agent, so the checks use differences from
    // these two values.
    const int tasks = agent->backgroundTaskCount();
    const auto systemTasks = platform::BackgroundTasks::activeCount();
    std::vector<unsigned long> states;
    std::vector<int> counted;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kVQDSyncVarnelloUserControllerStateChangedNotification, nullptr, [&](const platform::Notification& note) {
            states.push_back(
                static_cast<unsigned long>(note.userInfo.at(kVQDSyncVarnelloUserControllerToStateKey).integerValue()));
            // Sampled inside the notification, so each entry belongs to the state at the same
            // index in states.
            counted.push_back(agent->backgroundTaskCount() - tasks);
        });
    const int pauses = center->pauseCount();
    transition("user-b"); // an account switch: out of A, into B
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    // A switch between accounts passes through the default user instead of going straight from one
    // real user to the next: RealToDefault, DefaultUser, DefaultToReal, RealUser.
    EXPECT_EQ(states, (std::vector<unsigned long>{4, 1, 2, 3}));
    // The extra task is not yet counted on entering state 4, but is there from state 1 onwards and
    // still there on entering state 3, which is why its release is checked only after the drain
    // below.
    EXPECT_EQ(counted, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(controller().state(), VQDSyncVarnelloUserController::RealUser);
    EXPECT_EQ(controller().userID(), "user-b");
    // Going from one real user to another must leave no pause behind, although the default user in
    // between has one of its own.
    EXPECT_EQ(center->pauseCount(), pauses);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(agent->backgroundTaskCount(), tasks);
    EXPECT_EQ(platform::BackgroundTasks::activeCount(), systemTasks);

    EXPECT_TRUE(VQDBookSyncRepresentative().bookmarkExistsForItemWithItemID("T2"));
    EXPECT_FALSE(VQDBookSyncRepresentative().bookmarkExistsForItemWithItemID("T1"));
    EXPECT_FALSE(std::filesystem::exists(syncedFile));
    // The kept bookmark is queued for the new account; nothing else of A's queues is left.
    auto pusher = center->bookController().blobSyncer()->pusher();
    pusher->invalidateActionCounts();
    // The single addition is T2. A count of 2 would mean T1 had been queued again, 0 that the kept
    // bookmark would not reach user-b.
    EXPECT_EQ(pusher->addActionCount(), 1u);
    // Both channels are checked because each was given a token and a removal above: the removal
    // count must go from 1 to 0 and the token from "token-of-a" to none.
    for (auto* channel : {&center->bookController(), &center->searchHistoryController()}) {
        channel->blobSyncer()->pusher()->invalidateActionCounts();
        EXPECT_EQ(channel->blobSyncer()->pusher()->deleteActionCount(), 0u);
        EXPECT_EQ(channel->blobSyncer()->puller()->clientRevisionToken(), std::nullopt);
    }

    auto stats = controller().statsDictionary();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->at("failedSyncCount").stringValue(), "0");
    char distantPast[64];
    // The statistic is text, so the expected date is formatted the same way, with six decimals.
    // The distant past stands for an account that has had no successful sync yet.
    std::snprintf(distantPast, sizeof distantPast, "%f", platform::Date::distantPast().timeIntervalSince1970());
    EXPECT_EQ(stats->at("lastSuccessfulSyncDate").stringValue(), distantPast);

    // With nobody signed in there is no statistics dictionary at all, rather than one filled with
    // zeros.
    transition(std::nullopt);
    EXPECT_EQ(controller().state(), VQDSyncVarnelloUserController::DefaultUser);
    EXPECT_FALSE(controller().statsDictionary());
    EXPECT_EQ(controller().exposableUserIdentity(), "");
}

TEST_F(VQDSyncVarnelloUserControllerTest, ARequestDuringATransitionIsRefused) {
    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    ASSERT_EQ(controller().state(), VQDSyncVarnelloUserController::DefaultUser);
    // Taken as the default user, so it includes the pause that state holds; the last check expects
    // one less.
    const int pauses = center->pauseCount();
    transition(std::nullopt); // already the default user: nothing happens
    EXPECT_EQ(center->pauseCount(), pauses);

    bool first = false;
    // Deliberately not waited for: the run loop has not turned when the second request arrives, so
    // the first is still under way.
    controller().transitionToUserWithID("user-a", [&](auto) { first = true; });
    std::optional<platform::Error> refused;
    // The refusal has to come before this call returns, as the next line checks it without turning
    // the run loop.
    controller().transitionToUserWithID("user-b", [&](auto error) { refused = error; });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, VQDSyncVarnelloUserController::kTransitionInProgressError);
    EXPECT_EQ(refused->localizedDescription(), "The operation could not be completed because a user transition is in progress");
    EXPECT_EQ(controller().state(), VQDSyncVarnelloUserController::DefaultToReal);
    ASSERT_TRUE(env.runUntil([&] { return first; }));
    // The refused request must not disturb the running one, which still ends at the user it was
    // given.
    EXPECT_EQ(controller().userID(), "user-a");
    EXPECT_EQ(center->pauseCount(), pauses - 1); // the default user's pause is gone
}

TEST_F(VQDSyncVarnelloUserControllerTest, TheSameUserIsAnsweredAtOnceWithNothingPaused) {
    for (const auto& user : {std::optional<std::string>(), std::optional<std::string>("user-a")}) {
        SCOPED_TRACE(user.value_or("default user"));
        // Without the reset the second pass would carry on with the default user's controller.
        // Afterwards the new id is set first and only then is the center asked for again.
        VQDSyncCenter::resetForTesting();
        account->id = user;
        auto center = VQDSyncCenter::sharedVQDSyncCenter();
        const auto state = controller().state();
        const int pauses = center->pauseCount();
        const int tasks = VQDRestartAgent::sharedVQDRestartAgent()->backgroundTaskCount();
        int changes = 0;
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            kVQDSyncVarnelloUserControllerStateChangedNotification, nullptr, [&](const auto&) { ++changes; });
        bool answered = false;
        controller().transitionToUserWithID(user, [&](auto error) {
            EXPECT_FALSE(error);
            answered = true;
        });
        // No run loop turn lies between the request and this check, so an answer that was merely
        // scheduled would fail here.
        EXPECT_TRUE(answered) << "before the run loop turned";
        EXPECT_EQ(center->pauseCount(), pauses);
        EXPECT_EQ(VQDRestartAgent::sharedVQDRestartAgent()->backgroundTaskCount(), tasks);
        // Work put off until later would show only now, so the observer stays on through the drain
        // and the pause count is compared a second time.
        ASSERT_TRUE(env.drain());
        platform::NotificationCenter::defaultCenter().removeObserver(token);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(controller().state(), state);
        EXPECT_EQ(center->pauseCount(), pauses);
    }
}

// A failed save must reach the caller as an error without stranding the controller halfway: the
// states passed and the final user are those of a successful transition.
TEST_F(VQDSyncVarnelloUserControllerTest, AFailedSaveIsToldYetTheTransitionRunsToItsEnd) {
    // Leaving for the default user and switching to another account.
    for (const auto& target : {std::optional<std::string>(), std::optional<std::string>("user-b")}) {
        SCOPED_TRACE(target.value_or("default user"));
        VQDSyncCenter::resetForTesting();
        account->id = "user-a";
        auto center = VQDSyncCenter::sharedVQDSyncCenter();
        const std::string item = target ? "T2" : "T1"; // a bookmark of its own for each case
        bool queued = false;
        ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(
            PeravoTrack::initWithAttributes({{"track_id", platform::Value(item)}, {"track_name", platform::Value("Song")}},
                                            std::nullopt, nullptr),
            [&](auto) { queued = true; }));
        ASSERT_TRUE(env.runUntil([&] { return queued; }));
        auto stack = VQDBook::standardStack();
        ASSERT_TRUE(stack->setUpModel());
        auto bookmarks = fetchObjectsForEntityName(*stack->modelMOC(), VQDBookContent::kEntityName, {"itemID == %@", {item}});
        ASSERT_TRUE(bookmarks && !bookmarks->empty());
        const auto synced = *std::dynamic_pointer_cast<VQDBookContent>(bookmarks->front())->syncID();
        // Only a bookmark that has been sent is removed on leaving the account, so without this
        // step there would be no removal for the failing commit to hit.
        VQDSyncStoreListener::listenerForDocumentType(2)->markItemsSent({synced});
        const auto file = *blobFileURL(*stack->modelPSC(), synced);
        ASSERT_TRUE(std::filesystem::exists(file));

        // The disk fills as the account's bookmarks are being removed.
        stack->modelPSC()->persistentStores().front()->failNextCommitsForTesting(1);
        // The failure is armed after the bookmark has been stored and marked, so that the setup
        // does not use it up.
        const int pauses = center->pauseCount();
        std::vector<unsigned long> states;
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            kVQDSyncVarnelloUserControllerStateChangedNotification, nullptr, [&](const platform::Notification& note) {
                states.push_back(
                    static_cast<unsigned long>(note.userInfo.at(kVQDSyncVarnelloUserControllerToStateKey).integerValue()));
            });
        // The outer optional tells whether an answer has come, the inner one whether it carries an
        // error. With a single optional, a success would look the same as no answer yet.
        std::optional<std::optional<platform::Error>> answer;
        controller().transitionToUserWithID(target, [&](auto error) { answer = error; });
        ASSERT_TRUE(env.runUntil([&] { return answer.has_value(); }));
        platform::NotificationCenter::defaultCenter().removeObserver(token);
        ASSERT_TRUE(*answer);
        EXPECT_EQ((*answer)->code, platform::NSFileWriteOutOfSpaceError);
        const std::vector<unsigned long> expected =
            target ? std::vector<unsigned long>{4, 1, 2, 3} : std::vector<unsigned long>{4, 1};
        EXPECT_EQ(states, expected);
        EXPECT_EQ(controller().userID(), target.value_or(VQDSyncUserController::kDefaultUserID));
        // Ending as the default user adds that state's pause, so a baseline of 0 becomes 1; ending
        // as user-b brings the count back to where it was.
        EXPECT_EQ(center->pauseCount(), target ? pauses : pauses + 1);
        // The record was not removed from the file, so neither was the blob it names.
        EXPECT_TRUE(std::filesystem::exists(file));
        stack->setDownModel();
    }
}

// The state alone does not show that a sign-out has begun, since it still reads RealUser for a
// while. One request is made in that stretch and another on entering RealToDefault.
TEST_F(VQDSyncVarnelloUserControllerTest, ASignOutRefusesOtherRequestsFromItsStartToItsEnd) {
    account->id = "user-a";
    ASSERT_EQ(controller().state(), VQDSyncVarnelloUserController::RealUser);
    std::vector<long> refusals;
    // Records 0 for a request that was accepted, so a wrongly started transition shows up in the
    // list instead of going unnoticed.
    auto ask = [&] {
        controller().transitionToUserWithID("user-b", [&](auto error) { refusals.push_back(error ? error->code : 0); });
    };
    // In state 4, once both semaphores are held.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kVQDSyncVarnelloUserControllerStateChangedNotification, nullptr, [&](const platform::Notification& note) {
            // The sign-out also announces the default user. Without this filter a further request
            // would be made at that point and the list would no longer hold two entries.
            if (note.userInfo.at(kVQDSyncVarnelloUserControllerToStateKey).integerValue() ==
                VQDSyncVarnelloUserController::RealToDefault)
                ask();
        });
    bool done = false;
    controller().transitionToUserWithID(std::nullopt, [&](auto error) {
        EXPECT_FALSE(error);
        done = true;
    });
    // Still in state 3 while the semaphores are taken: a second sign-out must not start.
    ask();
    ASSERT_TRUE(env.runUntil([&] { return done; }));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    // The first entry comes from the direct request made before the run loop turned, the second
    // from the observer.
    EXPECT_EQ(refusals, (std::vector<long>{VQDSyncVarnelloUserController::kTransitionInProgressError,
                                           VQDSyncVarnelloUserController::kTransitionInProgressError}));
    // Had either request been taken up, the controller could have ended as user-b instead.
    EXPECT_EQ(controller().state(), VQDSyncVarnelloUserController::DefaultUser);
}
