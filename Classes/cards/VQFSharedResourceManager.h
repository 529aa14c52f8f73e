#pragma once

#include "platform/system/AttachedValues.h"

#include <map>
#include <memory>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

// A thread-safe cache of objects that several owners share: each object lives under a text key
// with the set of owners that retain it, and goes when the last of them releases it. Owners are
// told apart by an identifier the manager attaches to them on first use; each owner also keeps,
// per manager, the keys it retains, so one call releases all it holds (from its destructor).
//
// Reads run alongside each other; every other operation excludes all others, including the
// changes to the owners' attached values. An owner's attached values are touched only under the
// manager's lock, so an owner used with several managers must not be used from several threads
// at once. Objects dropped by an operation are destroyed after the lock is released, so their
// destructors may call the manager again.
class VQFSharedResourceManager {
public:
    using Object = std::shared_ptr<const void>;

    // Attached-value keys on owners.
    static constexpr const char* kOwnerIdentifierKey = "sharedResourceCacheUniqueIdentifier";
    static constexpr const char* kOwnerKeySetsKey = "vqf_dictionaryOfSharedResourceIdentifiersAndSets";

    VQFSharedResourceManager();

    // The object under the key, with the owner added to its retainers; none (and no entry) when
    // the key has none. The owner gets its identifier either way.
    Object retainObjectForKey(const std::string& key, platform::AttachedValues& owner);
    template <typename T>
    std::shared_ptr<const T> retainObjectForKey(const std::string& key, platform::AttachedValues& owner) {
        return std::static_pointer_cast<const T>(retainObjectForKey(key, owner));
    }
    // None for an empty key or a key without entry. Retains nothing.
    Object objectForKey(const std::string& key) const;
    // Stores the object under the key (replacing one there) with the owner among its retainers.
    Object insertObject(Object object, const std::string& key, platform::AttachedValues& owner);
    // Only for a key that has an entry; its retainers stay.
    void replaceObject(Object object, const std::string& key);
    // Releases every key the owner retains in this manager.
    void releaseAllRetainedObjectsForRetainer(platform::AttachedValues& owner);
    // The key stays in the owner's key set; a later release of everything repeats it harmlessly.
    void releaseObjectForKey(const std::string& key, platform::AttachedValues& owner);

    const std::string& identifier() const { return identifier_; }
    const std::string& workerQueueLabel() const { return workerQueueLabel_; }
    std::size_t numberOfEntries() const;
    // The retainer identifiers of an entry (empty for none), for inspection.
    std::set<std::string> retainerIdentifiersForKey(const std::string& key) const;

    // The owner's identifier, none before its first retain or insert in any manager.
    static std::string sharedResourceCacheUniqueIdentifier(const platform::AttachedValues& owner);
    // The keys the owner retains in the manager with that identifier.
    static std::set<std::string> setOfRetainedSharedResourceKeys(const platform::AttachedValues& owner,
                                                                 const std::string& managerIdentifier);

    // Both process-wide counters (managers and owners) start again at 1.
    static void resetIdentifierCountersForTesting();

private:
    struct Information {
        std::set<std::string> setOfRetainerIdentifiers;
        Object object;
    };
    using Dropped = std::vector<Object>;

    std::string ownerIdentifier(platform::AttachedValues& owner);
    void recordKey(platform::AttachedValues& owner, const std::string& key);
    void privateRelease(const std::string& key, const std::string& retainerIdentifier, Dropped& dropped);

    std::string identifier_;
    std::string workerQueueLabel_;
    mutable std::shared_mutex mutex_;
    std::map<std::string, Information> objectCacheDictionary_;
};
