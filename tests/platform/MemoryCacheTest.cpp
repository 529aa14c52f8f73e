/*
 * Exercises a keyed cache bounded by total cost and by entry count. Storing or looking up an entry
 * makes it the most recent, and going over a limit drops entries from the oldest end. The tests
 * read the running cost and count after each kind of change, the last time after four threads have
 * worked on one cache together.
 */
#include "platform/foundation/MemoryCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::MemoryCache;

TEST(MemoryCacheTest, KeepsReplacesAndRemoves) {
    MemoryCache<std::string, std::shared_ptr<int>> cache("Image cache");
    EXPECT_EQ(cache.name(), "Image cache");
    EXPECT_FALSE(cache.objectForKey("a"));
    cache.setObject("a", std::make_shared<int>(1), 10);
    // Replacing an entry swaps its cost too: the total becomes 4, not 14.
    cache.setObject("a", std::make_shared<int>(2), 4);
    EXPECT_EQ(**cache.objectForKey("a"), 2);
    EXPECT_EQ(cache.totalCost(), 4u);
    cache.removeObjectForKey("a");
    EXPECT_FALSE(cache.objectForKey("a"));
    EXPECT_EQ(cache.totalCost(), 0u);
}

TEST(MemoryCacheTest, LimitsEvictTheLeastRecentlyUsed) {
    MemoryCache<std::string, int> cache;
    cache.setTotalCostLimit(10);
    cache.setObject("a", 1, 4);
    cache.setObject("b", 2, 4);
    ASSERT_TRUE(cache.objectForKey("a")); // "b" is now the older
    // The total would be 12 against a limit of 10, so "b" goes and 8 remains.
    cache.setObject("c", 3, 4);
    EXPECT_TRUE(cache.objectForKey("a"));
    EXPECT_FALSE(cache.objectForKey("b"));
    EXPECT_TRUE(cache.objectForKey("c"));
    EXPECT_EQ(cache.totalCost(), 8u);

    cache.setObject("giant", 4, 11); // costlier than the whole limit: kept by nobody
    EXPECT_FALSE(cache.objectForKey("giant"));
    // The refused entry does not leave the others in place: "a" and "c" are gone as well.
    EXPECT_EQ(cache.totalCost(), 0u);

    MemoryCache<int, int> counted;
    for (int i = 0; i < 5; ++i) counted.setObject(i, i);
    // Lowering the limit trims at once, without waiting for the next insertion; of keys 0 to 4 the
    // newest two stay.
    counted.setCountLimit(2);
    EXPECT_EQ(counted.count(), 2u);
    EXPECT_TRUE(counted.objectForKey(4));
    EXPECT_FALSE(counted.objectForKey(2));
    counted.removeAllObjects();
    EXPECT_EQ(counted.count(), 0u);
}

TEST(MemoryCacheTest, SurvivesConcurrentUse) {
    MemoryCache<int, std::shared_ptr<std::string>> cache;
    cache.setCountLimit(64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5000; ++i) {
                // 7 and 100 share no factor, so each thread walks through all 100 keys, and with
                // room for 64 there is constant eviction.
                int key = (i * 7 + t) % 100;
                cache.setObject(key, std::make_shared<std::string>(std::to_string(key)), 1);
                // The value is derived from the key, so a hit can be checked whichever thread
                // stored it; a miss is normal here.
                if (auto hit = cache.objectForKey((key + 3) % 100)) {
                    EXPECT_EQ(**hit, std::to_string((key + 3) % 100));
                }
                if (i % 97 == 0) cache.removeObjectForKey(key);
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_LE(cache.count(), 64u);
    // Each entry costs 1, so the two figures differ if a replacement, removal or eviction was
    // counted wrongly.
    EXPECT_EQ(cache.totalCost(), cache.count());
}
