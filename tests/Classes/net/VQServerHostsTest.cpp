#include "Classes/settings/VQServerHosts.h"
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(VQServerHostsTest, OnlyAHostAndAPortPointTheRunAtALocalService) {
    platform::TestEnvironment env;
    const std::string standard = VQServerHosts::searchHost();
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"127.0.0.1:8080", true}, {"localhost:1", true}, {"service-1.test:65535", true}, {"127.0.0.1", false},
        {"127.0.0.1:", false},    {":80", false},        {"127.0.0.1:0", false},         {"127.0.0.1:65536", false},
        {"127.0.0.1:8o", false},  {"a b:80", false},     {"host/path:80", false},        {"http://host:80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VQServerHosts::resetForTesting();
        EXPECT_EQ(VQServerHosts::setServiceOverride(std::string(c.text)), c.valid);
        const std::string expected = c.valid ? c.text : standard;
        for (const std::string& host :
             {VQServerHosts::searchHost(), VQServerHosts::apiHost(), VQServerHosts::dataHost(), VQServerHosts::staticHost()})
            EXPECT_EQ(host, expected);
    }
    // The search URL keeps a local service's port and names the standard port otherwise.
    EXPECT_EQ(VQAudioSearchTransaction::searchURLString("127.0.0.1:8080"),
              "http://127.0.0.1:8080/v2/?method=search&type=identify&lang=all&recordsPerPage=7");
    EXPECT_EQ(VQAudioSearchTransaction::searchURLString(standard),
              "http://" + standard + ":443/v2/?method=search&type=identify&lang=all&recordsPerPage=7");
}
