#include "AccountServiceFixture.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQUAccountCreationManager.h"
#include "Classes/account/VQUAccountSignInManager.h"
#include "Classes/account/VQVarnelloAccountService.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CredentialStore.h"

namespace {

using Outcome = std::optional<std::optional<platform::Error>>; // none: not called yet

const char* kSyncStateChanged = "test.syncUserStateChanged";

} // namespace

// The sign-in and creation managers against the local service's accounts.
class AccountManagersTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        installHooks();
    }
    void installHooks() {
        VQUAccountSignInManager::Hooks hooks;
        hooks.observeSyncUserState = [](std::function<void()> changed) {
            auto& center = platform::NotificationCenter::defaultCenter();
            return platform::ScopedObserver(
                center, center.addObserver(kSyncStateChanged, nullptr, [changed](const platform::Notification&) { changed(); }));
        };
        hooks.syncUserState = [this] { return syncState_; };
        hooks.isFullSongChooserPresent = [this] { return chooserShown_; };
        VQUAccountSignInManager::setHooks(hooks);
    }
    // Every completion call, in order.
    VQUAccountSignInManager::Completion recorder(std::vector<std::optional<platform::Error>>& calls) {
        return [&calls](const std::optional<platform::Error>& error) { calls.push_back(error); };
    }
    bool settle(const std::vector<std::optional<platform::Error>>& calls, std::size_t count = 1) {
        return testsupport::runUntilAdvancing(
            env_, [&] { return calls.size() >= count; }, 0.1);
    }
    void moveSyncTo(long state) {
        syncState_ = state;
        platform::NotificationCenter::defaultCenter().post(kSyncStateChanged);
        env_.drain();
    }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

    std::optional<long> syncState_ = 1;
    bool chooserShown_ = false;
};

TEST_F(AccountManagersTest, AnEmailSignInRemembersHowAndKeepsTheCredential) {
    EXPECT_EQ(VQUAccountSignInManager::lastSignInMethod(), VQULastSignInMethod::none);
    std::vector<std::optional<platform::Error>> calls;
    VQUAccountSignInManager::sharedInstance()->signInWithEmailAddress("alice@example.com", kAlicePassword, true, recorder(calls));
    ASSERT_TRUE(settle(calls));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0]);
    EXPECT_EQ(VQUAccountSignInManager::lastSignInMethod(), VQULastSignInMethod::email);
    EXPECT_EQ(VQUAccountSignInManager::lastSignInEmailAddress(), "alice@example.com");
    EXPECT_EQ(defaults().objectForKey(VQUAccountSignInManager::kCustomDimension0Key).stringValue(), "Email");
    auto secret =
        platform::CredentialStore::shared().secretForKey(*VQVarnelloAccountService::webCredentialKey("alice@example.com"));
    ASSERT_TRUE(secret);
    ASSERT_TRUE(*secret);
    EXPECT_EQ((*secret)->reveal(), kAlicePassword);
}

TEST_F(AccountManagersTest, AFailedSignInLeavesWhatWasRememberedAlone) {
    defaults().setInteger(1, VQUAccountSignInManager::kLastSignInMethodKey);
    std::vector<std::optional<platform::Error>> calls;
    auto manager = VQUAccountSignInManager::sharedInstance();
    manager->signInWithEmailAddress("alice@example.com", "not-her-password", true, recorder(calls));
    EXPECT_TRUE(manager->isObservingSyncUserState());
    ASSERT_TRUE(settle(calls));
    ASSERT_TRUE(calls[0]);
    EXPECT_EQ(VQUAccountSignInManager::lastSignInMethod(), VQULastSignInMethod::facebook);
    EXPECT_FALSE(VQUAccountSignInManager::lastSignInEmailAddress());
    EXPECT_FALSE(manager->isObservingSyncUserState());
    auto secret =
        platform::CredentialStore::shared().secretForKey(*VQVarnelloAccountService::webCredentialKey("alice@example.com"));
    ASSERT_TRUE(secret);
    EXPECT_FALSE(*secret);
}

TEST_F(AccountManagersTest, ARefusedOrSecondRequestIsAnsweredAtOnceWithCode1) {
    auto manager = VQUAccountSignInManager::sharedInstance();
    std::vector<std::optional<platform::Error>> refused;
    manager->signInWithEmailAddress("", "", false, recorder(refused)); // empty credentials: not started
    ASSERT_EQ(refused.size(), 1u);
    ASSERT_TRUE(refused[0]);
    EXPECT_EQ(refused[0]->domain, kAccountCreationErrorDomain);
    EXPECT_EQ(refused[0]->code, 1);

    // A second request while one runs is refused; the first keeps its own answer.
    std::vector<std::optional<platform::Error>> first, second;
    manager->signInWithEmailAddress("alice@example.com", kAlicePassword, false, recorder(first));
    manager->signInWithEmailAddress("bob@example.com", "whatever1", false, recorder(second));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->code, 1);
    ASSERT_TRUE(settle(first));
    EXPECT_FALSE(first[0]);
    env_.drain();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);

    std::vector<std::optional<platform::Error>> creation;
    auto creator = VQUAccountCreationManager::sharedInstance();
    creator->createAccountWithEmailAddress("Carol", "carol@example.com", "sing-along", false, recorder(creation));
    creator->createAccountWithEmailAddress("Dan", "dan@example.com", "sing-along", false, recorder(creation));
    ASSERT_EQ(creation.size(), 1u);
    EXPECT_EQ(creation[0]->code, 1);
    ASSERT_TRUE(settle(creation, 2));
    EXPECT_FALSE(creation[1]);
    auto secret =
        platform::CredentialStore::shared().secretForKey(*VQVarnelloAccountService::webCredentialKey("carol@example.com"));
    ASSERT_TRUE(secret && *secret);
}

TEST_F(AccountManagersTest, ServicesAreReinstatedOnceWhenSyncHasTheSignedInUser) {
    struct Case {
        bool chooserShown;
        std::size_t left; // connected services still waiting
    };
    for (const Case c : {Case{false, 0u}, Case{true, 1u}}) {
        relaunch();
        installHooks();
        chooserShown_ = c.chooserShown;
        syncState_ = 1;
        std::vector<std::optional<platform::Error>> calls;
        auto manager = VQUAccountSignInManager::sharedInstance();
        manager->signInWithEmailAddress("alice@example.com", kAlicePassword, true, recorder(calls));
        ASSERT_TRUE(settle(calls));
        const auto& service = manager->varnelloController()->myService();
        ASSERT_EQ(service->connectedServiceToReinstate().size(), 1u);
        moveSyncTo(2);
        EXPECT_TRUE(manager->isObservingSyncUserState());
        EXPECT_EQ(service->connectedServiceToReinstate().size(), 1u);
        moveSyncTo(3);
        EXPECT_FALSE(manager->isObservingSyncUserState());
        EXPECT_EQ(service->connectedServiceToReinstate().size(), c.left) << c.chooserShown;
        (void)controller_->logout();
        env_.drain();
        VQVarnelloAccountService::resetCookies();
    }
}
