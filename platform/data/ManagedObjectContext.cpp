/*
 * Tracks a working set of objects, reads them from the coordinator's stores and writes their
 * changes back in transactions. registered_ maps an identity's URI to one object, so repeated
 * reads give the same pointer, and a row fills an object only when it is new or a fault, which
 * preserves unsaved edits. Changes gather in inserted_, updated_, deleted_ and storeWrites_ until
 * save passes them to writeChanges, gives new objects their permanent ids and posts the did-save
 * notification. executeFetchRequest lays the pending object changes over what the stores return.
 * Store reads and writes run under the coordinator's mutex.
 */
#include "platform/data/ManagedObjectContext.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UUID.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

namespace platform {

namespace {

// A temporary name unique in the process: one random UUID and a counter. Drawing a UUID from the
// system's random source was a fifth of each insert when thousands of objects are inserted.
std::string nextTemporaryName() {
    // The base is drawn once, by the thread-safe initialisation of a static, and later calls add
    // only a number, so the first names end in -0 and -1. Relaxed order is enough because nothing
    // but the number's uniqueness matters.
    static const std::string base = UUID().UUIDString() + "-";
    static std::atomic<std::uint64_t> counter{0};
    return base + std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
}

// Store order of values: absent first, then numbers (dates and Booleans among them), then text.
int compareForSort(const Value& a, const Value& b) {
    // Two absent values tie. The caller reverses the test for a descending key, so absent values
    // come last there.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    auto number = [](const Value& v) { return v.isDate() ? v.dateValue()->timeIntervalSinceReferenceDate() : v.doubleValue(); };
    const bool numericA = a.isNumber() || a.isDate(), numericB = b.isNumber() || b.isDate();
    if (numericA && numericB) {
        const double x = number(a), y = number(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Kinds are not converted to each other: the number 7 sorts before the text "10", and so does
    // the number 70.
    if (numericA != numericB) return numericA ? -1 : 1;
    if (a.isString() && b.isString()) {
        const int c = a.string().compare(b.string());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Remaining kinds have no order and count as ties, which leaves the next sort key or the row
    // number to decide.
    return 0;
}

// Splits a row in two. A column named like a relationship holds the target's row number and is
// kept unresolved, so loading one object does not load those it points to. Entries already present
// are overwritten, which is why callers fill only new objects and faults.
void fillFromRow(ManagedObject& object, const EntityDescription& entity, const PersistentStore::Row& row, Dictionary& values,
                 std::map<std::string, std::int64_t>& references) {
    for (const auto& [key, value] : row.values) {
        if (entity.relationshipNamed(key))
            references[key] = value.integerValue();
        else
            values[key] = value;
    }
}

} // namespace

ManagedObjectContext::ManagedObjectContext(ConcurrencyType type) : type_(type) {
    // The other types leave queue_ empty, so type_ must be checked before the queue is used.
    if (type_ == ConcurrencyType::PrivateQueue) queue_ = DispatchQueue::create("platform.data.context");
}

// Objects that refer to each other (a to-one and its to-one inverse) would keep each other
// alive once the context lets go of them: their references go with the context.
ManagedObjectContext::~ManagedObjectContext() {
    for (auto& [uri, object] : registered_) object->toOne_.clear();
}

// The context has to be owned by a shared_ptr: perform and performAndWait call shared_from_this,
// and its objects hold a weak pointer back to it.
std::shared_ptr<ManagedObjectContext> ManagedObjectContext::create(ConcurrencyType type) {
    return std::shared_ptr<ManagedObjectContext>(new ManagedObjectContext(type));
}

void ManagedObjectContext::setPersistentStoreCoordinator(std::shared_ptr<PersistentStoreCoordinator> coordinator) {
    coordinator_ = std::move(coordinator);
}

void ManagedObjectContext::perform(std::function<void()> block) {
    auto self = shared_from_this();
    // The task holds the context, which therefore outlives a queued block even when the caller
    // lets go of its last pointer.
    auto task = [self, block = std::move(block)] { block(); };
    switch (type_) {
    case ConcurrencyType::PrivateQueue: queue_->async(std::move(task)); break;
    case ConcurrencyType::MainQueue: DispatchQueue::main()->async(std::move(task)); break;
    // Here the block has finished by the time perform returns, unlike with the two queue types.
    case ConcurrencyType::Confinement: task(); break;
    }
}

void ManagedObjectContext::performAndWait(const std::function<void()>& block) {
    auto self = shared_from_this();
    switch (type_) {
    case ConcurrencyType::PrivateQueue: queue_->sync(block); break;
    case ConcurrencyType::MainQueue:
        // On the main thread the block runs directly, because waiting there for the main queue
        // would wait for itself.
        if (RunLoop::isMainThread())
            block();
        else
            DispatchQueue::main()->sync(block);
        break;
    case ConcurrencyType::Confinement: block(); break;
    }
}

Error ManagedObjectContext::noStoreError() const {
    return Error(NSCocoaErrorDomain, NSPersistentStoreSaveError, "The context's coordinator has no persistent store");
}

void ManagedObjectContext::registerObject(const std::shared_ptr<ManagedObject>& object) {
    // The key is derived from id_, so an id must not change while its object is registered. A save
    // unregisters the object, changes the id and registers it again.
    registered_[object->id_.URIRepresentation()] = object;
}

void ManagedObjectContext::unregisterObject(ManagedObject& object) { registered_.erase(object.id_.URIRepresentation()); }

std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObjectForEntityForName(const std::string& entityName) {
    if (!coordinator_) return nullptr;
    auto entity = coordinator_->managedObjectModel()->entityNamed(entityName);
    if (!entity) return nullptr;
    auto object = entity->makeObject();
    object->entity_ = entity;
    object->context_ = weak_from_this();
    // Until it is saved the object has no store and row number 0. The temporary name alone tells
    // it from other new objects in registered_.
    object->id_ = ManagedObjectID{entityName, {}, 0, nextTemporaryName()};
    object->inserted_ = true;
    registerObject(object);
    inserted_.push_back(object);
    // The hook comes last, so an override finds the entity, context and identity in place. Values
    // it sets do not put the object on updated_, because inserted_ is already true.
    object->awakeFromInsert();
    return object;
}

void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object) {
    if (!object || object->context_.lock().get() != this || object->deleted_) return;
    object->deleted_ = true;
    // An object that was never saved has no row to delete, so it just leaves the context and the
    // next save does nothing for it.
    if (object->inserted_) {
        std::erase(inserted_, object);
        object->inserted_ = false;
        unregisterObject(*object);
        return;
    }
    // A deleted object leaves the list of updates, so a save deletes its row without updating it
    // first.
    std::erase(updated_, object);
    object->updated_ = false;
    deleted_.push_back(object);
}

void ManagedObjectContext::objectDidChange(ManagedObject& object) {
    // An object enters updated_ once, however many keys change. New objects are written whole and
    // deleted ones not at all, so neither belongs there.
    if (object.inserted_ || object.deleted_ || object.updated_) return;
    object.updated_ = true;
    updated_.push_back(object.shared_from_this());
}

// Reads the row into the object but leaves fault_ for the caller to clear. It takes the
// coordinator's mutex, so code that holds that mutex reads members directly instead of calling
// accessors that may fire a fault.
void ManagedObjectContext::fireFault(ManagedObject& object) {
    if (!coordinator_) return;
    std::lock_guard lock(coordinator_->mutex());
    auto store = coordinator_->persistentStoreWithIdentifier(object.id_.storeIdentifier);
    if (!store) return;
    auto row = store->loadRow(*object.entity_, object.id_.primaryKey);
    if (row && *row) fillFromRow(object, *object.entity_, **row, object.values_, object.storedReferences_);
}

// Gives the one object for an identity, creating it if needed. With a row the object is filled,
// and with a null row a new object is left as a fault. The caller must have checked that there is
// a coordinator.
std::shared_ptr<ManagedObject> ManagedObjectContext::registeredObject(const ManagedObjectID& id,
                                                                      const PersistentStore::Row* row) {
    if (auto found = registered_.find(id.URIRepresentation()); found != registered_.end()) {
        ManagedObject& object = *found->second;
        // An object that already has its values ignores the row, so unsaved edits are not replaced
        // by stored values.
        if (row && object.fault_) {
            fillFromRow(object, *object.entity_, *row, object.values_, object.storedReferences_);
            object.fault_ = false;
        }
        return found->second;
    }
    auto entity = coordinator_->managedObjectModel()->entityNamed(id.entityName);
    if (!entity) return nullptr;
    auto object = entity->makeObject();
    object->entity_ = entity;
    object->context_ = weak_from_this();
    object->id_ = id;
    object->fault_ = row == nullptr;
    if (row) fillFromRow(*object, *entity, *row, object->values_, object->storedReferences_);
    registerObject(object);
    if (row) object->awakeFromFetch();
    return object;
}

// Does not check that the row exists: an unknown permanent id yields a fault. A temporary id is
// found only while its object is registered.
std::shared_ptr<ManagedObject> ManagedObjectContext::objectWithID(const ManagedObjectID& id) {
    if (auto found = registered_.find(id.URIRepresentation()); found != registered_.end()) return found->second;
    if (!coordinator_ || id.isTemporaryID()) return nullptr;
    return registeredObject(id, nullptr);
}

// Unlike objectWithID, this reads the store unless the object is already loaded. A failed read
// returns the store's error, while a row that is not there returns the referential integrity error
// with the id's URI.
Result<std::shared_ptr<ManagedObject>> ManagedObjectContext::existingObjectWithID(const ManagedObjectID& id) {
    const Error missing(NSCocoaErrorDomain, NSManagedObjectReferentialIntegrityError, "The object does not exist",
                        Dictionary{{"NSAffectedObjectsErrorKey", Value(id.URIRepresentation())}});
    if (auto found = registered_.find(id.URIRepresentation()); found != registered_.end() && !found->second->fault_)
        return found->second;
    if (!coordinator_ || id.isTemporaryID() || !coordinator_->managedObjectModel()->entityNamed(id.entityName)) return missing;
    std::lock_guard lock(coordinator_->mutex());
    auto store = coordinator_->persistentStoreWithIdentifier(id.storeIdentifier);
    if (!store) return missing;
    auto row = store->loadRow(*coordinator_->managedObjectModel()->entityNamed(id.entityName), id.primaryKey);
    if (!row) return row.error();
    if (!*row) return missing;
    return registeredObject(id, &**row);
}

std::vector<std::shared_ptr<ManagedObject>>
ManagedObjectContext::objectsReferencing(ManagedObject& owner, const RelationshipDescription& relationship) {
    std::vector<std::shared_ptr<ManagedObject>> out;
    if (!coordinator_) return out;
    auto destination = coordinator_->managedObjectModel()->entityNamed(relationship.destinationEntity);
    if (!destination) return out;
    std::set<ManagedObject*> seen;
    // No stored row can refer to an owner that has not been saved, so for such an owner only the
    // unsaved objects are searched.
    if (!owner.id_.isTemporaryID()) {
        std::lock_guard lock(coordinator_->mutex());
        if (auto store = coordinator_->persistentStoreWithIdentifier(owner.id_.storeIdentifier)) {
            auto keys = store->rowsReferencing(*destination, relationship.inverseName, owner.id_.primaryKey);
            for (std::int64_t key : keys ? *keys : std::vector<std::int64_t>{}) {
                auto object = objectWithID(ManagedObjectID{destination->name(), store->identifier(), key, {}});
                if (!object || !seen.insert(object.get()).second) continue;
                // A changed object is checked below against its own, newer reference.
                if (!object->deleted_ && !object->updated_) out.push_back(object);
            }
        }
    }
    // Unsaved objects are judged by their current reference. One moved from owner A to owner B is
    // left out of A's stored rows above and is found here for B. The mutex is free again by now,
    // as objectForKey may fire a fault.
    for (const auto* list : {&inserted_, &updated_}) {
        for (const auto& object : *list) {
            if (object->entity_->name() != destination->name()) continue;
            if (object->objectForKey(relationship.inverseName).get() == &owner &&
                std::find(out.begin(), out.end(), object) == out.end())
                out.push_back(object);
        }
    }
    return out;
}

// Pending store writes are not looked at, since they are not tied to an entity.
bool ManagedObjectContext::hasPendingChanges(const std::string& entityName) const {
    for (const auto* list : {&inserted_, &updated_, &deleted_})
        for (const auto& object : *list)
            if (object->entity_->name() == entityName) return true;
    return false;
}

Result<std::vector<std::shared_ptr<ManagedObject>>> ManagedObjectContext::executeFetchRequest(const FetchRequest& request) {
    if (!coordinator_) return noStoreError();
    auto entity = coordinator_->managedObjectModel()->entityNamed(request.entityName);
    if (!entity) return Error(NSCocoaErrorDomain, NSCoreDataError, "No entity named " + request.entityName);
    for (const auto& sort : request.sortDescriptors)
        if (!entity->attributeNamed(sort.key))
            return Error(NSCocoaErrorDomain, NSCoreDataError, "No attribute to sort by named " + sort.key);

    const bool pending = hasPendingChanges(request.entityName);
    const auto stores = coordinator_->persistentStores();
    // A store can order only its own saved rows. With unsaved changes or several stores, the
    // order, offset and limit have to be applied here to the combined list.
    const bool inMemoryOrder = pending || stores.size() > 1;
    std::vector<std::shared_ptr<ManagedObject>> results;
    {
        // The lock ends with this block because the predicate and the sort below call valueForKey,
        // which may fire a fault and take the mutex itself.
        std::lock_guard lock(coordinator_->mutex());
        for (const auto& store : stores) {
            // With pending changes the values are loaded even if the request does not want them,
            // which saves a separate read per object when predicate and sort look at them.
            const bool withValues = request.includesPropertyValues || pending;
            auto rows = store->selectRows(*entity, request, withValues, !inMemoryOrder);
            if (!rows) return rows.error();
            for (const auto& row : *rows) {
                auto object = registeredObject(ManagedObjectID{entity->name(), store->identifier(), row.primaryKey, {}},
                                               withValues ? &row : nullptr);
                if (object) results.push_back(std::move(object));
            }
        }
    }
    if (pending) {
        auto matches = [&](ManagedObject& object) {
            return !request.predicate ||
                   request.predicate->evaluate([&](const std::string& key) { return object.valueForKey(key); });
        };
        // The store matched saved values, so edited objects are tested again. If the predicate is
        // age > 18, a row saved with 20 and edited to 15 is dropped here, and one saved with 15
        // and edited to 20 is added below.
        std::erase_if(results, [&](const auto& object) { return object->deleted_ || (object->updated_ && !matches(*object)); });
        std::set<ManagedObject*> present;
        for (const auto& object : results) present.insert(object.get());
        for (const auto* list : {&updated_, &inserted_})
            for (const auto& object : *list)
                if (object->entity_->name() == entity->name() && !present.count(object.get()) && matches(*object))
                    results.push_back(object);
    }
    if (inMemoryOrder) {
        if (!request.sortDescriptors.empty()) {
            // Ties in row order, the way the last key runs, as the store sorts them.
            const bool tiesDescending = !request.sortDescriptors.back().ascending;
            std::stable_sort(results.begin(), results.end(), [&](const auto& a, const auto& b) {
                for (const auto& sort : request.sortDescriptors) {
                    const int c = compareForSort(a->valueForKey(sort.key), b->valueForKey(sort.key));
                    if (c != 0) return sort.ascending ? c < 0 : c > 0;
                }
                // Unsaved objects all have row number 0, so they tie with each other and the
                // stable sort keeps them in the order they were appended.
                const auto x = a->objectID().primaryKey, y = b->objectID().primaryKey;
                return tiesDescending ? x > y : x < y;
            });
        }
        // The offset is capped at the list's size: offset 10 and limit 5 over 12 objects leave 2,
        // and offset 20 leaves none. A limit of 0 means no limit.
        results.erase(results.begin(), results.begin() + static_cast<long>(std::min(request.fetchOffset, results.size())));
        if (request.fetchLimit && results.size() > request.fetchLimit) results.resize(request.fetchLimit);
    }
    return results;
}

// Reads the stores alone, so unsaved changes do not show. With several stores, the rows of one
// follow those of the one before.
Result<std::vector<Dictionary>> ManagedObjectContext::executeDictionaryFetchRequest(const FetchRequest& request) {
    if (!coordinator_) return noStoreError();
    auto entity = coordinator_->managedObjectModel()->entityNamed(request.entityName);
    if (!entity) return Error(NSCocoaErrorDomain, NSCoreDataError, "No entity named " + request.entityName);
    std::vector<Dictionary> results;
    std::lock_guard lock(coordinator_->mutex());
    for (const auto& store : coordinator_->persistentStores()) {
        auto rows = store->selectDictionaries(*entity, request);
        if (!rows) return rows.error();
        std::move(rows->begin(), rows->end(), std::back_inserter(results));
    }
    return results;
}

Status ManagedObjectContext::enumerateDictionaryFetchRequest(const FetchRequest& request,
                                                             const std::function<void(Array& values)>& row) {
    if (!coordinator_) return noStoreError();
    auto entity = coordinator_->managedObjectModel()->entityNamed(request.entityName);
    if (!entity) return Error(NSCocoaErrorDomain, NSCoreDataError, "No entity named " + request.entityName);
    // The mutex is held for the whole enumeration, so the callback should be short and must not
    // wait for another thread that needs the stores. The first store that fails ends the
    // enumeration.
    std::lock_guard lock(coordinator_->mutex());
    for (const auto& store : coordinator_->persistentStores())
        if (Status status = store->enumerateDictionaryRows(*entity, request, row); !status) return status;
    return Status::success();
}

Result<std::size_t> ManagedObjectContext::countForFetchRequest(const FetchRequest& request) {
    if (!coordinator_) return noStoreError();
    auto entity = coordinator_->managedObjectModel()->entityNamed(request.entityName);
    if (!entity) return Error(NSCocoaErrorDomain, NSCoreDataError, "No entity named " + request.entityName);
    const auto stores = coordinator_->persistentStores();
    // One store without pending changes can count by itself and no object is created. Otherwise
    // the objects are fetched and counted, which also registers them in this context.
    if (!hasPendingChanges(request.entityName) && stores.size() == 1) {
        std::lock_guard lock(coordinator_->mutex());
        auto count = stores.front()->countRows(*entity, request);
        if (!count) return count.error();
        return static_cast<std::size_t>(*count);
    }
    // The rows after one row are counted in the store alone.
    if (request.fetchAfterPrimaryKey)
        return Error(NSCocoaErrorDomain, NSCoreDataError, "The rows after that row cannot be counted with unsaved changes");
    FetchRequest identities = request;
    identities.includesPropertyValues = false;
    auto objects = executeFetchRequest(identities);
    if (!objects) return objects.error();
    return objects->size();
}

// Gives the identities without creating or registering objects. Unsaved changes are not
// considered, and the ids of several stores are joined in store order without a common sort.
Result<std::vector<ManagedObjectID>> ManagedObjectContext::objectIDsForFetchRequest(const FetchRequest& request) {
    if (!coordinator_) return noStoreError();
    auto entity = coordinator_->managedObjectModel()->entityNamed(request.entityName);
    if (!entity) return Error(NSCocoaErrorDomain, NSCoreDataError, "No entity named " + request.entityName);
    std::vector<ManagedObjectID> ids;
    std::lock_guard lock(coordinator_->mutex());
    for (const auto& store : coordinator_->persistentStores()) {
        auto rows = store->selectRows(*entity, request, false, true);
        if (!rows) return rows.error();
        ids.reserve(ids.size() + rows->size());
        for (const auto& row : *rows) ids.push_back(ManagedObjectID{entity->name(), store->identifier(), row.primaryKey, {}});
    }
    return ids;
}

void ManagedObjectContext::addStoreWrite(StoreWrite write) { storeWrites_.push_back(std::move(write)); }

bool ManagedObjectContext::hasChanges() const {
    return !inserted_.empty() || !updated_.empty() || !deleted_.empty() || !storeWrites_.empty();
}

// Writes the pending changes in one transaction per store. The caller holds the coordinator's
// mutex and does the bookkeeping afterwards, as this leaves the change lists, flags and ids as
// they were.
Status ManagedObjectContext::writeChanges(const std::shared_ptr<PersistentStore>& insertStore) {
    auto storeOf = [&](const ManagedObject& object) {
        return coordinator_->persistentStoreWithIdentifier(object.id_.storeIdentifier);
    };
    std::vector<std::shared_ptr<PersistentStore>> involved;
    auto involve = [&](const std::shared_ptr<PersistentStore>& store) {
        if (std::find(involved.begin(), involved.end(), store) == involved.end()) involved.push_back(store);
    };
    // New objects and store writes go to insertStore, while updates and deletions go to the store
    // each object came from. Stores are looked up before a transaction begins, so a removed store
    // is reported with nothing to roll back.
    if (!inserted_.empty() || !storeWrites_.empty()) involve(insertStore);
    for (const auto* list : {&updated_, &deleted_}) {
        for (const auto& object : *list) {
            auto store = storeOf(*object);
            if (!store) return Error(NSCocoaErrorDomain, NSPersistentStoreSaveError, "An object's store was removed");
            involve(store);
        }
    }

    std::vector<std::shared_ptr<PersistentStore>> begun;
    // Rolls back the transactions still listed in begun and clears the provisional row numbers, so
    // the objects are as they were before the attempt.
    auto fail = [&](const Error& error) -> Status {
        for (const auto& store : begun) store->rollbackTransaction();
        for (const auto& object : inserted_) object->pendingPrimaryKey_ = 0;
        return error;
    };
    for (const auto& store : involved) {
        if (Status status = store->beginTransaction(); !status) return fail(status.error());
        begun.push_back(store);
    }

    // New objects get their row numbers before a row is written, so two of them can refer to each
    // other whatever their order. The maximum is read once per entity: with 41 as the highest
    // number, the next two objects get 42 and 43.
    std::map<std::string, std::int64_t> nextKey;
    for (const auto& object : inserted_) {
        const std::string& name = object->entity_->name();
        if (!nextKey.count(name)) {
            auto max = insertStore->maxPrimaryKey(*object->entity_);
            if (!max) return fail(max.error());
            nextKey[name] = *max + 1;
        }
        object->pendingPrimaryKey_ = nextKey[name]++;
    }
    // Gives the row number to store for a to-one relationship. A resolved pointer wins over a
    // stored number, a new target gives its provisional number, and a deleted or cleared target
    // gives null. It reads the maps directly, so it neither fires a fault nor takes the mutex
    // again.
    auto reference = [](ManagedObject& object, const std::string& relationship) -> Value {
        if (auto found = object.toOne_.find(relationship); found != object.toOne_.end()) {
            const auto& target = found->second;
            if (!target || target->deleted_) return Value();
            if (target->inserted_) return target->pendingPrimaryKey_ ? Value(target->pendingPrimaryKey_) : Value();
            return target->id_.isTemporaryID() ? Value() : Value(target->id_.primaryKey);
        }
        if (auto stored = object.storedReferences_.find(relationship); stored != object.storedReferences_.end())
            return Value(stored->second);
        return Value();
    };

    for (const auto& object : inserted_) {
        Dictionary values = object->values_;
        for (const auto& relationship : object->entity_->relationships()) {
            if (relationship.toMany) continue;
            Value target = reference(*object, relationship.name);
            // A new row simply leaves out an empty reference, whereas the update below must pass
            // null to clear the old one.
            if (!target.isNull()) values[relationship.name] = std::move(target);
        }
        if (Status status = insertStore->insertRow(*object->entity_, object->pendingPrimaryKey_, values); !status)
            return fail(status.error());
    }
    for (const auto& object : updated_) {
        Dictionary values;
        // An update carries the changed keys only, so other columns keep what another context may
        // have saved in them meanwhile.
        for (const auto& key : object->changedKeys_) {
            if (object->entity_->relationshipNamed(key)) {
                values[key] = reference(*object, key);
            } else {
                auto found = object->values_.find(key);
                values[key] = found == object->values_.end() ? Value() : found->second;
            }
        }
        if (Status status = storeOf(*object)->updateRow(*object->entity_, object->id_.primaryKey, values); !status)
            return fail(status.error());
    }
    for (const auto& object : deleted_) {
        if (Status status = storeOf(*object)->deleteRow(*object->entity_, object->id_.primaryKey); !status)
            return fail(status.error());
    }
    // These run after the object changes and inside the same transaction, so a failing write
    // undoes the objects' rows too.
    for (const auto& write : storeWrites_)
        if (Status status = write(*insertStore); !status) return fail(status.error());
    for (std::size_t i = 0; i < begun.size(); ++i) {
        if (Status status = begun[i]->commitTransaction(); !status) {
            // Stores that were already committed, and the one whose commit failed, leave the list
            // before the rollback. If the second of three fails, only the third is rolled back.
            begun.erase(begun.begin(), begun.begin() + static_cast<std::ptrdiff_t>(i + 1));
            return fail(status.error());
        }
    }
    return Status::success();
}

// Writes the changes, then brings the objects in line with the store and announces the result.
// With nothing to save it succeeds without posting a notification.
Status ManagedObjectContext::save() {
    if (!hasChanges()) return Status::success();
    if (!coordinator_) return noStoreError();
    Array insertedURIs, updatedURIs, deletedURIs;
    {
        std::lock_guard lock(coordinator_->mutex());
        const auto stores = coordinator_->persistentStores();
        if (stores.empty()) return noStoreError();
        // A failed write returns before the lists and flags are touched, so the changes stay
        // pending.
        if (Status status = writeChanges(stores.front()); !status) return status;

        for (const auto& object : inserted_) {
            // The object has to leave registered_ under its temporary URI before id_ changes, or
            // the old entry could no longer be found from the object.
            unregisterObject(*object);
            object->id_ = ManagedObjectID{object->entity_->name(), stores.front()->identifier(), object->pendingPrimaryKey_, {}};
            registerObject(object);
            object->inserted_ = false;
            object->pendingPrimaryKey_ = 0;
            object->changedKeys_.clear();
            insertedURIs.push_back(Value(object->id_.URIRepresentation()));
        }
        for (const auto& object : updated_) {
            object->updated_ = false;
            object->changedKeys_.clear();
            updatedURIs.push_back(Value(object->id_.URIRepresentation()));
        }
        for (const auto& object : deleted_) {
            // deleted_ stays set on the object, so code that still holds it, or a reference to it,
            // sees that it is gone.
            unregisterObject(*object);
            deletedURIs.push_back(Value(object->id_.URIRepresentation()));
        }
        inserted_.clear();
        updated_.clear();
        deleted_.clear();
        storeWrites_.clear();
    }
    // Posted once the mutex is free and the lists are empty, so an observer that fetches sees the
    // saved state. The URIs of new objects are the permanent ones.
    NotificationCenter::defaultCenter().post(NSManagedObjectContextDidSaveNotification, this,
                                             Dictionary{{"inserted", Value(std::move(insertedURIs))},
                                                        {"updated", Value(std::move(updatedURIs))},
                                                        {"deleted", Value(std::move(deletedURIs))}});
    return Status::success();
}

void ManagedObjectContext::turnIntoFault(ManagedObject& object) {
    // A new object has no row to read back, so its values would be lost.
    if (object.inserted_ || object.id_.isTemporaryID()) return;
    if (object.updated_) {
        std::erase_if(updated_, [&](const auto& candidate) { return candidate.get() == &object; });
        object.updated_ = false;
    }
    object.values_.clear();
    object.toOne_.clear();
    object.storedReferences_.clear();
    object.changedKeys_.clear();
    object.fault_ = true;
    // The hook runs after the state is cleared. A value it reads through an accessor is loaded
    // from the store again.
    object.didTurnIntoFault();
}

void ManagedObjectContext::refreshObject(const std::shared_ptr<ManagedObject>& object, bool mergeChanges) {
    if (!object || object->context_.lock().get() != this) return;
    // With mergeChanges set, an object with unsaved changes is left as it is. Without it, unsaved
    // edits are discarded and the next access reads the row.
    if (mergeChanges && object->hasChanges()) return;
    turnIntoFault(*object);
}

void ManagedObjectContext::reset() {
    // The objects are moved out first, so the context is already empty when the hooks below run,
    // and the local map keeps the objects alive until the loop ends.
    auto objects = std::move(registered_);
    registered_.clear();
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    storeWrites_.clear();
    for (auto& [uri, object] : objects) {
        object->context_.reset();
        object->toOne_.clear(); // a detached object's references would keep others alive
        object->inserted_ = object->updated_ = false;
        object->changedKeys_.clear();
        object->didTurnIntoFault();
    }
}

// Takes over another context's save. Updated objects become faults, so their new rows are read on
// next access, but objects with unsaved changes here keep them. Inserted URIs need no work, as a
// later fetch finds the new rows.
void ManagedObjectContext::mergeChangesFromContextDidSaveNotification(const Notification& notification) {
    for (const Value& uri : notification.userInfo.count("updated") ? notification.userInfo.at("updated").array() : Array{}) {
        auto found = registered_.find(uri.string());
        if (found != registered_.end() && !found->second->hasChanges()) turnIntoFault(*found->second);
    }
    for (const Value& uri : notification.userInfo.count("deleted") ? notification.userInfo.at("deleted").array() : Array{}) {
        auto found = registered_.find(uri.string());
        if (found == registered_.end()) continue;
        // This copy keeps the object alive while it is taken off the lists. Its unsaved edits are
        // dropped, since the row they belong to has been deleted.
        auto object = found->second;
        std::erase(updated_, object);
        object->updated_ = false;
        object->deleted_ = true;
        registered_.erase(found);
    }
}

} // namespace platform
