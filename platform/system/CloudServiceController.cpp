#include "platform/system/CloudServiceController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace platform {

namespace {

[[maybe_unused]] const bool registeredCloudServiceController = ResetRegistry::add(&CloudServiceController::resetForTesting);

struct CloudServiceState {
    std::mutex mutex;
    CloudServiceController::AuthorizationStatus status = CloudServiceController::AuthorizationStatus::NotDetermined;
    bool grant = false;
    std::uint64_t capabilities = 0;
    int requests = 0;
};

CloudServiceState& cloudServiceState() {
    static auto* state = new CloudServiceState;
    return *state;
}

} // namespace

CloudServiceController::AuthorizationStatus CloudServiceController::authorizationStatus() {
    std::lock_guard lock(cloudServiceState().mutex);
    return cloudServiceState().status;
}

void CloudServiceController::requestAuthorization(std::function<void(AuthorizationStatus)> handler) {
    AuthorizationStatus status;
    {
        auto& state = cloudServiceState();
        std::lock_guard lock(state.mutex);
        ++state.requests;
        if (state.status == AuthorizationStatus::NotDetermined)
            state.status = state.grant ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
        status = state.status;
    }
    DispatchQueue::main()->async([handler = std::move(handler), status] {
        if (handler) handler(status);
    });
}

void CloudServiceController::requestCapabilitiesWithCompletionHandler(CapabilitiesHandler handler) {
    std::uint64_t capabilities = 0;
    bool authorized = false;
    {
        auto& state = cloudServiceState();
        std::lock_guard lock(state.mutex);
        capabilities = state.capabilities;
        authorized = state.status == AuthorizationStatus::Authorized;
    }
    DispatchQueue::main()->async([handler = std::move(handler), capabilities, authorized] {
        if (!handler) return;
        if (!authorized)
            handler(0, Error("SKErrorDomain", 6, "The application may not use the music service"));
        else
            handler(capabilities, std::nullopt);
    });
}

void CloudServiceController::setAuthorizationStatus(AuthorizationStatus status) {
    std::lock_guard lock(cloudServiceState().mutex);
    cloudServiceState().status = status;
}

void CloudServiceController::setAuthorizationRequestAnswer(bool grant) {
    std::lock_guard lock(cloudServiceState().mutex);
    cloudServiceState().grant = grant;
}

void CloudServiceController::setCapabilities(std::uint64_t capabilities) {
    std::lock_guard lock(cloudServiceState().mutex);
    cloudServiceState().capabilities = capabilities;
}

int CloudServiceController::authorizationRequestCount() {
    std::lock_guard lock(cloudServiceState().mutex);
    return cloudServiceState().requests;
}

void CloudServiceController::resetForTesting() {
    auto& state = cloudServiceState();
    std::lock_guard lock(state.mutex);
    state.status = AuthorizationStatus::NotDetermined;
    state.grant = false;
    state.capabilities = 0;
    state.requests = 0;
}

} // namespace platform
