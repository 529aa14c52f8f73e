/*
 * Checks that a sequence checker takes the sequence of its first check as its owner, be it the
 * main thread or a serial queue, and aborts when another thread calls in.
 */
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

TEST(SequenceChecker, BindsToTheSequenceOfItsFirstCheck) {
    TestEnvironment env;
    SequenceChecker onMain;
    onMain.checkCalledOnValidSequence();
    DispatchQueue::main()->async([&] { onMain.checkCalledOnValidSequence(); });

    auto queue = DispatchQueue::create("owner");
    SequenceChecker onQueue;
    // This first check runs on the queue, so the queue becomes the owner although the checker was
    // made on the main thread.
    queue->async([&] { onQueue.checkCalledOnValidSequence(); });
    queue->sync([&] { onQueue.checkCalledOnValidSequence(); });
    EXPECT_TRUE(env.drain());

    onQueue.detach();
    onQueue.checkCalledOnValidSequence(); // handed over to the main thread
}

TEST(SequenceCheckerDeathTest, ACallFromAnotherThreadAborts) {
    if (!SequenceChecker::kEnabled) GTEST_SKIP() << "checks are compiled out of release builds";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SequenceChecker checker;
    checker.checkCalledOnValidSequence("Owner::mainThreadMethod");
    // The thread starts inside the death statement, so the abort ends only the child process that
    // gtest runs it in.
    EXPECT_DEATH(std::thread([&] { checker.checkCalledOnValidSequence("Owner::mainThreadMethod"); }).join(),
                 "Owner::mainThreadMethod called on thread");
}
