#pragma once

#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/UserDefaults.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

// The local service on a free loopback port, with the share texts' address pointing at it.
inline std::unique_ptr<service::VarnelloService> startShareService() {
    auto running = std::make_unique<service::VarnelloService>();
    auto port = running->start(0);
    EXPECT_TRUE(port);
    if (!port) return running;
    platform::UserDefaults::standardUserDefaults().setObject(
        platform::Value("http://127.0.0.1:" + std::to_string(*port) + "/v2/"), "secure_api_base_url");
    return running;
}

// The local service as every server of the run (what `--service` does), until the guard goes.
class ServiceOverride {
public:
    ServiceOverride() {
        auto port = service.start(0);
        EXPECT_TRUE(port);
        if (port) {
            EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
        }
    }
    ~ServiceOverride() { (void)VQServerHosts::setServiceOverride(std::nullopt); }
    ServiceOverride(const ServiceOverride&) = delete;
    ServiceOverride& operator=(const ServiceOverride&) = delete;

    service::VarnelloService service;
};

} // namespace testsupport
