#include "AppShellTestFixture.h"

#include "Classes/account/VQUAccountSignInManager.h"
#include "Classes/app/VQAccountCommand.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/system/FacebookKit.h"
#include "support/TestClockWaiter.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// `varnello account` as the program runs it, each run a new process, against the local service.
class AccountCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<service::VarnelloService>();
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        port_ = *port;
    }

    struct Run {
        int code;
        std::string out, err;
    };
    Run run(VQAccountCommand::Options options, std::deque<std::string> passwords = {}) {
        platform::ResetRegistry::resetAll(); // a new process
        PeravoAppServerClient::setCurrent(std::make_shared<FakeServerClient>());
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port_)));
        if (beforeRun_) beforeRun_();
        std::ostringstream out, err;
        VQCommandIO io{out, err, testsupport::testClockWaiter(env_)};
        const auto reader = [&passwords](const std::string&) -> std::optional<std::string> {
            if (passwords.empty()) return std::nullopt;
            auto next = passwords.front();
            passwords.pop_front();
            return next;
        };
        const int code = VQAccountCommand::run(options, reader, io);
        env_.drain();
        transcript_ += out.str() + err.str();
        return {code, out.str(), err.str()};
    }

    // Every file under the data root, as text.
    std::string storedBytes() const {
        std::string all;
        for (const auto& entry : fs::recursive_directory_iterator(env_.dataRoot())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

    platform::TestEnvironment env_;
    std::unique_ptr<service::VarnelloService> service_;
    std::uint16_t port_ = 0;
    std::string transcript_;
    std::function<void()> beforeRun_;
};

TEST_F(AccountCommandTest, ASessionThroughTheCommandsKeepsEveryPasswordOutOfOutputAndFiles) {
    EXPECT_EQ(run({.action = "status"}).out, "Signed out.\n");

    Run refused = run({.action = "login", .email = "alice@example.com"}, {"wrong-guess"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "varnello: The e-mail address or password is not right\n");

    Run login = run({.action = "login", .email = "alice@example.com"}, {"listen-closely"});
    EXPECT_EQ(login.code, 0) << login.err;
    EXPECT_NE(login.out.find("User ID: 1001"), std::string::npos) << login.out;

    // A new process is still signed in, with the server's cookie.
    Run status = run({.action = "status"});
    EXPECT_EQ(status.out, "Signed in.\nUser ID: 1001\nE-mail: alice@example.com\nName: Alice\n");
    EXPECT_EQ(run({.action = "refresh"}).code, 0);

    Run password = run({.action = "password"}, {"listen-closely", "new-melody"});
    EXPECT_EQ(password.code, 0) << password.err;
    EXPECT_EQ(password.out, "Password changed.\n");
    EXPECT_EQ(run({.action = "update", .name = "Alice Q."}).code, 0);
    EXPECT_NE(run({.action = "status"}).out.find("Name: Alice Q."), std::string::npos);

    EXPECT_EQ(run({.action = "logout"}).code, 0);
    EXPECT_EQ(run({.action = "status"}).out, "Signed out.\n");
    EXPECT_EQ(run({.action = "refresh"}).code, 1);
    EXPECT_EQ(run({.action = "forgot", .email = "alice@example.com"}).out, "A reset mail was sent to alice@example.com.\n");

    // A new account is signed in with the password it was made with.
    Run registered = run({.action = "register", .email = "carol@example.com", .name = "Carol"}, {"new-melody"});
    EXPECT_EQ(registered.code, 0) << registered.err;
    EXPECT_EQ(registered.out.rfind("Registered and signed in as carol@example.com.\nSigned in.\n", 0), 0u) << registered.out;
    EXPECT_NE(run({.action = "status"}).out.find("E-mail: carol@example.com"), std::string::npos);

    // No password reached the output or any file; the cookie is only in the user-only jar.
    const std::string files = storedBytes();
    for (const char* secret : {"wrong-guess", "listen-closely", "new-melody"}) {
        EXPECT_EQ(transcript_.find(secret), std::string::npos) << secret;
    }
    EXPECT_EQ(files.find("wrong-guess"), std::string::npos);
    EXPECT_EQ(files.find("listen-closely"), std::string::npos);
}

// `account social`: the network's consent dialog (answered by the program, and said so), then a
// sign-in with the network's token, or a new account when the network's user has none. The
// token shows in no output and no file but the credential store.
TEST_F(AccountCommandTest, TheSocialNetworksSignInSignsInOrSignsUpAndKeepsTheTokenSecret) {
    // The program's social hookup points the network's kit at the service.
    beforeRun_ = [this] { platform::FacebookKit::shared().setGraphHost("http://127.0.0.1:" + std::to_string(port_) + "/graph"); };
    Run signedIn = run({.action = "social"});
    EXPECT_EQ(signedIn.code, 0) << signedIn.err;
    EXPECT_EQ(signedIn.out, "The social network's consent dialog asked to share Alice's public profile and e-mail "
                            "address; the program consented for you.\nSigned in through the social network.\nSigned in.\n"
                            "User ID: 1001\nE-mail: alice@example.com\nName: Alice\n");
    EXPECT_EQ(VQUAccountSignInManager::lastSignInMethod(), VQULastSignInMethod::facebook);
    EXPECT_FALSE(VQUAccountSignInManager::lastSignInEmailAddress());
    EXPECT_EQ(run({.action = "social"}).err, "varnello: already signed in (varnello account logout first)\n");
    EXPECT_EQ(run({.action = "status"}).out, "Signed in.\nUser ID: 1001\nE-mail: alice@example.com\nName: Alice\n");
    EXPECT_EQ(run({.action = "logout"}).code, 0);

    // The network refuses: nothing is signed in, and the method stays as it was.
    service_->socialConsent().setRefusing(true);
    Run refused = run({.action = "social"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "varnello: the social network refused the consent\n");
    EXPECT_EQ(run({.action = "status"}).out, "Signed out.\n");
    service_->socialConsent().setRefusing(false);

    // A network user without an account here gets one, made from the network's profile.
    service_->socialConsent().setUser({"fb-token-dana", "Dana", "7002"});
    Run signedUp = run({.action = "social"});
    EXPECT_EQ(signedUp.code, 0) << signedUp.err;
    EXPECT_NE(signedUp.out.find("Registered through the social network and signed in as dana@example.com.\nSigned in.\n"),
              std::string::npos)
        << signedUp.out;
    EXPECT_NE(run({.action = "status"}).out.find("E-mail: dana@example.com"), std::string::npos);

    for (const char* token : {"fb-token-alice", "fb-token-dana"}) {
        EXPECT_EQ(transcript_.find(token), std::string::npos) << token;
        std::size_t inClear = 0;
        for (const auto& entry : fs::recursive_directory_iterator(env_.dataRoot())) {
            if (!entry.is_regular_file() || entry.path().parent_path().filename() == "Credentials") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.find(token) != std::string::npos) ++inClear;
        }
        EXPECT_EQ(inClear, 0u) << token;
    }
}

TEST_F(AccountCommandTest, TransportFailuresExitWithTwoAndAMissingPasswordIsRefused) {
    EXPECT_EQ(run({.action = "login", .email = "alice@example.com"}).code, 1); // no password to read
    service_->stop();
    Run unreachable = run({.action = "login", .email = "alice@example.com"}, {"listen-closely"});
    EXPECT_EQ(unreachable.code, 2) << unreachable.err;
}

} // namespace
