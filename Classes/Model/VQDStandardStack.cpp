/*
 * Creates a store's stack on first request and lets go of it when that stack announces its
 * set-down. One mutex guards both the stack pointer and the observer token, so they change
 * together.
 */
#include "Classes/Model/VQDStandardStack.h"

VQDStandardStack::VQDStandardStack(std::string MOMName, std::string storeFileName, std::string storeType)
    : MOMName_(std::move(MOMName)), storeFileName_(std::move(storeFileName)), storeType_(std::move(storeType)) {}

std::vector<std::filesystem::path> VQDStandardStack::storeURLs() const {
    return VQDCoreDataStack::standardModelStoreURLsForFilenames(storeFilenames(), storeTypes());
}

std::shared_ptr<VQDCoreDataStack> VQDStandardStack::stack() {
    std::lock_guard lock(mutex_);
    if (!stack_) {
        stack_ = std::make_shared<VQDCoreDataStack>(MOMName_, storeTypes(), storeFilenames(),
                                                    VQDCoreDataStack::kMainQueueConcurrencyType);
        // Only notifications from this very stack are observed. The handler captures this, so the
        // object has to stay alive for as long as the observer is registered.
        observer_ = platform::NotificationCenter::defaultCenter().addObserver(
            kVQDCoreDataStackDidSetDown, stack_.get(), [this](const platform::Notification&) { stackDidReset(); });
    }
    return stack_;
}

void VQDStandardStack::stackDidReset() {
    std::shared_ptr<VQDCoreDataStack> forgotten;
    {
        std::lock_guard lock(mutex_);
        platform::NotificationCenter::defaultCenter().removeObserver(observer_);
        observer_ = {};
        forgotten = std::move(stack_);
    }
    // The stack, if this held the last reference, goes here, outside the lock.
}
