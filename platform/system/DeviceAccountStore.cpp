/*
 * Holds the single account store and answers access requests later on the main queue, with the
 * flag as it stood when asked.
 */
#include "platform/system/DeviceAccountStore.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

namespace platform {

namespace {

DeviceAccountStore& deviceAccountStoreSlot(bool reset = false) {
    static DeviceAccountStore store;
    // Assigned in place, so references from shared() stay valid across a reset.
    if (reset) store = DeviceAccountStore();
    return store;
}

[[maybe_unused]] const bool kDeviceAccountStoreResetRegistered = ResetRegistry::add(&DeviceAccountStore::resetForTesting);

} // namespace

DeviceAccountStore& DeviceAccountStore::shared() { return deviceAccountStoreSlot(); }

void DeviceAccountStore::resetForTesting() { deviceAccountStoreSlot(true); }

void DeviceAccountStore::requestAccess(std::function<void(bool granted)> completion) const {
    // Copying granted_ means a later setAccessGranted doesn't alter this answer.
    DispatchQueue::main()->async([completion = std::move(completion), granted = granted_] {
        if (completion) completion(granted);
    });
}

} // namespace platform
