#pragma once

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

} // namespace testsupport
