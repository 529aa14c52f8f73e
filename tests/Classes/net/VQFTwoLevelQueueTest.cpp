/*
 * Checks that a synchronous high block waits for the low block already running and then overtakes
 * the low blocks still waiting.
 */
#include "Classes/net/VQFTwoLevelQueue.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

TEST(VQFTwoLevelQueueTest, HighBlockRunsAfterTheRunningLowBlockAndBeforeTheWaitingOnes) {
    platform::TestEnvironment env;
    auto queue = VQFTwoLevelQueue::create("low", "high");
    EXPECT_EQ(queue->lowLabel(), "low");
    EXPECT_EQ(queue->highLabel(), "high");

    std::mutex mutex;
    std::vector<std::string> order;
    auto note = [&](const std::string& what) {
        std::lock_guard lock(mutex);
        order.push_back(what);
    };
    std::promise<void> started, proceed;
    // Parks the queue inside its first block, so the next two are certain to be waiting when the
    // high block is asked for.
    queue->async([&] {
        started.set_value();
        proceed.get_future().wait();
        note("low 1");
    });
    queue->async([&] { note("low 2"); });
    queue->async([&] { note("low 3"); });
    started.get_future().wait();

    // Held by an outer suspension so that the order does not hang on thread timing.
    queue->suspendLow();
    // syncHigh blocks its caller, so it gets a thread of its own while this one lets the first
    // block finish.
    auto high = std::async(std::launch::async, [&] { queue->syncHigh([&] { note("high"); }); });
    proceed.set_value();
    high.wait();
    queue->async([&] { note("low 4"); });
    // Balances the outer suspension; the waiting low blocks then run in the order they were added.
    queue->resumeLow();
    env.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"low 1", "high", "low 2", "low 3", "low 4"}));
}
