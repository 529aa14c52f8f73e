#pragma once

#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObject.h"
#include "platform/data/PersistentStoreCoordinator.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Result.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class DispatchQueue;

// Posted by a context after a successful save, on the saving thread, with the context as
// object; the user info holds arrays of object URIs under "inserted", "updated" and "deleted".
inline constexpr const char* NSManagedObjectContextDidSaveNotification = "NSManagedObjectContextDidSaveNotification";

// A scratch pad of objects over a coordinator. A private-queue context runs its work on a
// serial queue of its own, a main-queue context on the main queue; every other call is the
// caller's to make where the context may be used (inside perform / performAndWait).
// Fetches see the context's unsaved changes; save writes them in one transaction.
class ManagedObjectContext : public std::enable_shared_from_this<ManagedObjectContext> {
public:
    enum class ConcurrencyType : unsigned { Confinement = 0, PrivateQueue = 1, MainQueue = 2 };

    static std::shared_ptr<ManagedObjectContext> create(ConcurrencyType type);
    ~ManagedObjectContext();

    ConcurrencyType concurrencyType() const { return type_; }
    void setPersistentStoreCoordinator(std::shared_ptr<PersistentStoreCoordinator> coordinator);
    const std::shared_ptr<PersistentStoreCoordinator>& persistentStoreCoordinator() const { return coordinator_; }

    void perform(std::function<void()> block);
    void performAndWait(const std::function<void()>& block);

    // Null when the coordinator's model has no such entity.
    std::shared_ptr<ManagedObject> insertNewObjectForEntityForName(const std::string& entityName);
    void deleteObject(const std::shared_ptr<ManagedObject>& object);

    [[nodiscard]] Result<std::vector<std::shared_ptr<ManagedObject>>> executeFetchRequest(const FetchRequest& request);
    // Dictionary results read the stores only (unsaved changes are not seen).
    [[nodiscard]] Result<std::vector<Dictionary>> executeDictionaryFetchRequest(const FetchRequest& request);
    // The same rows handed over one at a time, each as its values in `propertiesToFetch` order
    // (null where none): thousands of rows read this way build no dictionary each.
    [[nodiscard]] Status enumerateDictionaryFetchRequest(const FetchRequest& request,
                                                         const std::function<void(Array& values)>& row);
    [[nodiscard]] Result<std::size_t> countForFetchRequest(const FetchRequest& request);
    // The identities of the results in order, built as no object: from the stores only (unsaved
    // changes are not seen), each store's rows in its own order.
    [[nodiscard]] Result<std::vector<ManagedObjectID>> objectIDsForFetchRequest(const FetchRequest& request);

    // A write made straight to the store inside the next save's transaction, after the objects'
    // changes: rows in bulk that no object needs to stand for. Fetches do not see it before the
    // save; a failed save keeps it for the next one.
    using StoreWrite = std::function<Status(PersistentStore& store)>;
    void addStoreWrite(StoreWrite write);

    bool hasChanges() const;
    [[nodiscard]] Status save();
    // Forgets every object and unsaved change.
    void reset();
    // Turns the object into a fault; without merging, its unsaved changes are dropped.
    void refreshObject(const std::shared_ptr<ManagedObject>& object, bool mergeChanges);

    // The registered object, or a fault for it.
    std::shared_ptr<ManagedObject> objectWithID(const ManagedObjectID& id);
    // The object with its values, or an error when its row does not exist.
    [[nodiscard]] Result<std::shared_ptr<ManagedObject>> existingObjectWithID(const ManagedObjectID& id);
    // Applies another context's did-save notification: updated objects refault, deleted ones leave.
    void mergeChangesFromContextDidSaveNotification(const Notification& notification);

    std::vector<std::shared_ptr<ManagedObject>> insertedObjects() const { return inserted_; }
    std::vector<std::shared_ptr<ManagedObject>> updatedObjects() const { return updated_; }
    std::vector<std::shared_ptr<ManagedObject>> deletedObjects() const { return deleted_; }
    std::size_t registeredObjectCount() const { return registered_.size(); }

private:
    friend class ManagedObject;

    explicit ManagedObjectContext(ConcurrencyType type);
    void fireFault(ManagedObject& object);
    void objectDidChange(ManagedObject& object);
    std::vector<std::shared_ptr<ManagedObject>> objectsReferencing(ManagedObject& object,
                                                                   const RelationshipDescription& relationship);
    std::shared_ptr<ManagedObject> registeredObject(const ManagedObjectID& id, const PersistentStore::Row* row);
    void registerObject(const std::shared_ptr<ManagedObject>& object);
    void unregisterObject(ManagedObject& object);
    void turnIntoFault(ManagedObject& object);
    bool hasPendingChanges(const std::string& entityName) const;
    Status writeChanges(const std::shared_ptr<PersistentStore>& insertStore);
    Error noStoreError() const;

    ConcurrencyType type_;
    std::shared_ptr<DispatchQueue> queue_;
    std::shared_ptr<PersistentStoreCoordinator> coordinator_;
    std::unordered_map<std::string, std::shared_ptr<ManagedObject>> registered_; // by URI
    std::vector<std::shared_ptr<ManagedObject>> inserted_;
    std::vector<std::shared_ptr<ManagedObject>> updated_;
    std::vector<std::shared_ptr<ManagedObject>> deleted_;
    std::vector<StoreWrite> storeWrites_;
};

} // namespace platform
