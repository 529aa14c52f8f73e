#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Records events from any thread.
struct Log {
    std::mutex mutex;
    std::vector<std::string> events;
    void add(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
    }
    std::vector<std::string> get() {
        std::lock_guard lock(mutex);
        return events;
    }
};

// How many of this process's threads carry the name (the kernel keeps its first 15 bytes).
int threadsNamed(const std::string& name) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name.substr(0, 15)) ++count;
    }
    return count;
}

} // namespace

TEST(Dispatch, TimersFireInDeadlineOrderAsTheClockAdvances) {
    TestEnvironment env;
    Log log;
    auto queue = DispatchQueue::create("test.queue");
    DispatchQueue::main()->after(5, [&] { log.add("main5"); });
    queue->after(2, [&] { log.add("queue2"); });
    DispatchQueue::main()->after(2.5, [&] { log.add("main2.5"); });
    auto cancelled = queue->after(3, [&] { log.add("cancelled"); });
    cancelled->cancel();

    env.advance(1.9);
    EXPECT_TRUE(log.get().empty());
    env.advance(3.2);
    EXPECT_EQ(log.get(), (std::vector<std::string>{"queue2", "main2.5", "main5"}));
    EXPECT_FALSE(cancelled->isValid());
}

// Timers a test leaves set (on its clock, which starts where the next test's does) and work set
// while no test runs never reach the next test.
TEST(TestEnvironment, WorkLeftSetByATestNeverReachesTheNext) {
    std::atomic<int> fired = 0;
    auto queue = DispatchQueue::create("test.leftover");
    std::shared_ptr<Timer> mainTimer, queueTimer;
    {
        TestEnvironment first;
        mainTimer = RunLoop::main().schedule(30, [&] { ++fired; });
        queueTimer = queue->timer(10, [&] { ++fired; });
    }
    EXPECT_FALSE(mainTimer->isValid());
    EXPECT_FALSE(queueTimer->isValid());
    RunLoop::main().schedule(3600, [&] { ++fired; }); // on the system clock, between tests

    TestEnvironment second;
    EXPECT_FALSE(RunLoop::main().nextDeadline().has_value());
    EXPECT_FALSE(queue->runLoop().nextDeadline().has_value());
    second.advance(7200);
    EXPECT_EQ(fired, 0);
}

TEST(Dispatch, RepeatingTimerRunsEachIntervalUntilCancelled) {
    TestEnvironment env;
    std::atomic<int> fired = 0;
    auto queue = DispatchQueue::create("test.timer");
    auto timer = queue->timer(10, [&] { ++fired; });
    env.advance(35);
    EXPECT_EQ(fired, 3);
    timer->cancel();
    env.advance(100);
    EXPECT_EQ(fired, 3);
}

TEST(Dispatch, SerialQueueKeepsOrderAndSyncRunsInlineOnItself) {
    TestEnvironment env;
    auto queue = DispatchQueue::create("test.serial");
    std::vector<int> order; // only touched on the queue
    for (int i = 0; i < 100; ++i) queue->async([&, i] { order.push_back(i); });
    bool inlineRan = false;
    queue->sync([&] {
        EXPECT_TRUE(queue->isCurrent());
        EXPECT_EQ(DispatchQueue::current(), queue);
        queue->sync([&] { inlineRan = true; }); // would deadlock if not inline
    });
    EXPECT_TRUE(inlineRan);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_FALSE(queue->isCurrent());
    EXPECT_EQ(DispatchQueue::current(), DispatchQueue::main());
}

TEST(Dispatch, MainQueueRunsOnTheMainThreadWhenDrained) {
    TestEnvironment env;
    std::atomic<bool> onMain = false;
    auto queue = DispatchQueue::create("test.hop");
    queue->async([&] {
        EXPECT_FALSE(RunLoop::isMainThread());
        DispatchQueue::main()->async([&] { onMain = RunLoop::isMainThread(); });
    });
    EXPECT_TRUE(env.drain());
    EXPECT_TRUE(onMain);
}

TEST(Dispatch, SyncToMainFromAQueueWhileTheTestDrains) {
    TestEnvironment env;
    std::atomic<int> value = 0;
    auto queue = DispatchQueue::create("test.syncmain");
    queue->async([&] { DispatchQueue::main()->sync([&] { value = 7; }); });
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(value, 7);
}

TEST(Dispatch, GroupNotifiesOnceAllLeaveAndSemaphoreTimesOutOnTheClock) {
    TestEnvironment env;
    DispatchGroup group;
    std::atomic<int> done = 0;
    bool notified = false;
    auto queue = DispatchQueue::create("test.group");
    for (int i = 0; i < 3; ++i) {
        group.enter();
        queue->after(i, [&] {
            ++done;
            group.leave();
        });
    }
    group.notify(DispatchQueue::main(), [&] { notified = done == 3; });
    env.advance(3);
    EXPECT_TRUE(notified);
    group.leave(); // unbalanced: must not drive the count below zero
    group.enter();
    EXPECT_FALSE(group.wait(0));
    group.leave();
    EXPECT_TRUE(group.wait(0));

    DispatchSemaphore semaphore;
    std::atomic<int> result = -1;
    std::thread waiter([&] { result = semaphore.wait(30) ? 1 : 0; });
    // The waiter takes its deadline when it starts: keep moving time until it gives up.
    while (result == -1) {
        env.clock().advance(31);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiter.join();
    EXPECT_EQ(result, 0);
    semaphore.signal();
    EXPECT_TRUE(semaphore.wait(0));
}

TEST(RunLoop, StopEndsRunAndCancelPerformsDropsATargetsWork) {
    TestEnvironment env;
    RunLoopThread thread("test.loop");
    EXPECT_EQ(thread.name(), "test.loop");
    int target = 0;
    std::atomic<int> ran = 0;
    thread.runLoop().schedule(
        1, [&] { ++ran; }, 0, &target);
    thread.runLoop().schedule(1, [&] { ran += 10; });
    thread.runLoop().cancelPerforms(&target);
    env.advance(2);
    EXPECT_EQ(ran, 10);

    RunLoop& main = RunLoop::main();
    main.perform([&] { main.stop(); });
    EXPECT_FALSE(main.runUntil(env.clock().uptime() + 1e9)); // returns because stopped
    main.stop();                                             // not running: no effect on the next run
    EXPECT_TRUE(main.runUntil(env.clock().uptime()));
}

// A display's event wait sleeps outside the loop: every post, from any thread, and every stop
// must wake it, and a cleared handler is told nothing.
TEST(RunLoop, TheWakeUpHandlerHearsEveryPostAndStopUntilCleared) {
    TestEnvironment env;
    RunLoop& main = RunLoop::main();
    std::atomic<int> told = 0;
    main.setWakeUpHandler([&] { ++told; });
    std::thread([&] { main.perform([] {}); }).join();
    EXPECT_EQ(told, 1);
    main.schedule(1, [] {});
    DispatchQueue::main()->async([] {});
    main.stop();
    EXPECT_EQ(told, 4);
    main.setWakeUpHandler({});
    main.perform([] {});
    EXPECT_EQ(told, 4);
    env.drain();
}

// A loop told that a perform is coming waits for it awake; a perform or a stop from another
// thread still reaches it at once, and the deadline still ends the wait.
TEST(RunLoop, ALoopWaitingAwakeTakesPerformsAndStops) {
    TestEnvironment env;
    Clock::setCurrent(nullptr); // waiting awake is for real time only
    RunLoop& main = RunLoop::main();
    auto uptime = [] { return Clock::current()->uptime(); };
    main.expectPerformWithin(60);

    std::atomic<bool> running = false;
    main.perform([&] { running = true; });
    std::thread other([&] {
        while (!running) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the loop is waiting again
        main.perform([&] { main.stop(); });
    });
    EXPECT_FALSE(main.runUntil(uptime() + 10)); // stopped by the perform, not at the deadline
    other.join();

    running = false;
    main.perform([&] { running = true; });
    other = std::thread([&] {
        while (!running) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        main.stop(); // nothing posted with it
    });
    const double stopAsked = uptime();
    main.runUntil(stopAsked + 10);
    EXPECT_LT(uptime() - stopAsked, 5); // at once, not at the end of the wait
    other.join();

    const double start = uptime();
    EXPECT_TRUE(main.runUntil(start + 0.02));
    EXPECT_GE(uptime(), start + 0.02);
}

TEST(Dispatch, TwoGlobalTasksThatWaitOnEachOtherComplete) {
    TestEnvironment env;
    auto global = DispatchQueue::global();
    EXPECT_TRUE(global->isConcurrent());
    DispatchSemaphore first, second;
    std::atomic<int> done{0};
    global->async([&] {
        first.signal();
        second.wait();
        ++done;
    });
    global->async([&] {
        second.signal();
        first.wait();
        ++done;
    });
    EXPECT_TRUE(env.runUntil([&] { return done == 2; }));
    EXPECT_TRUE(env.drain());
}

TEST(Dispatch, AQueueTakesAThreadOnlyOnceWorkReachesIt) {
    TestEnvironment env;
    auto unused = DispatchQueue::create("test.lazy.unused");
    auto queue = DispatchQueue::create("test.lazy.timer");
    EXPECT_EQ(threadsNamed("test.lazy.unused"), 0);
    EXPECT_EQ(threadsNamed("test.lazy.timer"), 0);
    // A timer is work too: the thread is there to run it once the clock reaches it.
    std::atomic<int> ran{0};
    queue->after(2, [&] { ++ran; });
    EXPECT_TRUE(env.runUntil([&] { return threadsNamed("test.lazy.timer") == 1; }));
    EXPECT_EQ(ran, 0);
    env.advance(2);
    EXPECT_TRUE(env.runUntil([&] { return ran == 1; }));
    queue->sync([&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(threadsNamed("test.lazy.unused"), 0);
    unused.reset(); // let go without ever running: nothing to wait for
}

TEST(Dispatch, TheGlobalQueueRunsAsManyTasksAtOnceAsItHasWorkers) {
    TestEnvironment env;
    // Its workers start as tasks find the earlier ones busy: every one of them is reached.
    const int workers = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    std::mutex mutex;
    std::condition_variable allIn;
    int arrived = 0;
    std::atomic<int> together{0};
    for (int i = 0; i < workers; ++i)
        DispatchQueue::global()->async([&] {
            std::unique_lock lock(mutex);
            ++arrived;
            allIn.notify_all();
            if (allIn.wait_for(lock, std::chrono::seconds(30), [&] { return arrived == workers; })) ++together;
        });
    EXPECT_TRUE(env.runUntil([&] { return together == workers; }, 60));
    EXPECT_TRUE(env.drain());
}

TEST(Dispatch, SyncFromManyThreadsReturnsOnlyOnceTheTaskHasRun) {
    // sync() waits on a semaphore on its own stack: signalling must be over before it returns.
    TestEnvironment env;
    auto queue = DispatchQueue::create("target");
    std::atomic<int> ran{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) queue->sync([&] { ++ran; });
        });
    for (auto& c : callers) c.join();
    EXPECT_EQ(ran, 800);
}

TEST(Dispatch, ASuspendedQueueHoldsItsTasksInOrderUntilBalancedAndSyncWaitsForTheResume) {
    TestEnvironment env;
    auto queue = DispatchQueue::create("gate");
    std::mutex mutex;
    std::vector<int> ran;
    auto note = [&](int n) {
        std::lock_guard lock(mutex);
        ran.push_back(n);
    };
    queue->async([&] { note(1); });
    queue->suspend();
    queue->suspend();
    queue->async([&] { note(2); });
    std::atomic<bool> synced{false};
    std::thread waiter([&] {
        queue->sync([&] { note(3); });
        synced = true;
    });
    ASSERT_TRUE(env.drain());
    queue->async([&] { note(4); });
    queue->resume();
    ASSERT_TRUE(env.drain());
    EXPECT_TRUE(queue->isSuspended());
    EXPECT_FALSE(synced.load());
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(ran, std::vector<int>{1});
    }
    queue->resume();
    waiter.join();
    ASSERT_TRUE(env.drain());
    queue->resume(); // unbalanced: ignored
    EXPECT_FALSE(queue->isSuspended());
    std::lock_guard lock(mutex);
    EXPECT_EQ(ran.size(), 4u);
    EXPECT_EQ(ran[0], 1);
    EXPECT_EQ(ran[1], 2);
    // The sync and the later task raced to the queue; both ran after the resume.
}

TEST(Dispatch, AQueueLetGoInItsOwnTaskGivesItsThreadBackForTheNextQueue) {
    TestEnvironment env;
    auto first = DispatchQueue::create("test.first");
    std::weak_ptr<RunLoop> firstLoop = first->runLoop().shared_from_this();
    DispatchSemaphore done;
    std::thread::id firstThread;
    // The task holds the last reference: the queue goes on its own thread, after the task.
    first->async([&, queue = std::move(first)]() mutable {
        firstThread = std::this_thread::get_id();
        auto last = std::move(queue);
        done.signal();
    });
    ASSERT_TRUE(done.wait(10));
    // Queues made meanwhile are kept, so the first thread, once back, is the only one parked.
    std::vector<std::shared_ptr<DispatchQueue>> later;
    bool reused = false;
    for (int attempt = 0; attempt < 200 && !reused; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto queue = DispatchQueue::create("test.next");
        std::thread::id thread;
        std::shared_ptr<DispatchQueue> seen;
        bool onItsLoop = false;
        queue->sync([&] {
            thread = std::this_thread::get_id();
            seen = DispatchQueue::current();
            onItsLoop = &RunLoop::current() == &queue->runLoop() && queue->runLoop().isCurrent();
        });
        EXPECT_EQ(seen, queue);
        EXPECT_TRUE(onItsLoop);
        EXPECT_EQ(RunLoopThread::currentName(), "main");
        reused = thread == firstThread;
        later.push_back(std::move(queue));
    }
    EXPECT_TRUE(reused);
    // The thread left the first queue's loop and let it go.
    EXPECT_TRUE(firstLoop.expired());
}

TEST(Dispatch, AQueueLetGoElsewhereWaitsForTheWorkRunningOnItsLoop) {
    TestEnvironment env;
    auto queue = DispatchQueue::create("test.ending");
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<int> later{0};
    // Work posted to the loop itself (as a connection does) holds no reference to the queue.
    RunLoop& loop = queue->runLoop();
    loop.perform([&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    });
    loop.perform([&] { ++later; });
    while (!started) std::this_thread::yield();
    queue.reset();
    EXPECT_TRUE(finished);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(later, 0);
}

TEST(Dispatch, ALoopKeptPastItsQueueIsIdleAndLetsGoWhatIsPostedToIt) {
    TestEnvironment env;
    auto queue = DispatchQueue::create("test.kept");
    // A connection or timer may keep the loop after its queue has gone.
    std::shared_ptr<RunLoop> kept = queue->runLoop().shared_from_this();
    DispatchSemaphore blocked;
    std::atomic<bool> release{false};
    kept->perform([&] {
        blocked.signal();
        while (!release) std::this_thread::yield();
    });
    ASSERT_TRUE(blocked.wait(10));
    std::atomic<int> ran{0};
    kept->perform([&] { ++ran; }); // due, and left behind when the queue goes
    kept->schedule(5, [&] { ++ran; });
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    queue.reset();
    releaser.join();
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    auto timer = kept->schedule(0, [held = std::move(held), &ran] { ++ran; });
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(kept->isIdle());
    EXPECT_FALSE(kept->nextDeadline());
    // The test clock moves past every deadline without waiting for work that cannot run.
    EXPECT_TRUE(env.drain(1));
    env.advance(10);
    EXPECT_EQ(ran, 0);
}

TEST(Dispatch, ALoopKeptPastItsThreadIsIdleAndNeverRunsWhatWasLeftOnIt) {
    TestEnvironment env;
    std::shared_ptr<RunLoop> kept;
    std::atomic<int> leftRan{0};
    std::shared_ptr<Timer> left;
    {
        RunLoopThread thread("test.thread");
        kept = thread.sharedRunLoop();
        left = thread.runLoop().schedule(0.5, [&] { ++leftRan; });
    }
    EXPECT_FALSE(left->isValid());
    EXPECT_FALSE(kept->nextDeadline());
    std::atomic<int> ran{0};
    kept->perform([&] { ++ran; });
    EXPECT_TRUE(kept->isIdle());
    EXPECT_TRUE(env.drain(1));
    env.advance(1);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(leftRan, 0);
}
