#pragma once

#include "platform/data/EntityDescription.h"
#include "platform/data/ManagedObjectID.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class ManagedObjectContext;

// A stored object: attribute values by name and relationships to other objects of the same
// context. Use it only where its context may be used (its queue). A fault holds its identity
// alone and reads its row on first access. Subclasses add typed accessors and behaviour.
class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
public:
    using Observer = std::function<void(ManagedObject& object, const std::string& key)>;

    ManagedObject() = default;
    virtual ~ManagedObject() = default;
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const EntityDescription& entity() const { return *entity_; }
    const ManagedObjectID& objectID() const { return id_; }
    std::shared_ptr<ManagedObjectContext> managedObjectContext() const { return context_.lock(); }

    bool isFault() const { return fault_; }
    bool isInserted() const { return inserted_; }
    bool isUpdated() const { return updated_; }
    bool isDeleted() const { return deleted_; }
    bool hasChanges() const { return inserted_ || updated_ || deleted_; }

    // Attributes. The setter announces the change to observers of the key.
    Value valueForKey(const std::string& key);
    void setValueForKey(const Value& value, const std::string& key);
    // Without announcement; values are converted to the attribute's type.
    Value primitiveValueForKey(const std::string& key);
    void setPrimitiveValueForKey(const Value& value, const std::string& key);

    // Relationships. A to-many relationship is the set of objects whose inverse names this one.
    std::shared_ptr<ManagedObject> objectForKey(const std::string& relationship);
    void setObjectForKey(const std::shared_ptr<ManagedObject>& object, const std::string& relationship);
    std::vector<std::shared_ptr<ManagedObject>> objectsForKey(const std::string& relationship);
    void addObjectForKey(const std::shared_ptr<ManagedObject>& object, const std::string& relationship);
    void removeObjectForKey(const std::shared_ptr<ManagedObject>& object, const std::string& relationship);

    // Key-value observing: observers of a key hear its didChange; pairs nest.
    std::uint64_t addObserverForKey(const std::string& key, Observer observer);
    void removeObserver(std::uint64_t token);
    void willChangeValueForKey(const std::string& key);
    void didChangeValueForKey(const std::string& key);

    virtual void awakeFromInsert() {}
    virtual void awakeFromFetch() {}
    virtual void didTurnIntoFault() {}

private:
    friend class ManagedObjectContext;

    void fire();
    void markChanged(const std::string& key);

    std::shared_ptr<const EntityDescription> entity_;
    std::weak_ptr<ManagedObjectContext> context_;
    ManagedObjectID id_;
    Dictionary values_;
    std::map<std::string, std::shared_ptr<ManagedObject>> toOne_; // resolved references
    std::map<std::string, std::int64_t> storedReferences_;        // row numbers not yet resolved
    std::set<std::string> changedKeys_;
    std::map<std::uint64_t, std::pair<std::string, Observer>> observers_;
    std::uint64_t nextObserver_ = 1;
    std::int64_t pendingPrimaryKey_ = 0; // during a save
    bool fault_ = false;
    bool inserted_ = false;
    bool updated_ = false;
    bool deleted_ = false;
};

} // namespace platform
