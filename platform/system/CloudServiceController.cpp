/*
 * Plays the system's part for the music service from one process-wide state behind one mutex. The
 * permission is read from its file lazily, by the first status, permission or capabilities call,
 * and a request that decides it writes it back. Handlers are posted to the main queue with values
 * copied under the lock, so they see the state as it was at the time of the call. The setters
 * change memory only, not the file.
 */
#include "platform/system/CloudServiceController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace platform {

namespace {

[[maybe_unused]] const bool registeredCloudServiceController = ResetRegistry::add(&CloudServiceController::resetForTesting);

struct CloudServiceState {
    std::mutex mutex;
    CloudServiceController::AuthorizationStatus status = CloudServiceController::AuthorizationStatus::NotDetermined;
    bool loaded = false; // the user's stored answer read
    // Used only when a request meets an undetermined permission; changing it afterwards does not
    // alter a decided one.
    bool grant = false;
    // A bit set of Capability values.
    std::uint64_t capabilities = 0;
    // Counts each request, including those answered from an already decided permission.
    int requests = 0;
};

// Allocated once and not freed, so the state and its mutex stay usable for code that runs during
// process exit.
CloudServiceState& cloudServiceState() {
    static auto* state = new CloudServiceState;
    return *state;
}

// The user's answer stays given, as the system keeps it from one run to the next.
std::filesystem::path storedAnswerFile() { return FileLocations::dataRoot() / "System" / "CloudServiceAuthorization"; }

// The caller must hold the mutex. The flag is set before the file is read, so a missing or
// malformed file is tried once and leaves the status as it was.
void loadStoredAnswerLocked(CloudServiceState& state) {
    if (std::exchange(state.loaded, true)) return;
    auto stored = FileManager::contentsOfFile(storedAnswerFile());
    if (!stored || stored->size() != 1) return;
    const char answer = static_cast<char>(stored->front());
    // Only the decided statuses are accepted: '3' minus '0' is 3, Authorized. A '0' or another
    // byte is ignored, which also keeps the cast within the enum's named values.
    if (answer >= '1' && answer <= '3') state.status = static_cast<CloudServiceController::AuthorizationStatus>(answer - '0');
}

// Writes the status as one ASCII digit, the form the loader expects, so Denied becomes '1'. A
// failed write is not reported: the answer still holds in memory for this run.
void storeAnswer(CloudServiceController::AuthorizationStatus status) {
    const Data bytes{static_cast<std::uint8_t>('0' + static_cast<int>(status))};
    if (FileManager::createDirectory(storedAnswerFile().parent_path()))
        (void)FileManager::writeAtomically(storedAnswerFile(), bytes, 0600);
}

} // namespace

CloudServiceController::AuthorizationStatus CloudServiceController::authorizationStatus() {
    std::lock_guard lock(cloudServiceState().mutex);
    loadStoredAnswerLocked(cloudServiceState());
    return cloudServiceState().status;
}

void CloudServiceController::requestAuthorization(std::function<void(AuthorizationStatus)> handler) {
    AuthorizationStatus status;
    {
        auto& state = cloudServiceState();
        std::lock_guard lock(state.mutex);
        ++state.requests;
        // Must come before the check below, or an earlier answer would be decided afresh. With '1'
        // in the file and grant true, the result is still Denied.
        loadStoredAnswerLocked(state);
        if (state.status == AuthorizationStatus::NotDetermined) {
            state.status = state.grant ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
            storeAnswer(state.status);
        }
        status = state.status;
    }
    // Posted even when the permission was already decided, so the handler does not run inside this
    // call. An empty handler is accepted and skipped.
    DispatchQueue::main()->async([handler = std::move(handler), status] {
        if (handler) handler(status);
    });
}

// Does not ask the user. An undetermined permission gets the same error as a denied or restricted
// one, so callers request authorization first.
void CloudServiceController::requestCapabilitiesWithCompletionHandler(CapabilitiesHandler handler) {
    std::uint64_t capabilities = 0;
    bool authorized = false;
    {
        auto& state = cloudServiceState();
        std::lock_guard lock(state.mutex);
        loadStoredAnswerLocked(state);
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
    // Marks the file as already read; otherwise the next lazy load could replace the status set
    // here with the stored one.
    cloudServiceState().loaded = true;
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

void CloudServiceController::subscribe() {
    std::lock_guard lock(cloudServiceState().mutex);
    auto& capabilities = cloudServiceState().capabilities;
    // Clears the eligible bit, adds the two subscriber bits and keeps the rest. Starting from 2,
    // this gives (2 & ~2) | 1 | 256 = 257.
    capabilities = (capabilities & ~std::uint64_t(CapabilityMusicCatalogSubscriptionEligible)) | CapabilityMusicCatalogPlayback |
                   CapabilityAddToCloudMusicLibrary;
}

// Looks at the eligible bit alone, whatever the permission is.
bool CloudServiceController::isSubscriptionOffered() {
    std::lock_guard lock(cloudServiceState().mutex);
    return (cloudServiceState().capabilities & CapabilityMusicCatalogSubscriptionEligible) != 0;
}

int CloudServiceController::authorizationRequestCount() {
    std::lock_guard lock(cloudServiceState().mutex);
    return cloudServiceState().requests;
}

void CloudServiceController::resetForTesting() {
    auto& state = cloudServiceState();
    std::lock_guard lock(state.mutex);
    state.status = AuthorizationStatus::NotDetermined;
    // The next lazy load reads the file again, so an answer still stored there takes effect after
    // the reset.
    state.loaded = false;
    state.grant = false;
    state.capabilities = 0;
    state.requests = 0;
}

} // namespace platform
