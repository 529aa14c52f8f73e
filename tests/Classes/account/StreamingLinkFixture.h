#pragma once

#include "tests/Classes/account/AccountServiceFixture.h"
#include "tests/Classes/account/AuthorisationRedirect.h"

#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQServerHosts.h"

// Signed in to the own account, against the local service's streaming interface; link() links
// the streaming account through the authorisation page.
class StreamingLinkTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        ASSERT_TRUE(signIn());
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port_)));
    }
    // The hooks a test set hold its locals: they go before what is left runs.
    void TearDown() override {
        VQAccountHooks::resetForTesting();
        AccountServiceTest::TearDown();
    }
    std::shared_ptr<VQSpotifyAccountManager> account() { return VQSession::sharedInstance()->spotifyAccountManager(); }
    // The opener outlives the call: what it opens is kept in the fixture.
    bool link() {
        account()->setURLOpener([this](const std::string& url) {
            opened_ = url;
            return true;
        });
        bool done = false;
        account()->attemptLoginWithCompletionHandler([&](bool, const auto&) { done = true; });
        if (!account()->handleOpenURL(redirectOf(port_, opened_))) return false;
        return testsupport::runUntilAdvancing(
                   env_, [&] { return done; }, 0.1) &&
               account()->isLoggedIn();
    }
    // Runs until the condition holds, with the clock moving so the client's answers come in.
    bool runUntil(const std::function<bool()>& condition) { return testsupport::runUntilAdvancing(env_, condition, 0.1); }

    std::string opened_;
};
