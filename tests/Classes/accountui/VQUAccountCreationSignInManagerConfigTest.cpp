/*
 * Follows the registration screens' texts through their three sources: a page fetched from a local
 * VarnelloService, the copy kept in the defaults, and the plist for whatever those leave out. Each
 * test seeds the defaults or starts the service first and then asks the manager for values by key
 * and section. Replacing the instance with resetForTesting() plays a relaunch, because the
 * defaults stay as they are. Fetches run on the test environment's clock, so a test has to advance
 * and drain it before it looks at a result.
 */
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/net/VQServerHosts.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/VarnelloService.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Config = VQUAccountCreationSignInManager::PagesConfig;

// Reads the defaults directly instead of asking the manager, so a comparison shows what was really
// written. A missing or unparsable value becomes one section called "unreadable", which is neither
// empty nor equal to a configuration used here and so cannot pass for an empty page.
Config storedConfig() {
    auto stored =
        platform::UserDefaults::standardUserDefaults().objectForKey(VQUAccountCreationSignInManager::kConfigDefaultsKey);
    return VQUAccountCreationSignInManager::pagesConfigFromValue(stored).value_or(Config{{"unreadable", {}}});
}

} // namespace

// The registration screens' configuration: this launch's server page, the cached one, the plist.
class RegistrationConfigTest : public ::testing::Test {
protected:
    // Serves the given resources (default: the service's own) and points the secure API at them.
    void serve(std::optional<std::filesystem::path> resources = std::nullopt) {
        service::ServiceConfig config;
        if (resources) config.resources = *resources;
        service_ = std::make_unique<service::VarnelloService>(config);
        // Port 0 leaves the choice of a free port to the system, so the base URL can only be built
        // once start has returned.
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        platform::UserDefaults::standardUserDefaults().setObject(
            platform::Value("http://127.0.0.1:" + std::to_string(port.valueOr(0)) + "/v2/"), VQServerHosts::kSecureAPIBaseURLKey);
    }
    // Fetches and waits until the operation and the defaults write are done.
    void fetch(const std::shared_ptr<VQUAccountCreationSignInManager>& manager) {
        manager->retrieveUIElementsConfiguration();
        ASSERT_TRUE(testsupport::runUntilAdvancing(
            env_, [&] { return !manager->isFetchingConfiguration(); }, 0.1));
        // The end of the fetch does not yet cover the write to the defaults; the drain lets that
        // finish before a test calls storedConfig().
        ASSERT_TRUE(env_.drain());
    }
    std::filesystem::path resourcesWithPage(const std::string& xml) {
        auto dir = env_.dataRoot() / "service";
        std::filesystem::create_directories(dir / "pages");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a service can read it. An empty string leaves an empty page.
        std::ofstream(dir / "pages" / "ui-configuration-registration.xml") << xml;
        return dir;
    }

    platform::TestEnvironment env_;
    // Declared after env_ and therefore destroyed before it.
    std::unique_ptr<service::VarnelloService> service_;
};

TEST_F(RegistrationConfigTest, TheServerPageFillsKeyByKeyAndThePlistFillsTheRest) {
    serve();
    auto manager = VQUAccountCreationSignInManager::sharedInstance();
    EXPECT_FALSE(manager->serverPagesConfig());
    // Before the fetch every value is the plist's, localised.
    EXPECT_EQ(manager->uiElementConfigText("sign_in_button_text", "sign_in"), "Sign In");
    fetch(manager);

    ASSERT_TRUE(manager->serverPagesConfig());
    EXPECT_EQ(manager->serverPagesConfig()->size(), 4u);
    EXPECT_EQ(manager->uiElementConfigText("sign_in_button_text", "sign_in"), "Sign me in");
    auto fromServer = manager->uiElementConfigValue("page_title", "sign_in");
    EXPECT_TRUE(fromServer.fromServer);
    // The server's sign-in section has no divider: the plist's, localised.
    auto divider = manager->uiElementConfigValue("or_email_divider_text", "sign_in");
    EXPECT_FALSE(divider.fromServer);
    // The raw plist entry is a localisation key; uiElementConfigText looks it up and gives the
    // readable text checked next.
    EXPECT_EQ(divider.value, "registrationUIOrEmailDividerText");
    EXPECT_EQ(manager->uiElementConfigText("or_email_divider_text", "sign_in"), "or use your e-mail");
    // Neither has it: none.
    EXPECT_EQ(manager->uiElementConfigText("bullet_list_item_2", "user_account"), "Favourites that stay");
    EXPECT_FALSE(manager->uiElementConfigValue("no_such_key", "sign_in").value);
    EXPECT_FALSE(manager->uiElementConfigValue("page_title", "no_such_section").value);

    // Cached for the next launch, and read from there before any fetch.
    EXPECT_EQ(storedConfig(), *manager->serverPagesConfig());
    // Drops the instance but not the defaults, so the next one can only have "Sign me in" from the
    // cache.
    VQUAccountCreationSignInManager::resetForTesting();
    auto next = VQUAccountCreationSignInManager::sharedInstance();
    ASSERT_TRUE(next->serverPagesConfig());
    EXPECT_EQ(next->uiElementConfigText("sign_in_button_text", "sign_in"), "Sign me in");
}

TEST_F(RegistrationConfigTest, AServerValueThatLooksLikeAKeyShowsUnchanged) {
    platform::UserDefaults::standardUserDefaults().setObject(
        VQUAccountCreationSignInManager::valueFromPagesConfig({{"sign_in", {{"page_title", "registrationUISignInPageTitle"}}}}),
        VQUAccountCreationSignInManager::kConfigDefaultsKey);
    auto manager = VQUAccountCreationSignInManager::sharedInstance();
    EXPECT_EQ(manager->uiElementConfigText("page_title", "sign_in"), "registrationUISignInPageTitle");
    // The cached page has no "registration" section, so this title comes from the plist and,
    // unlike a server value, is localised.
    EXPECT_EQ(manager->uiElementConfigText("page_title", "registration"), "Create Account");
}

TEST_F(RegistrationConfigTest, APageWithoutSectionsReplacesTheConfigurationWithNothing) {
    platform::UserDefaults::standardUserDefaults().setObject(
        VQUAccountCreationSignInManager::valueFromPagesConfig({{"sign_in", {{"page_title", "Old"}}}}),
        VQUAccountCreationSignInManager::kConfigDefaultsKey);
    // A section that is not text to text, and one the screens do not have, are not taken.
    serve(resourcesWithPage(R"(<corvane><page type="generic"/><data_objects>
        <data_object name="unknown"><dictionary><entry key="page_title" value="x"/></dictionary></data_object>
        </data_objects></corvane>)"));
    auto manager = VQUAccountCreationSignInManager::sharedInstance();
    EXPECT_EQ(manager->uiElementConfigText("page_title", "sign_in"), "Old");
    fetch(manager);
    ASSERT_TRUE(manager->serverPagesConfig());
    // Present but empty: the page was read and had nothing usable, which replaces "Old", whereas a
    // failed fetch would keep it.
    EXPECT_TRUE(manager->serverPagesConfig()->empty());
    EXPECT_TRUE(storedConfig().empty());
    EXPECT_EQ(manager->uiElementConfigText("page_title", "sign_in"), "Sign In");
}

TEST_F(RegistrationConfigTest, AFailedFetchKeepsThePreviousConfiguration) {
    const Config previous{{"sign_in", {{"page_title", "Old"}}}};
    platform::UserDefaults::standardUserDefaults().setObject(VQUAccountCreationSignInManager::valueFromPagesConfig(previous),
                                                             VQUAccountCreationSignInManager::kConfigDefaultsKey);
    // The first directory holds an empty page file, the second has no pages directory at all.
    for (auto resources : {resourcesWithPage(""), env_.dataRoot() / "empty"}) {
        std::filesystem::create_directories(resources);
        serve(resources); // an empty answer, then a 404
        VQUAccountCreationSignInManager::resetForTesting();
        auto manager = VQUAccountCreationSignInManager::sharedInstance();
        manager->retrieveUIElementsConfiguration();
        // Longer than every retry; a refused page may never be reported at all.
        for (int i = 0; i < 40; ++i) {
            // Forty steps of 0.25 make 10 seconds; draining after each lets a retry that has
            // fallen due run before the clock moves on.
            env_.advance(0.25);
            ASSERT_TRUE(env_.drain());
        }
        EXPECT_EQ(manager->serverPagesConfig(), previous);
        EXPECT_EQ(storedConfig(), previous);
        service_.reset();
    }
}
