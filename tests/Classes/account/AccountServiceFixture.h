#pragma once

#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/HTTPCookieStorage.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kAlicePassword = "listen-closely";

// Records what an own-account controller tells its delegate.
class RecordingAccountDelegate : public VQVarnelloAccountControllerDelegate {
public:
    struct Call {
        std::string what;
        bool success = false;
        std::optional<platform::Error> error;
    };
    void accountControllerIsLoggedInChanged(VQAccountController&) override { calls.push_back({"loggedIn", false, std::nullopt}); }
    void accountControllerIsAuthorizedChanged(VQAccountController&) override {
        calls.push_back({"authorized", false, std::nullopt});
    }
    void accountControllerAccountDidChange(VQAccountController&) override { calls.push_back({"account", false, std::nullopt}); }
    void varnelloAccountControllerLoginDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override {
        calls.push_back({"login", s, e});
    }
    void varnelloAccountControllerRefreshDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override {
        calls.push_back({"refresh", s, e});
    }
    void varnelloAccountControllerUpdateDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override {
        calls.push_back({"update", s, e});
    }
    void varnelloAccountControllerResetPasswordDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override {
        calls.push_back({"reset", s, e});
    }
    void varnelloAccountControllerChangePasswordDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override {
        calls.push_back({"password", s, e});
    }
    void varnelloAccountControllerChangeEmailDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override {
        calls.push_back({"email", s, e});
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.what);
        return out;
    }
    const Call* last(const std::string& what) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == what) return &*it;
        return nullptr;
    }
    std::vector<Call> calls;
};

// The account services on the test clock against the local service on 127.0.0.1.
class AccountServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<service::VarnelloService>();
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        port_ = *port;
        relaunch();
    }
    void TearDown() override {
        controller_.reset();
        env_.drain();
    }

    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v2/?"; }

    // A new process: every shared object made again from what is stored, as the launch does.
    void relaunch() {
        controller_.reset();
        platform::ResetRegistry::resetAll();
        platform::HTTPCookieStorage::sharedHTTPCookieStorage().setPersistentFile(env_.dataRoot() / "cookies.txt");
        VQAccountsManager::sharedManager()->setBaseURL(baseURL());
        delegate_ = std::make_shared<RecordingAccountDelegate>();
        controller_ = std::make_shared<VQVarnelloAccountController>();
        controller_->setDelegate(std::static_pointer_cast<VQVarnelloAccountControllerDelegate>(delegate_));
    }

    // Runs until the delegate has heard `count` calls named `what`.
    bool waitFor(const std::string& what, std::size_t count = 1, double realTimeout = 10) {
        return testsupport::runUntilAdvancing(
            env_,
            [&] {
                std::size_t n = 0;
                for (const auto& c : delegate_->calls) n += c.what == what;
                return n >= count;
            },
            0.1, realTimeout);
    }

    bool signIn(const std::string& email = "alice@example.com", const std::string& password = kAlicePassword) {
        if (!controller_->loginWithUsername(email, password)) return false;
        return waitFor("login");
    }

    platform::TestEnvironment env_;
    std::unique_ptr<service::VarnelloService> service_;
    std::uint16_t port_ = 0;
    std::shared_ptr<RecordingAccountDelegate> delegate_;
    std::shared_ptr<VQVarnelloAccountController> controller_;
};
