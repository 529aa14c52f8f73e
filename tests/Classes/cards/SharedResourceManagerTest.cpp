/*
 * Checks a cache whose entries live as long as some owner retains them. Owners are AttachedValues
 * objects: the cache gives each an identifier and keeps in it the set of keys it retained, one set
 * per manager. The tests follow entries through insertion, retaining, replacement and release,
 * then let a stored object call back into the manager and let several threads share a few keys.
 * Most of them end by checking that no entry is left.
 */
#include "Classes/cards/VQFSharedResourceManager.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Manager = VQFSharedResourceManager;
using platform::AttachedValues;

// The cache stores type-erased pointers, so valueOf() may be used only on objects made here;
// another type or a null pointer would be undefined behaviour.
std::shared_ptr<const void> object(int value) { return std::make_shared<const int>(value); }
int valueOf(const Manager::Object& o) { return *std::static_pointer_cast<const int>(o); }

class SharedResourceManagerTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
};

TEST_F(SharedResourceManagerTest, IdentifiersCountFromOneForManagersAndOwners) {
    // Numbers are given out in order of construction, so a manager created before these two would
    // shift the expected values.
    Manager first, second;
    EXPECT_EQ(first.identifier(), "1");
    EXPECT_EQ(second.identifier(), "2");
    EXPECT_EQ(first.workerQueueLabel(), "com.varnello.sharedResourceManager.workerQueue");

    // Owners are numbered separately from managers, at their first use with any manager rather
    // than at construction: a is used first and gets "1", b gets "2".
    AttachedValues a, b;
    // Retaining an absent key makes no entry but names the owner.
    EXPECT_FALSE(first.retainObjectForKey("missing", a));
    EXPECT_EQ(first.numberOfEntries(), 0u);
    EXPECT_EQ(Manager::sharedResourceCacheUniqueIdentifier(a), "1");
    second.insertObject(object(1), "k", b);
    EXPECT_EQ(Manager::sharedResourceCacheUniqueIdentifier(b), "2");
    second.insertObject(object(2), "k2", a);
    EXPECT_EQ(Manager::sharedResourceCacheUniqueIdentifier(a), "1"); // kept across managers
    // The key sets are kept apart by manager identifier. Owner a inserted k2 into the second
    // manager only, and its failed retain of "missing" left no key under the first.
    EXPECT_EQ(Manager::setOfRetainedSharedResourceKeys(a, "2"), std::set<std::string>{"k2"});
    EXPECT_TRUE(Manager::setOfRetainedSharedResourceKeys(a, "1").empty());
}

TEST_F(SharedResourceManagerTest, EntryLivesWhileAnyOwnerRetainsIt) {
    Manager manager;
    AttachedValues a, b, stranger;
    auto stored = manager.insertObject(object(7), "key", a);
    EXPECT_EQ(valueOf(stored), 7);
    EXPECT_EQ(manager.retainObjectForKey("key", b), stored);
    EXPECT_EQ(manager.retainObjectForKey("key", b), stored); // a set: b counts once
    // Insertion counts as retaining, so the two retainers are a, which inserted the object, and b.
    // One release from each is enough to remove the entry, even though b retained twice.
    EXPECT_EQ(manager.retainerIdentifiersForKey("key").size(), 2u);

    manager.releaseAllRetainedObjectsForRetainer(stranger); // never retained: nothing
    manager.releaseObjectForKey("key", a);
    EXPECT_EQ(manager.objectForKey("key"), stored);
    manager.releaseObjectForKey("key", b);
    EXPECT_FALSE(manager.objectForKey("key"));
    EXPECT_EQ(manager.numberOfEntries(), 0u);
    EXPECT_FALSE(manager.objectForKey(""));
    // The released key stays in the owner's set; releasing everything repeats it harmlessly.
    EXPECT_EQ(Manager::setOfRetainedSharedResourceKeys(a, manager.identifier()), std::set<std::string>{"key"});
    manager.releaseAllRetainedObjectsForRetainer(a);
    EXPECT_TRUE(Manager::setOfRetainedSharedResourceKeys(a, manager.identifier()).empty());
}

TEST_F(SharedResourceManagerTest, InsertAndReplaceChangeWhatEveryOwnerSees) {
    Manager manager;
    AttachedValues a, b;
    manager.insertObject(object(1), "key", a);
    manager.retainObjectForKey("key", b);
    // Inserting under an existing key swaps the object and keeps the owners already there, so a
    // goes on retaining the key and sees the new value.
    manager.insertObject(object(2), "key", b);
    EXPECT_EQ(valueOf(manager.objectForKey("key")), 2);
    manager.replaceObject(object(3), "key");
    EXPECT_EQ(valueOf(manager.retainObjectForKey("key", a)), 3);
    EXPECT_EQ(manager.retainerIdentifiersForKey("key").size(), 2u);

    // Replacing works only on an existing entry. With no owner given, a new entry would have
    // nobody to release it, and none is made.
    manager.replaceObject(object(4), "absent");
    EXPECT_FALSE(manager.objectForKey("absent"));
    EXPECT_EQ(manager.numberOfEntries(), 1u);

    manager.releaseAllRetainedObjectsForRetainer(a);
    manager.releaseAllRetainedObjectsForRetainer(b);
    EXPECT_EQ(manager.numberOfEntries(), 0u);
}

// An object whose destructor asks the manager again, as an owner stored in the cache would.
struct CallsBack {
    // These pointers own nothing: the manager, the owner and the flag must all outlive the stored
    // object.
    Manager* manager;
    AttachedValues* owner;
    bool* ran;
    // Dropping an object enters the manager again through two of its methods. If the manager
    // destroyed the object while holding a non-recursive lock, these calls would deadlock.
    ~CallsBack() {
        manager->releaseAllRetainedObjectsForRetainer(*owner);
        (void)manager->objectForKey("other");
        *ran = true;
    }
};

// The stored object is dropped in three ways: by its last owner's release, by replaceObject, and
// by an insertion under the same key.
TEST_F(SharedResourceManagerTest, DroppedObjectMayCallTheManagerFromItsDestructor) {
    Manager manager;
    AttachedValues a, inner;
    bool released = false, replaced = false, overwritten = false;
    manager.insertObject(std::make_shared<const CallsBack>(CallsBack{&manager, &inner, &released}), "k", a);
    manager.releaseObjectForKey("k", a);
    EXPECT_TRUE(released);

    manager.insertObject(std::make_shared<const CallsBack>(CallsBack{&manager, &inner, &replaced}), "k", a);
    manager.replaceObject(object(1), "k");
    EXPECT_TRUE(replaced);
    manager.insertObject(std::make_shared<const CallsBack>(CallsBack{&manager, &inner, &overwritten}), "k", a);
    manager.insertObject(object(2), "k", a);
    EXPECT_TRUE(overwritten);
    manager.releaseAllRetainedObjectsForRetainer(a);
    EXPECT_EQ(manager.numberOfEntries(), 0u);
}

// Eight threads, each with its own owner, compete for five keys. Two threads may both miss a key
// and both insert it; the later insertion then replaces the object and joins the owners.
TEST_F(SharedResourceManagerTest, ConcurrentOwnersLeaveNoEntry) {
    Manager manager;
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&manager, t] {
            AttachedValues owner;
            for (int i = 0; i < kRounds; ++i) {
                const std::string key = "key" + std::to_string(i % 5);
                if (!manager.retainObjectForKey(key, owner)) manager.insertObject(object(t), key, owner);
                (void)manager.objectForKey(key);
                // The two releases can follow each other for one key: at i = 21, key1 is released
                // alone and then again with everything else, which must do no harm.
                if (i % 3 == 0) manager.releaseObjectForKey(key, owner);
                if (i % 7 == 0) manager.releaseAllRetainedObjectsForRetainer(owner);
            }
            // The owner is about to go out of scope, and an entry it still retained would stay and
            // fail the count after the joins.
            manager.releaseAllRetainedObjectsForRetainer(owner);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(manager.numberOfEntries(), 0u);
}

} // namespace
