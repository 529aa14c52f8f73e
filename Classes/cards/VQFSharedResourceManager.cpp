#include "Classes/cards/VQFSharedResourceManager.h"

#include "platform/foundation/ResetRegistry.h"

#include <atomic>
#include <mutex>

using platform::Array;
using platform::AttachedValues;
using platform::Dictionary;
using platform::Value;

namespace {

std::atomic<long> managerCounter{0};
std::atomic<long> ownerCounter{0};

[[maybe_unused]] const bool registered =
    platform::ResetRegistry::add(&VQFSharedResourceManager::resetIdentifierCountersForTesting);

std::set<std::string> keySetFromValue(const Value& value) {
    std::set<std::string> keys;
    for (const Value& key : value.array())
        if (key.isString()) keys.insert(key.string());
    return keys;
}

Value valueFromKeySet(const std::set<std::string>& keys) {
    Array array;
    for (const std::string& key : keys) array.emplace_back(key);
    return Value(std::move(array));
}

Dictionary keySets(const AttachedValues& owner) {
    return owner.attachedValue(VQFSharedResourceManager::kOwnerKeySetsKey).dictionary();
}

void setKeySet(AttachedValues& owner, const std::string& managerIdentifier, const std::set<std::string>& keys) {
    Dictionary sets = keySets(owner);
    sets.insert_or_assign(managerIdentifier, valueFromKeySet(keys));
    owner.setAttachedValue(VQFSharedResourceManager::kOwnerKeySetsKey, Value(std::move(sets)));
}

} // namespace

VQFSharedResourceManager::VQFSharedResourceManager()
    : identifier_(std::to_string(++managerCounter)), workerQueueLabel_("com.varnello.sharedResourceManager.workerQueue") {}

void VQFSharedResourceManager::resetIdentifierCountersForTesting() {
    managerCounter = 0;
    ownerCounter = 0;
}

std::string VQFSharedResourceManager::sharedResourceCacheUniqueIdentifier(const AttachedValues& owner) {
    return owner.attachedValue(kOwnerIdentifierKey).string();
}

std::set<std::string> VQFSharedResourceManager::setOfRetainedSharedResourceKeys(const AttachedValues& owner,
                                                                                const std::string& managerIdentifier) {
    return keySetFromValue(owner.attachedValue(kOwnerKeySetsKey)[managerIdentifier]);
}

std::string VQFSharedResourceManager::ownerIdentifier(AttachedValues& owner) {
    std::string identifier = sharedResourceCacheUniqueIdentifier(owner);
    if (identifier.empty()) {
        identifier = std::to_string(++ownerCounter);
        owner.setAttachedValue(kOwnerIdentifierKey, Value(identifier));
    }
    return identifier;
}

void VQFSharedResourceManager::recordKey(AttachedValues& owner, const std::string& key) {
    std::set<std::string> keys = setOfRetainedSharedResourceKeys(owner, identifier_);
    if (keys.insert(key).second) setKeySet(owner, identifier_, keys);
}

void VQFSharedResourceManager::privateRelease(const std::string& key, const std::string& retainerIdentifier, Dropped& dropped) {
    auto it = objectCacheDictionary_.find(key);
    if (it == objectCacheDictionary_.end()) return;
    it->second.setOfRetainerIdentifiers.erase(retainerIdentifier);
    if (!it->second.setOfRetainerIdentifiers.empty()) return;
    dropped.push_back(std::move(it->second.object));
    objectCacheDictionary_.erase(it);
}

VQFSharedResourceManager::Object VQFSharedResourceManager::retainObjectForKey(const std::string& key, AttachedValues& owner) {
    std::unique_lock lock(mutex_);
    const std::string retainer = ownerIdentifier(owner);
    auto it = objectCacheDictionary_.find(key);
    if (it == objectCacheDictionary_.end()) return nullptr;
    it->second.setOfRetainerIdentifiers.insert(retainer);
    recordKey(owner, key);
    return it->second.object;
}

VQFSharedResourceManager::Object VQFSharedResourceManager::objectForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    std::shared_lock lock(mutex_);
    auto it = objectCacheDictionary_.find(key);
    return it == objectCacheDictionary_.end() ? nullptr : it->second.object;
}

VQFSharedResourceManager::Object VQFSharedResourceManager::insertObject(Object object, const std::string& key,
                                                                        AttachedValues& owner) {
    Object replaced;
    std::unique_lock lock(mutex_);
    const std::string retainer = ownerIdentifier(owner);
    Information& information = objectCacheDictionary_[key];
    replaced = std::exchange(information.object, std::move(object));
    information.setOfRetainerIdentifiers.insert(retainer);
    recordKey(owner, key);
    Object stored = information.object;
    lock.unlock();
    return stored;
}

void VQFSharedResourceManager::replaceObject(Object object, const std::string& key) {
    std::unique_lock lock(mutex_);
    auto it = objectCacheDictionary_.find(key);
    if (it == objectCacheDictionary_.end()) return;
    std::swap(it->second.object, object);
    lock.unlock(); // the replaced object, now in `object`, goes outside the lock
}

void VQFSharedResourceManager::releaseAllRetainedObjectsForRetainer(AttachedValues& owner) {
    Dropped dropped;
    std::unique_lock lock(mutex_);
    const std::string retainer = sharedResourceCacheUniqueIdentifier(owner);
    if (retainer.empty()) return;
    std::set<std::string> keys = setOfRetainedSharedResourceKeys(owner, identifier_);
    for (const std::string& key : keys) privateRelease(key, retainer, dropped);
    if (!keys.empty()) setKeySet(owner, identifier_, {});
    lock.unlock();
}

void VQFSharedResourceManager::releaseObjectForKey(const std::string& key, AttachedValues& owner) {
    Dropped dropped;
    std::unique_lock lock(mutex_);
    const std::string retainer = sharedResourceCacheUniqueIdentifier(owner);
    if (!retainer.empty()) privateRelease(key, retainer, dropped);
    lock.unlock();
}

std::size_t VQFSharedResourceManager::numberOfEntries() const {
    std::shared_lock lock(mutex_);
    return objectCacheDictionary_.size();
}

std::set<std::string> VQFSharedResourceManager::retainerIdentifiersForKey(const std::string& key) const {
    std::shared_lock lock(mutex_);
    auto it = objectCacheDictionary_.find(key);
    return it == objectCacheDictionary_.end() ? std::set<std::string>{} : it->second.setOfRetainerIdentifiers;
}
