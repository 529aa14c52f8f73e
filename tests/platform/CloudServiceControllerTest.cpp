/*
 * Walks one user through the music permission and the capability query that depends on it. The
 * answer to the permission request is preset, then the request is made, and its handler runs only
 * when the environment is drained. The first answer, Denied, outlasts both a second request and a
 * reset, and the capability query fails until the status is set to Authorized.
 */
#include "platform/system/CloudServiceController.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using platform::CloudServiceController;
using AuthStatus = CloudServiceController::AuthorizationStatus;

// The permission is asked once and its answer kept, also for later runs; capabilities need the
// permission.
TEST(CloudServiceControllerTest, PermissionAndCapabilitiesComeOnTheMainQueue) {
    platform::TestEnvironment env;
    CloudServiceController::setAuthorizationRequestAnswer(false);
    CloudServiceController::setCapabilities(CloudServiceController::CapabilityMusicCatalogPlayback);
    std::optional<AuthStatus> answered;
    CloudServiceController::requestAuthorization([&](AuthStatus status) { answered = status; });
    // The request has returned but its handler has not run; it waits for the drain.
    EXPECT_FALSE(answered);
    env.drain();
    EXPECT_EQ(answered, AuthStatus::Denied);
    CloudServiceController::setAuthorizationRequestAnswer(true);
    CloudServiceController::requestAuthorization([&](AuthStatus status) { answered = status; });
    env.drain();
    EXPECT_EQ(answered, AuthStatus::Denied); // decided once
    // The second request is counted although it could no longer change the answer.
    EXPECT_EQ(CloudServiceController::authorizationRequestCount(), 2);
    // A later run finds the answer given.
    CloudServiceController::resetForTesting();
    EXPECT_EQ(CloudServiceController::authorizationStatus(), AuthStatus::Denied);
    // Set again so that the zero bits seen first below come from the denied permission, not from a
    // lack of capabilities.
    CloudServiceController::setCapabilities(CloudServiceController::CapabilityMusicCatalogPlayback);

    CloudServiceController controller;
    std::optional<std::uint64_t> bits;
    bool failed = false;
    // Each call overwrites bits and failed, and drains so that both are filled in before the
    // checks.
    auto ask = [&] {
        controller.requestCapabilitiesWithCompletionHandler([&](std::uint64_t b, std::optional<platform::Error> error) {
            bits = b;
            failed = error.has_value();
        });
        env.drain();
    };
    ask();
    EXPECT_EQ(bits, 0u);
    EXPECT_TRUE(failed);
    CloudServiceController::setAuthorizationStatus(AuthStatus::Authorized);
    ask();
    EXPECT_EQ(bits, static_cast<std::uint64_t>(CloudServiceController::CapabilityMusicCatalogPlayback));
    EXPECT_FALSE(failed);
}

} // namespace
