#include "../recognition/FreshSearchHistory.h"
#include "AppShellTestFixture.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/app/VQAccountCommand.h"
#include "Classes/app/VQRecognizeCommand.h"
#include "Classes/app/VQSyncCommand.h"
#include "Classes/net/VQServerHosts.h"
#include "support/AudioFixtures.h"
#include "support/PlayerFakes.h"
#include "support/TestClockWaiter.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Sign-in, recognition and sync as the program runs them, each command a new process, against
// the local service, whose ledgers are kept in a folder the test reads.
class SyncCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sample_ = env_.dataRoot() / "tone.wav";
        testsupport::writeToneWav(sample_, 440, 8000, 1.0);
        startService({});
    }
    void startService(std::vector<service::SyncOptions::Failure> failures) {
        service_.reset();
        service::ServiceConfig config;
        config.recognition.answer = "one-track";
        config.sync.dataDirectory = ledgers_;
        config.sync.failures = std::move(failures);
        service_ = std::make_unique<service::VarnelloService>(config);
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        port_ = *port;
    }

    struct Run {
        int code;
        std::string out, err;
    };
    template <typename Command>
    Run runCommand(Command command) {
        platform::ResetRegistry::resetAll(); // a new process
        PeravoAppServerClient::setCurrent(std::make_shared<FakeServerClient>());
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port_)));
        testsupport::setNetworkReachable(env_, true);
        std::ostringstream out, err;
        VQCommandIO io{out, err, testsupport::testClockWaiter(env_)};
        const int code = command(io);
        env_.drain();
        return {code, out.str(), err.str()};
    }
    Run login() {
        return runCommand([](VQCommandIO& io) {
            return VQAccountCommand::run(
                {.action = "login", .email = "alice@example.com"},
                [](const std::string&) { return std::optional<std::string>("listen-closely"); }, io);
        });
    }
    Run recognize() {
        return runCommand([this](VQCommandIO& io) { return VQRecognizeCommand::run({.file = sample_}, io); });
    }
    Run sync() {
        return runCommand([](VQCommandIO& io) { return VQSyncCommand::run(io); });
    }

    std::string onlySyncID() {
        auto all = VQDSearchHistoryRecords::allQueries();
        EXPECT_TRUE(all && all->size() == 1);
        return all && all->size() == 1 ? all->front()->syncID().value_or("") : "";
    }
    // The names of the ledger files: "shared-..." is the set of signed-out clients.
    std::vector<std::string> ledgerFiles() const {
        std::vector<std::string> names;
        if (fs::exists(ledgers_))
            for (const auto& entry : fs::directory_iterator(ledgers_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Every ledger the service keeps, as text.
    std::string ledgers() const {
        std::string all;
        if (!fs::exists(ledgers_)) return all;
        for (const auto& entry : fs::directory_iterator(ledgers_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

    platform::TestEnvironment env_;
    FreshSearchHistory store_;
    fs::path sample_;
    fs::path ledgers_ = env_.dataRoot() / "ledgers";
    std::unique_ptr<service::VarnelloService> service_;
    std::uint16_t port_ = 0;
};

TEST_F(SyncCommandsTest, ASignedInUsersRecognitionReachesTheServerBeforeTheProgramEnds) {
    Run signedIn = login();
    ASSERT_EQ(signedIn.code, 0) << signedIn.err;
    Run recognized = recognize();
    ASSERT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
    EXPECT_EQ(recognized.err.find("not synced"), std::string::npos) << recognized.err;
    const std::string id = onlySyncID();
    ASSERT_FALSE(id.empty());
    EXPECT_NE(ledgers().find("id=\"" + id + "\""), std::string::npos) << ledgers();
}

TEST_F(SyncCommandsTest, ASearchMadeBeforeSignInIsTheAccountsAfterItAndSyncSendsIt) {
    Run recognized = recognize();
    ASSERT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
    const std::string id = onlySyncID();
    EXPECT_EQ(ledgers().find(id), std::string::npos);
    Run signedIn = login();
    ASSERT_EQ(signedIn.code, 0) << signedIn.err;
    EXPECT_EQ(signedIn.err, "");
    Run synced = sync();
    EXPECT_EQ(synced.code, 0) << synced.err;
    EXPECT_NE(ledgers().find("id=\"" + id + "\""), std::string::npos) << ledgers();
}

// `sync` runs without launching the application: it still sends the account's cookie, so what
// it pushes lands in the user's own ledgers, and it says what it pulled and pushed.
TEST_F(SyncCommandsTest, SyncIsTheSignedInUsersAndSaysWhatItMoved) {
    Run recognized = recognize();
    ASSERT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
    Run signedIn = login();
    ASSERT_EQ(signedIn.code, 0) << signedIn.err;
    Run synced = sync();
    EXPECT_EQ(synced.code, 0) << synced.err;
    EXPECT_EQ(synced.out, "bookmarks: 0 pulled, 0 pushed\nsearches: 0 pulled, 1 pushed\n");
    for (const auto& name : ledgerFiles()) EXPECT_EQ(name.rfind("shared", 0), std::string::npos) << name;
    EXPECT_NE(ledgers().find("id=\"" + onlySyncID() + "\""), std::string::npos) << ledgers();
}

// A server that asks for a reset gets everything pushed again in the same run: the search is not
// dropped from the queue, and the command is not told "synced" while it has not reached the server.
TEST_F(SyncCommandsTest, AResetAskedForByTheServerPushesTheSearchAgain) {
    startService({{"setUserData", "reset_db", 1}});
    Run recognized = recognize();
    ASSERT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
    Run signedIn = login();
    ASSERT_EQ(signedIn.code, 0) << signedIn.err;
    Run synced = sync();
    EXPECT_EQ(synced.code, 0) << synced.err;
    EXPECT_EQ(synced.out, "bookmarks: 0 pulled, 0 pushed\nsearches: 0 pulled, 1 pushed\n");
    EXPECT_NE(ledgers().find("id=\"" + onlySyncID() + "\""), std::string::npos) << ledgers();
}

} // namespace
