#pragma once

#include "platform/data/ManagedObjectID.h"
#include "platform/data/ManagedObjectModel.h"
#include "platform/data/PersistentStore.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The stores of one model. Contexts on any queue share a coordinator; it serialises their
// access to the stores. New objects go to the first store.
class PersistentStoreCoordinator {
public:
    explicit PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model);

    const std::shared_ptr<const ManagedObjectModel>& managedObjectModel() const { return model_; }

    [[nodiscard]] Result<std::shared_ptr<PersistentStore>>
    addPersistentStore(const std::string& type, const std::filesystem::path& url, const Dictionary& options = {});
    [[nodiscard]] Status removePersistentStore(const std::shared_ptr<PersistentStore>& store);
    std::vector<std::shared_ptr<PersistentStore>> persistentStores() const;
    std::shared_ptr<PersistentStore> persistentStoreWithIdentifier(const std::string& identifier) const;

    // The identifier of a URI of one of this coordinator's stores and entities, else none.
    std::optional<ManagedObjectID> managedObjectIDForURIRepresentation(const std::string& uri) const;

    // Held around every use of the stores.
    std::recursive_mutex& mutex() const { return mutex_; }

private:
    std::shared_ptr<const ManagedObjectModel> model_;
    std::vector<std::shared_ptr<PersistentStore>> stores_;
    mutable std::recursive_mutex mutex_;
};

} // namespace platform
