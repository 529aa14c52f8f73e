/*
 * Checks how the network code picks a host and builds addresses from it: the standard host, a
 * local service chosen for the run, or base addresses stored in the user defaults. The chosen
 * service is static state behind VQServerHosts, so the tests read the standard values before they
 * set an override, and the table-driven ones bring the state to a known point before each case.
 */
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

TEST(VQServerHostsTest, OnlyAHostAndAPortPointTheRunAtALocalService) {
    platform::TestEnvironment env;
    // Read before the loop sets an override, because this is the answer expected after a rejected
    // text.
    const std::string standard = VQServerHosts::searchHost();
    struct Case {
        const char* text;
        bool valid;
    };
    // The port runs from 1 to 65535: both ends pass, while 0 and 65536 fail, as does a port that
    // is not wholly digits. The host part must not be empty or hold a space, a slash or a scheme.
    const Case cases[] = {
        {"127.0.0.1:8080", true}, {"localhost:1", true}, {"service-1.test:65535", true}, {"127.0.0.1", false},
        {"127.0.0.1:", false},    {":80", false},        {"127.0.0.1:0", false},         {"127.0.0.1:65536", false},
        {"127.0.0.1:8o", false},  {"a b:80", false},     {"host/path:80", false},        {"http://host:80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without the reset, a service accepted in one case could still answer in a later case
        // whose text is refused.
        VQServerHosts::resetForTesting();
        EXPECT_EQ(VQServerHosts::setServiceOverride(std::string(c.text)), c.valid);
        const std::string expected = c.valid ? c.text : standard;
        for (const std::string& host :
             {VQServerHosts::searchHost(), VQServerHosts::apiHost(), VQServerHosts::dataHost(), VQServerHosts::staticHost()})
            EXPECT_EQ(host, expected);
    }
    // The search URL keeps a local service's port in the clear and goes over TLS to a named host.
    EXPECT_EQ(VQAudioSearchTransaction::searchURLString("127.0.0.1:8080"),
              "http://127.0.0.1:8080/v2/?method=search&type=identify&lang=all&recordsPerPage=7");
    EXPECT_EQ(VQAudioSearchTransaction::searchURLString(standard),
              "https://" + standard + "/v2/?method=search&type=identify&lang=all&recordsPerPage=7");
}

TEST(VQServerHostsTest, APIAddressesComeFromTheSettingsTheLocalServiceOrTheAPIHost) {
    platform::TestEnvironment env;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    const std::string standard = "https://" + VQServerHosts::apiHost() + ":443";
    struct Case {
        const char* apiSetting;    // "api_base_url", or none
        const char* secureSetting; // "secure_api_base_url", or none
        const char* service;       // the run's local service, or none
        std::string base;
        std::string secure;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, standard, standard + "/v2/"},
        {"", nullptr, nullptr, standard, standard + "/v2/"},
        {nullptr, nullptr, "127.0.0.1:8080", "http://127.0.0.1:8080", "http://127.0.0.1:8080/v2/"},
        {"http://127.0.0.1:9000//", nullptr, "127.0.0.1:8080", "http://127.0.0.1:9000", "http://127.0.0.1:9000/v2/"},
        {nullptr, "http://127.0.0.1:7000/v2/", nullptr, standard, "http://127.0.0.1:7000/v2/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.apiSetting ? c.apiSetting : "-") + " " + (c.secureSetting ? c.secureSetting : "-") + " " +
                     (c.service ? c.service : "-"));
        defaults.removeObjectForKey(VQServerHosts::kAPIBaseURLKey);
        defaults.removeObjectForKey(VQServerHosts::kSecureAPIBaseURLKey);
        if (c.apiSetting) defaults.setObject(platform::Value(c.apiSetting), VQServerHosts::kAPIBaseURLKey);
        if (c.secureSetting) defaults.setObject(platform::Value(c.secureSetting), VQServerHosts::kSecureAPIBaseURLKey);
        // Passing nullopt must succeed too: it takes away the service left by the case before.
        ASSERT_TRUE(VQServerHosts::setServiceOverride(c.service ? std::optional<std::string>(c.service) : std::nullopt));
        EXPECT_EQ(VQServerHosts::apiBaseURL(), c.base);
        EXPECT_EQ(VQServerHosts::apiMethodURL("getChart&type=1"), c.base + "/v2/?method=getChart&type=1");
        EXPECT_EQ(VQServerHosts::secureAPIBaseURL(), c.secure);
    }
    // The name alone, for reachability: a local service's port is not part of it.
    EXPECT_EQ(VQServerHosts::apiHostName(), VQServerHosts::apiHost());
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:8080"));
    EXPECT_EQ(VQServerHosts::apiHostName(), "127.0.0.1");
}

TEST(VQServerHostsTest, TheMakersWebPagesAreTheLocalServicesCopiesWhenARunChoseOne) {
    platform::TestEnvironment env;
    const std::string site = "https://www.varnello.com/end-user-agreement";
    EXPECT_EQ(VQServerHosts::makerWebPageURL(site, "end-user-agreement"), site);
    // With a service, the page name in the second argument forms the path and the site's own
    // address drops out.
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:8080"));
    EXPECT_EQ(VQServerHosts::makerWebPageURL(site, "end-user-agreement"), "http://127.0.0.1:8080/web/end-user-agreement.html");
}
