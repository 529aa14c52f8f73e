#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class RunLoop;
class Clock;

// A scheduled piece of work on a run loop; cancel() is safe from any thread and idempotent.
class Timer {
public:
    void cancel();
    bool isValid() const { return !cancelled_.load(); }

private:
    friend class RunLoop;
    std::atomic<bool> cancelled_{false};
    std::weak_ptr<RunLoop> loop_;
    std::pair<double, std::uint64_t> key_{};
};

// One per thread: performs and timers ordered by deadline on the process clock.
// The main loop belongs to the thread that loaded the program.
class RunLoop : public std::enable_shared_from_this<RunLoop> {
public:
    using Task = std::function<void()>;

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    static RunLoop& main();
    static std::shared_ptr<RunLoop> mainLoop();
    static RunLoop& current(); // this thread's loop, made on first use
    static std::shared_ptr<RunLoop> currentLoop();
    static bool isMainThread();

    // Runs the task on this loop as soon as possible, after earlier performs.
    void perform(Task task, const void* target = nullptr);
    // Runs the task after delay seconds, again every repeatInterval seconds when it is positive.
    std::shared_ptr<Timer> schedule(double delay, Task task, double repeatInterval = 0, const void* target = nullptr);
    // Drops every pending perform and timer scheduled with this target.
    void cancelPerforms(const void* target);
    // Drops every pending perform and timer, and any awake wait; returns how many. For the test
    // environment, so no test's future work reaches the next one.
    std::size_t cancelAll();

    // Any thread: told after work is posted or a stop is asked, so a thread that waits on events
    // of its own besides this loop (a display's) wakes for it. It may run on any thread, after the
    // post, and must not call back into this loop. None by default.
    void setWakeUpHandler(std::function<void()> handler);

    void run();                           // until stop()
    bool runUntil(double uptimeDeadline); // false when stopped before the deadline
    void runFor(double seconds) { runUntil(uptimeNow() + seconds); }
    void stop();
    std::size_t runPending(); // runs what is due now without waiting
    // Any thread: a perform is expected within `seconds` (a request just went out to a server
    // that may answer at once). Until then the loop, with nothing to run, waits for it awake,
    // giving up its processor to whatever else is ready, rather than asleep: waking a sleeping
    // thread takes longer than a nearby server's answer. Real clocks only.
    void expectPerformWithin(double seconds);

    // Introspection for the test environment.
    bool isIdle() const; // nothing due now and nothing running
    // Performs, timers and stops so far; waitForChange returns once the count passes `seen`, or
    // after `realSeconds`, so a waiter wakes for posted work without polling.
    std::uint64_t changeCount() const { return changes_.load(std::memory_order_acquire); }
    void waitForChange(std::uint64_t seen, double realSeconds);
    std::optional<double> nextDeadline() const;
    bool isCurrent() const;
    std::string describe() const; // what it holds and who ran it, for a test that waited in vain

    // Every live loop of the process.
    static std::vector<std::shared_ptr<RunLoop>> allLoops();

private:
    friend class Timer;
    friend class ThreadPark;
    friend class RunLoopThread;
    struct Item {
        Task task;
        const void* target = nullptr;
        double repeat = 0;
        std::shared_ptr<Timer> timer;
    };
    using Key = std::pair<double, std::uint64_t>;

    static double uptimeNow();
    // A registered loop no thread owns yet, for ThreadPark to run on a thread it lends.
    static std::shared_ptr<RunLoop> makeUnowned();
    // Called once, off the lock, by the first perform or timer posted here; a finished loop
    // never calls it. ThreadPark lends the loop a thread then, so a queue that is made and never
    // given work costs no thread.
    void startOnFirstWork(std::function<void()> starter);
    // Runs the loop as the calling thread's current loop until finish().
    void runAsCurrent();
    // Ends the loop for good: it runs no further task, drops what is posted later and counts as
    // idle. Off the loop's thread this waits for the task running now, if any.
    void finish();
    std::shared_ptr<Timer> insert(double deadline, Item item);
    // Cancels their timers and keeps their tasks, never run, for the rest of the process.
    static void park(std::map<Key, Item> dropped);
    bool runOne(double now);
    void waitAwake(std::unique_lock<std::mutex>& lock, const Clock& clock, double until);
    void erase(const Key& key);

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::map<Key, Item> items_;
    std::uint64_t sequence_ = 0;
    int running_ = 0;
    int stopRequests_ = 0;
    int runDepth_ = 0;
    bool finished_ = false;
    std::string runner_;                    // the thread that last ran it
    double awakeUntil_ = 0;                 // uptime until which an idle loop waits awake
    std::atomic<std::uint64_t> changes_{0}; // performs, timers and stops so far, for a loop waiting awake
    std::atomic<std::uint64_t> ownerThread_{0};
    std::shared_ptr<const std::function<void()>> wakeUp_; // under mutex_; a poster calls its copy after unlocking
    std::function<void()> starter_;                       // under mutex_; taken by the first post
};

} // namespace platform
