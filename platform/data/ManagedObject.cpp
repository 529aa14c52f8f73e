/*
 * Keeps an object's attribute values and to-one references, loads them on first use and notes
 * which keys were written. Accessors that need stored state call fire first, which has the context
 * read the row into values_ and storedReferences_. Setters then go through markChanged, which
 * records the key and puts a saved object on the context's list of updates. A to-one reference
 * starts as a row number and becomes a pointer when first read, while a to-many relationship has
 * no storage here and is worked out from the inverse side.
 */
#include "platform/data/ManagedObject.h"

#include "platform/data/ManagedObjectContext.h"

#include <algorithm>

namespace platform {

void ManagedObject::fire() {
    if (!fault_) return;
    if (auto context = context_.lock()) context->fireFault(*this);
    fault_ = false;
}

void ManagedObject::markChanged(const std::string& key) {
    changedKeys_.insert(key);
    if (auto context = context_.lock()) context->objectDidChange(*this);
}

Value ManagedObject::valueForKey(const std::string& key) { return primitiveValueForKey(key); }

void ManagedObject::setValueForKey(const Value& value, const std::string& key) {
    willChangeValueForKey(key);
    setPrimitiveValueForKey(value, key);
    didChangeValueForKey(key);
}

Value ManagedObject::primitiveValueForKey(const std::string& key) {
    fire();
    auto found = values_.find(key);
    return found == values_.end() ? Value() : found->second;
}

void ManagedObject::setPrimitiveValueForKey(const Value& value, const std::string& key) {
    const AttributeDescription* attribute = entity_->attributeNamed(key);
    if (!attribute) return;
    // The row has to be loaded before the new value is stored, since a later load would write the
    // old value over it.
    fire();
    Value stored = EntityDescription::coerced(value, attribute->type);
    // Null is kept as the absence of the key. The key still enters changedKeys_, so a save writes
    // null to the row.
    if (stored.isNull())
        values_.erase(key);
    else
        values_[key] = std::move(stored);
    markChanged(key);
}

std::shared_ptr<ManagedObject> ManagedObject::objectForKey(const std::string& relationship) {
    const RelationshipDescription* description = entity_->relationshipNamed(relationship);
    if (!description || description->toMany) return nullptr;
    fire();
    if (auto found = toOne_.find(relationship); found != toOne_.end()) {
        // A deleted target stays in the map but reads as null.
        if (found->second && found->second->isDeleted()) return nullptr;
        return found->second;
    }
    auto stored = storedReferences_.find(relationship);
    if (stored == storedReferences_.end()) return nullptr;
    auto context = context_.lock();
    if (!context) return nullptr;
    // The reference holds a row number alone, so the target is looked up in the store this object
    // came from.
    ManagedObjectID target{description->destinationEntity, id_.storeIdentifier, stored->second, {}};
    auto object = context->objectWithID(target);
    toOne_[relationship] = object;
    storedReferences_.erase(stored);
    return object && !object->isDeleted() ? object : nullptr;
}

void ManagedObject::setObjectForKey(const std::shared_ptr<ManagedObject>& object, const std::string& relationship) {
    const RelationshipDescription* description = entity_->relationshipNamed(relationship);
    if (!description || description->toMany) return;
    if (object && object->entity().name() != description->destinationEntity) return;
    fire();
    willChangeValueForKey(relationship);
    storedReferences_.erase(relationship);
    // A null pointer is stored too: it marks the reference as cleared, which differs from having
    // no entry.
    toOne_[relationship] = object;
    markChanged(relationship);
    didChangeValueForKey(relationship);
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObject::objectsForKey(const std::string& relationship) {
    const RelationshipDescription* description = entity_->relationshipNamed(relationship);
    auto context = context_.lock();
    if (!description || !description->toMany || !context) return {};
    return context->objectsReferencing(*this, *description);
}

void ManagedObject::addObjectForKey(const std::shared_ptr<ManagedObject>& object, const std::string& relationship) {
    const RelationshipDescription* description = entity_->relationshipNamed(relationship);
    if (!object || !description || !description->toMany) return;
    // Adding to a to-many relationship sets the to-one reference on the other object, so this
    // object is not marked as changed.
    object->setObjectForKey(shared_from_this(), description->inverseName);
}

void ManagedObject::removeObjectForKey(const std::shared_ptr<ManagedObject>& object, const std::string& relationship) {
    const RelationshipDescription* description = entity_->relationshipNamed(relationship);
    if (!object || !description || !description->toMany) return;
    // An object that by now points to another owner is left alone.
    if (object->objectForKey(description->inverseName).get() == this) object->setObjectForKey(nullptr, description->inverseName);
}

std::uint64_t ManagedObject::addObserverForKey(const std::string& key, Observer observer) {
    const std::uint64_t token = nextObserver_++;
    observers_.emplace(token, std::make_pair(key, std::move(observer)));
    return token;
}

void ManagedObject::removeObserver(std::uint64_t token) { observers_.erase(token); }

void ManagedObject::willChangeValueForKey(const std::string&) {}

void ManagedObject::didChangeValueForKey(const std::string& key) {
    // The observers are copied first, so one of them may add or remove observers during the calls
    // without upsetting the loop.
    std::vector<Observer> interested;
    for (const auto& [token, entry] : observers_)
        if (entry.first == key) interested.push_back(entry.second);
    for (const auto& observer : interested) observer(*this, key);
}

} // namespace platform
