#include "AccountServiceFixture.h"

#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQVarnelloAccountCreator.h"
#include "support/LoopbackServer.h"

namespace {

class RecordingCreatorDelegate : public VQVarnelloAccountCreatorDelegate {
public:
    void accountCreatorDidCreate(VQVarnelloAccountCreator&, const VQProposedAccount& account) override {
        created.push_back(account);
    }
    void accountCreatorFailedWithError(VQVarnelloAccountCreator&, const std::optional<platform::Error>& error) override {
        failures.push_back(error);
    }
    std::vector<VQProposedAccount> created;
    std::vector<std::optional<platform::Error>> failures;
};

class AccountCreatorTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        creator_ = std::make_shared<VQVarnelloAccountCreator>();
        creator_->setDelegate(std::static_pointer_cast<VQVarnelloAccountCreatorDelegate>(recorder_));
    }
    bool settled(std::size_t outcomes = 1) {
        return testsupport::runUntilAdvancing(
            env_, [&] { return recorder_->created.size() + recorder_->failures.size() >= outcomes; }, 0.1);
    }
    static VQProposedAccount dave() {
        VQProposedAccount account;
        account.emailAddress = "dave@example.com";
        account.password = "drum-solo";
        account.name = "Dave";
        return account;
    }

    std::shared_ptr<RecordingCreatorDelegate> recorder_ = std::make_shared<RecordingCreatorDelegate>();
    std::shared_ptr<VQVarnelloAccountCreator> creator_;
};

TEST_F(AccountCreatorTest, ARegisteredAccountCanSignInAndAsecondOneIsADuplicate) {
    ASSERT_TRUE(creator_->createAccount(dave()));
    ASSERT_TRUE(settled());
    ASSERT_EQ(recorder_->created.size(), 1u);
    EXPECT_FALSE(controller_->isLoggedIn()); // registering does not sign in
    ASSERT_TRUE(signIn("dave@example.com", "drum-solo"));
    EXPECT_TRUE(delegate_->last("login")->success);

    ASSERT_TRUE(creator_->createAccount(dave()));
    ASSERT_TRUE(settled(2));
    ASSERT_EQ(recorder_->failures.size(), 1u);
    EXPECT_EQ(recorder_->failures[0]->code, VQVarnelloAccountCreatorError::AccountExists);
}

TEST_F(AccountCreatorTest, WhatARegistrationSends) {
    testsupport::LoopbackServer server;
    server.respond("/v2/", 200, R"(<r><register_vq_user logged_in="0" error="no_account"/></r>)", "text/xml");
    VQAccountsManager::sharedManager()->setBaseURL(server.url("/v2/?"));
    bool gdpr = false;
    VQAccountHooks::current().isGDPREnabled = [&] { return gdpr; };

    // With a social token: no address, password or name, even when the account has them.
    ASSERT_TRUE(creator_->createAccount(dave(), std::string("social-token")));
    ASSERT_TRUE(settled());
    const std::string withToken = server.requests().back().body;
    EXPECT_NE(withToken.find("key=\"social-token\""), std::string::npos) << withToken;
    for (const char* absent : {" v=", " x=", " name=", "gdpr_consent_status"})
        EXPECT_EQ(withToken.find(absent), std::string::npos) << absent << " in " << withToken;
    // A refusal that names no error the creator knows is still a failure, never success.
    ASSERT_EQ(recorder_->failures.size(), 1u);
    EXPECT_EQ(recorder_->failures[0]->code, VQVarnelloAccountCreatorError::Generic);

    gdpr = true;
    ASSERT_TRUE(creator_->createAccount(dave()));
    ASSERT_TRUE(settled(2));
    const std::string withConsent = server.requests().back().body;
    EXPECT_NE(withConsent.find("gdpr_consent_status=\"1\""), std::string::npos) << withConsent;
    EXPECT_NE(withConsent.find("email_consent_status=\"0\""), std::string::npos) << withConsent;
}

TEST_F(AccountCreatorTest, ANewRequestCancelsTheRegistrationUnderWayWhichReportsCode6) {
    testsupport::LoopbackServer server;
    server.hold("/v2/");
    VQAccountsManager::sharedManager()->setBaseURL(server.url("/v2/?"));
    ASSERT_TRUE(creator_->createAccount(dave()));
    ASSERT_TRUE(creator_->listAccounts());
    ASSERT_EQ(recorder_->failures.size(), 1u);
    EXPECT_EQ(recorder_->failures[0]->code, VQVarnelloAccountCreatorError::Generic);
    server.release();
}

} // namespace
