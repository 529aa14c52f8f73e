/*
 * Keeps the open stores in the order they were added and hands them out as a list or by
 * identifier. Each method that reads or changes the list takes the recursive mutex itself, so it
 * also works for a caller that already holds the lock from mutex(). An object URI resolves only
 * when its entity is in the model and its store is in the list.
 */
#include "platform/data/PersistentStoreCoordinator.h"

#include <algorithm>

namespace platform {

PersistentStoreCoordinator::PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model)
    : model_(std::move(model)) {}

Result<std::shared_ptr<PersistentStore>> PersistentStoreCoordinator::addPersistentStore(const std::string& type,
                                                                                        const std::filesystem::path& url,
                                                                                        const Dictionary& options) {
    std::lock_guard lock(mutex_);
    for (const auto& store : stores_)
        if (store->URL() == url)
            return Error(NSCocoaErrorDomain, NSPersistentStoreOpenError, "The store is already added: " + url.string());
    auto store = PersistentStore::open(type, url, options, model_);
    // A store that failed to open is not listed, so the same path can be tried again; the caller
    // finds the error in the returned result.
    if (store) stores_.push_back(*store);
    return store;
}

Status PersistentStoreCoordinator::removePersistentStore(const std::shared_ptr<PersistentStore>& store) {
    std::lock_guard lock(mutex_);
    auto found = std::find(stores_.begin(), stores_.end(), store);
    if (found == stores_.end()) return Error(NSCocoaErrorDomain, NSCoreDataError, "The store is not in this coordinator");
    stores_.erase(found);
    return Status::success();
}

std::vector<std::shared_ptr<PersistentStore>> PersistentStoreCoordinator::persistentStores() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so a caller can walk it while stores are added or removed.
    return stores_;
}

std::shared_ptr<PersistentStore> PersistentStoreCoordinator::persistentStoreWithIdentifier(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    for (const auto& store : stores_)
        if (store->identifier() == identifier) return store;
    return nullptr;
}

std::optional<ManagedObjectID> PersistentStoreCoordinator::managedObjectIDForURIRepresentation(const std::string& uri) const {
    auto id = ManagedObjectID::fromURIRepresentation(uri);
    if (!id || id->isTemporaryID() || !model_->entityNamed(id->entityName)) return std::nullopt;
    if (!persistentStoreWithIdentifier(id->storeIdentifier)) return std::nullopt;
    return id;
}

} // namespace platform
