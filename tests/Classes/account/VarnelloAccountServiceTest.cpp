/*
 * Runs the account controller through sign-in, sign-out, edits and refusals, and reads the outcome
 * from the calls that delegate_ records. relaunch() stands for a new process: what still holds
 * after it came from the user defaults, the cookie file or the credential store. Being logged in
 * follows from the stored account and being authorised from the cookie, so tests remove one and
 * keep the other. Requests are answered asynchronously, so a test waits for the named report
 * before it reads it.
 */
#include "AccountServiceFixture.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountRequest.h"
#include "Classes/account/VQVarnelloAccount.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CredentialStore.h"
#include "support/LoopbackServer.h"

#include <sys/stat.h>

namespace {

using Calls = std::vector<std::string>;

TEST_F(AccountServiceTest, AFreshSignInReportsInOrderAndSignOutReportsBeforeTheAnswer) {
    // A true result says only that the sign-in was answered. Whether it succeeded is in the
    // "login" report, which is why tests of refusals also assert signIn().
    ASSERT_TRUE(signIn());
    // The account and both state changes are reported before "login", so a delegate handling that
    // last report already finds the new state.
    EXPECT_EQ(delegate_->names(), (Calls{"account", "authorized", "loggedIn", "login"}));
    EXPECT_TRUE(delegate_->last("login")->success);
    EXPECT_TRUE(controller_->isLoggedIn());
    EXPECT_TRUE(controller_->isAuthorized());
    EXPECT_EQ(controller_->myService()->myAccount()->userID, "1001");
    EXPECT_EQ(controller_->myService()->myAccount()->name, "Alice");
    EXPECT_TRUE(VQVarnelloAccountService::hasExisitingCookies());
    // The services the account had connected wait to be reinstated.
    EXPECT_EQ(controller_->myService()->connectedServiceToReinstate().size(), 1u);
    EXPECT_EQ(controller_->myService()->preferredMusicSource(), "spotify");

    // Signing in as the same user again: one sign-in report, nothing else.
    VQVarnelloAccountService::resetCookies();
    relaunch(); // signed in, no longer authorised
    ASSERT_TRUE(signIn());
    // "loggedIn" is missing because that state did not change; "authorized" is reported again
    // because it did.
    EXPECT_EQ(delegate_->names(), (Calls{"account", "authorized", "login"}));

    // Sign-out: the three reports come at once, the cookie goes only when the answer comes.
    delegate_->calls.clear();
    ASSERT_TRUE(controller_->logout());
    env_.runUntil([&] { return delegate_->calls.size() >= 3; });
    EXPECT_EQ(delegate_->names(), (Calls{"account", "loggedIn", "authorized"}));
    EXPECT_FALSE(controller_->isLoggedIn());
    EXPECT_TRUE(testsupport::runUntilAdvancing(
        env_, [] { return !VQVarnelloAccountService::hasExisitingCookies(); }, 0.1));
    // The account object outlives the sign-out and can still be dereferenced; only its user ID is
    // empty.
    EXPECT_FALSE(controller_->myService()->myAccount()->userID);
}

TEST_F(AccountServiceTest, AnotherUserWhileSignedInIsRefusedWithCode13AndTheAccountStays) {
    // Carol is registered directly with the service, so her password is valid and the refusal
    // below can only come from comparing her ID with the stored 1001.
    ASSERT_TRUE(service_->accounts()
                    .answer("registerVQUser", {},
                            {{"type", "emailpw"}, {"v", "carol@example.com"}, {"x", "sing-along"}, {"name", "Carol"}},
                            std::nullopt)
                    .body.find("logged_in=\"1\"") != std::string::npos);
    ASSERT_TRUE(signIn());
    // Alice stays stored but loses her authorisation, so a sign-in under another name now meets an
    // account that is already there.
    VQVarnelloAccountService::resetCookies();
    relaunch();
    ASSERT_TRUE(signIn("carol@example.com", "sing-along"));
    const auto* login = delegate_->last("login");
    EXPECT_FALSE(login->success);
    ASSERT_TRUE(login->error);
    EXPECT_EQ(login->error->code, VQAccountControllerError::UnmatchedIDs);
    EXPECT_EQ(controller_->myService()->myAccount()->userID, "1001");
    EXPECT_EQ(controller_->myService()->myAccount()->emailAddress, "alice@example.com");
    EXPECT_FALSE(controller_->isAuthorized());
    // Carol's answer must leave no cookie behind, or Alice's stored account would go on with
    // Carol's session.
    EXPECT_FALSE(VQVarnelloAccountService::hasExisitingCookies());
}

TEST_F(AccountServiceTest, ANewProcessIsSignedInAndAuthorisedOnlyWithTheStoredCookie) {
    ASSERT_TRUE(signIn());
    // Forces the cookies to disk; both the permission check and the relaunch below depend on the
    // file.
    ASSERT_TRUE(platform::HTTPCookieStorage::sharedHTTPCookieStorage().synchronize());
    struct stat info {};
    ASSERT_EQ(::stat((env_.dataRoot() / "cookies.txt").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. 0600 lets the owner read and
    // write and gives group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    relaunch();
    EXPECT_TRUE(controller_->isLoggedIn());
    EXPECT_TRUE(controller_->isAuthorized());
    EXPECT_EQ(controller_->myService()->myAccount()->emailAddress, "alice@example.com");
    // The stored cookie is the server's: a refresh is answered.
    ASSERT_TRUE(controller_->refresh());
    ASSERT_TRUE(waitFor("refresh"));
    EXPECT_TRUE(delegate_->last("refresh")->success);

    // With the file gone only the stored account is left, which is enough to be logged in but not
    // to be authorised.
    std::filesystem::remove(env_.dataRoot() / "cookies.txt");
    relaunch();
    EXPECT_TRUE(controller_->isLoggedIn());
    EXPECT_FALSE(controller_->isAuthorized());
}

TEST_F(AccountServiceTest, ADamagedStoredAccountStartsSignedOutAndIsKeptAside) {
    // The data opens with a readable header but holds no archive that could be decoded, so the
    // failure comes while the account is being unarchived.
    const platform::Data damaged = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xff, 0x13};
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(platform::Value(damaged), VQAccountsManager::kVarnelloAccountDefaultsKey);
    ASSERT_TRUE(defaults.synchronize());
    relaunch();
    EXPECT_FALSE(controller_->isLoggedIn());
    // Signed out still means an account object of the Varnello type, not null, so callers may read
    // its fields.
    EXPECT_EQ(controller_->account()->type, VQAccount::Varnello);
    // The next sign-in writes a good archive; the damaged one stays beside it.
    ASSERT_TRUE(signIn());
    // The damaged bytes must be found unchanged under their own key, since the sign-in has just
    // written a new archive under the usual one.
    EXPECT_EQ(defaults.dataForKey("varnello_account_unreadable"), damaged);
    // Proves that the new archive can be read back, because the ID now has to come from storage.
    relaunch();
    EXPECT_EQ(controller_->myService()->myAccount()->userID, "1001");
}

TEST_F(AccountServiceTest, AnArchivedSocialTokenMovesToTheCredentialStoreOnce) {
    auto old = std::make_shared<VQVarnelloAccount>();
    old->userID = "1001";
    old->facebookAccessToken = "fb-token-from-an-older-release";
    // An older release's archive carried the token under "facebookToken".
    struct Legacy : VQVarnelloAccount {
        void encodeWithCoder(platform::KeyedArchiver& coder) const override {
            VQVarnelloAccount::encodeWithCoder(coder);
            coder.encodeString(facebookAccessToken, kLegacyFacebookTokenKey);
        }
    };
    auto legacy = std::make_shared<Legacy>();
    legacy->userID = old->userID;
    legacy->facebookAccessToken = old->facebookAccessToken;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Written straight into the defaults, past the accounts manager, so that the next relaunch is
    // the first to see the old layout.
    defaults.setObject(platform::Value(platform::KeyedArchiver::archivedData(legacy)),
                       VQAccountsManager::kVarnelloAccountDefaultsKey);
    ASSERT_TRUE(defaults.synchronize());

    // This launch has to do the whole move: read the token from the archive, put it in the
    // credential store and write the archive again without it.
    relaunch();
    EXPECT_EQ(controller_->myService()->myAccount()->facebookAccessToken, "fb-token-from-an-older-release");
    const auto stored = defaults.dataForKey(VQAccountsManager::kVarnelloAccountDefaultsKey).value();
    // The string is built from both ends of the data, so zero bytes do not cut it short and the
    // search covers the whole archive.
    EXPECT_EQ(std::string(stored.begin(), stored.end()).find("fb-token-from"), std::string::npos);
    auto secret = platform::CredentialStore::shared().secretForKey(VQAccountsManager::kFacebookTokenCredentialKey);
    // The outer check says the lookup itself worked, the inner one that an entry was found.
    ASSERT_TRUE(secret && *secret);
    EXPECT_EQ((*secret)->reveal(), "fb-token-from-an-older-release");
    // The archive no longer holds the token, so this second launch can only have it from the
    // credential store.
    relaunch();
    EXPECT_EQ(controller_->myService()->myAccount()->facebookAccessToken, "fb-token-from-an-older-release");
}

TEST_F(AccountServiceTest, EditsReachTheServerAndRefusalsCarryTheirLocalisedError) {
    ASSERT_TRUE(signIn());
    VQProposedAccount proposed;
    proposed.name = "Alice B.";
    ASSERT_TRUE(controller_->updateWithNewAccountInfo(proposed));
    ASSERT_TRUE(waitFor("update"));
    EXPECT_TRUE(delegate_->last("update")->success);
    EXPECT_EQ(controller_->account()->name, "Alice B.");

    // The password is correct, so the address alone causes the refusal.
    ASSERT_TRUE(controller_->changeEmail("not-an-address", kAlicePassword));
    ASSERT_TRUE(waitFor("email"));
    const auto* refused = delegate_->last("email");
    EXPECT_FALSE(refused->success);
    EXPECT_EQ(refused->error->code, VQAccountControllerError::BadEmail);
    EXPECT_EQ(refused->error->localizedDescription(), "This is not a valid e-mail address");

    ASSERT_TRUE(controller_->changeEmail("alice@example.org", kAlicePassword));
    // The refused change was already the first "email" report. Waiting for one would return at
    // once with that old failure, so this waits for the second.
    ASSERT_TRUE(waitFor("email", 2));
    EXPECT_TRUE(delegate_->last("email")->success);
    // The new address is stored, not only held.
    relaunch();
    EXPECT_EQ(controller_->account()->emailAddress, "alice@example.org");

    ASSERT_TRUE(controller_->changePasswordFrom(kAlicePassword, "a-new-tune"));
    ASSERT_TRUE(waitFor("password"));
    EXPECT_TRUE(delegate_->last("password")->success);
    // The key is derived from the address, so the lookup must use the new one; under it the store
    // must hold the new password.
    auto web = platform::CredentialStore::shared().secretForKey(*VQVarnelloAccountService::webCredentialKey("alice@example.org"));
    ASSERT_TRUE(web && *web);
    EXPECT_EQ((*web)->reveal(), "a-new-tune");

    ASSERT_TRUE(controller_->resetPasswordForAccountEmail("alice@example.org"));
    ASSERT_TRUE(waitFor("reset"));
    EXPECT_TRUE(delegate_->last("reset")->success);

    ASSERT_TRUE(controller_->deleteUser());
    EXPECT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !controller_->isLoggedIn(); }, 0.1));
    // Asks the service directly with the address and password that were valid last. The auth_fail
    // shows that the user is gone on the server, not merely signed out here.
    EXPECT_NE(service_->accounts()
                  .answer("loginVQUser", {}, {{"type", "emailpw"}, {"v", "alice@example.org"}, {"x", "a-new-tune"}}, std::nullopt)
                  .body.find("auth_fail"),
              std::string::npos);
}

TEST_F(AccountServiceTest, TwoControllersBothHearOneCompletion) {
    auto other = std::make_shared<RecordingAccountDelegate>();
    // This controller starts nothing itself. It must still hear the same reports in the same order
    // as the one that signed in.
    VQVarnelloAccountController second;
    second.setDelegate(std::static_pointer_cast<VQVarnelloAccountControllerDelegate>(other));
    ASSERT_TRUE(signIn());
    EXPECT_EQ(other->names(), delegate_->names());
}

TEST_F(AccountServiceTest, SecretsGoOnlyOverHttpsOrLoopback) {
    const std::pair<const char*, bool> cases[] = {
        {"https://api.example.org/v2/?", true},
        {"http://127.0.0.1:8080/v2/?", true},
        {"http://localhost/v2/?", true},
        {"http://[::1]:80/v2/?", true},
        {"http://example.org/v2/?", false},
        {"http://127.0.0.1@example.org/", false},
        {"http://127.0.0.1.example.org/v2/", false},
        {"ftp://127.0.0.1/", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(VQAccountRequest::mayCarrySecrets(url), allowed) << url;

    // The rule must also hold on the real path: the sign-in is answered with a Generic failure.
    VQAccountsManager::sharedManager()->setBaseURL("http://example.org/v2/?");
    ASSERT_TRUE(signIn());
    const auto* login = delegate_->last("login");
    EXPECT_FALSE(login->success);
    EXPECT_EQ(login->error->code, VQAccountControllerError::Generic);
}

TEST_F(AccountServiceTest, AHostileServerIsCutOffAndTheSignInFailsAsANetworkError) {
    testsupport::LoopbackServer hostile;
    // 9 << 20 is 9,437,184 spaces inside a well-formed reply that claims success, so its size is
    // what has to make the sign-in fail.
    hostile.respond("/v2/", 200, "<r><login_vq_user logged_in=\"1\">" + std::string(9u << 20, ' ') + "</login_vq_user></r>",
                    "text/xml");
    VQAccountsManager::sharedManager()->setBaseURL(hostile.url("/v2/?"));
    // Megabytes through an instrumented reader on a busy machine: a ceiling, not a timing.
    ASSERT_TRUE(controller_->loginWithUsername("alice@example.com", kAlicePassword));
    ASSERT_TRUE(waitFor("login", 1, 120));
    const auto* login = delegate_->last("login");
    EXPECT_FALSE(login->success);
    // A reply that was cut off counts as a transport failure, not as a refusal by the server,
    // which would give AuthFail or Generic.
    EXPECT_EQ(login->error->code, VQAccountControllerError::Network);
    EXPECT_FALSE(controller_->isLoggedIn());
}

TEST_F(AccountServiceTest, ARefusalThatNamesNoErrorIsAFailure) {
    // Only a named error such as auth_fail gets its own code. A bare logged_in="0", an unexpected
    // element, or logged_in="1" without a user record all become Generic.
    const std::pair<std::string, long> cases[] = {
        {"<r><login_vq_user logged_in=\"0\"/></r>", VQAccountControllerError::Generic},
        {"<r><other/></r>", VQAccountControllerError::Generic},
        {"<r><login_vq_user logged_in=\"0\" error=\"auth_fail\"/></r>", VQAccountControllerError::AuthFail},
        {"<r><login_vq_user logged_in=\"1\"/></r>", VQAccountControllerError::Generic}, // no user record
    };
    for (const auto& [reply, code] : cases) {
        testsupport::LoopbackServer server;
        server.respond("/v2/", 200, reply, "text/xml");
        // Each round has a new server, so the base URL must be set again before signing in.
        VQAccountsManager::sharedManager()->setBaseURL(server.url("/v2/?"));
        // Without this, last("login") could return the report of the previous row.
        delegate_->calls.clear();
        ASSERT_TRUE(signIn()) << reply;
        const auto* login = delegate_->last("login");
        EXPECT_FALSE(login->success) << reply;
        ASSERT_TRUE(login->error) << reply;
        EXPECT_EQ(login->error->code, code) << reply;
    }
}

} // namespace
