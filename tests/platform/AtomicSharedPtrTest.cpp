#include "platform/foundation/AtomicSharedPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::AtomicSharedPtr;

namespace {

// Two copies of one number: a reader that sees them differ saw a half-made or freed object.
struct Pair {
    explicit Pair(int n) : a(n), b(n) { ++live; }
    ~Pair() {
        --live;
        a = b = -1;
    }
    int a, b;
    static inline std::atomic<int> live{0};
};

} // namespace

TEST(AtomicSharedPtr, ExchangeAndCompareExchangeHandBackWhatTheyFound) {
    AtomicSharedPtr<Pair> slot;
    EXPECT_EQ(slot.load(), nullptr);
    auto first = std::make_shared<Pair>(1);
    slot.store(first);
    EXPECT_EQ(slot.exchange(std::make_shared<Pair>(2)), first);

    // A stale expectation fails and learns the current value; a current one replaces it.
    auto expected = first;
    EXPECT_FALSE(slot.compare_exchange_strong(expected, nullptr));
    ASSERT_TRUE(expected);
    EXPECT_EQ(expected->a, 2);
    EXPECT_TRUE(slot.compare_exchange_strong(expected, first));
    EXPECT_EQ(slot.load(), first);
}

TEST(AtomicSharedPtr, AnObjectLetGoIsDestroyedOutsideTheHold) {
    // A destructor that reads the slot would wait for ever if it ran while the slot was held.
    struct ReadsSlot {
        AtomicSharedPtr<ReadsSlot>* slot;
        ~ReadsSlot() { (void)slot->load(); }
    };
    AtomicSharedPtr<ReadsSlot> slot;
    slot.store(std::shared_ptr<ReadsSlot>(new ReadsSlot{&slot}));
    slot.store(std::shared_ptr<ReadsSlot>(new ReadsSlot{&slot}));
    auto current = slot.load();
    EXPECT_TRUE(slot.compare_exchange_strong(current, nullptr));
    current.reset();
    EXPECT_EQ(slot.load(), nullptr);
}

TEST(AtomicSharedPtr, ReadersOnOtherThreadsSeeOnlyWholeObjectsWhileWritersReplaceThem) {
    {
        AtomicSharedPtr<Pair> slot;
        slot.store(std::make_shared<Pair>(0));
        std::atomic<bool> torn{false};
        std::vector<std::thread> threads;
        for (int w = 0; w < 2; ++w)
            threads.emplace_back([&, w] {
                for (int i = 1; i <= 20000; ++i) {
                    auto mine = std::make_shared<Pair>(i);
                    if (i % 3 == w) {
                        auto seen = slot.load();
                        (void)slot.compare_exchange_strong(seen, mine);
                    } else {
                        slot.store(mine);
                    }
                }
            });
        for (int r = 0; r < 2; ++r)
            threads.emplace_back([&] {
                for (int i = 0; i < 40000; ++i)
                    if (auto seen = slot.load(); !seen || seen->a != seen->b || seen->a < 0) torn = true;
            });
        for (auto& thread : threads) thread.join();
        EXPECT_FALSE(torn);
    }
    EXPECT_EQ(Pair::live, 0);
}
