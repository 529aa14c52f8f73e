#pragma once

#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// A serial queue: tasks run one at a time, in order, on a thread the queue has to itself while it
// lives (threads are reused once their queue has gone).
// The main queue runs its tasks on the main run loop. The global queue is concurrent: its
// tasks run on a pool of threads sized to the cores, in no guaranteed order; work that needs
// an order makes a serial queue of its own.
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    using Task = std::function<void()>;

    static std::shared_ptr<DispatchQueue> create(std::string label);
    static std::shared_ptr<DispatchQueue> main();
    // The process-wide concurrent queue for work with no queue of its own.
    static std::shared_ptr<DispatchQueue> global();
    // The queue whose task is running on this thread, else null (the main queue on the main thread).
    static std::shared_ptr<DispatchQueue> current();

    ~DispatchQueue();

    const std::string& label() const { return label_; }
    bool isCurrent() const;
    bool isMain() const { return loop_ == nullptr && pool_ == nullptr; }
    bool isConcurrent() const { return pool_ != nullptr; }

    void async(Task task);
    // Runs the task and waits for it; runs it inline when already on this queue. On a suspended
    // queue it waits for the resume.
    void sync(const Task& task);
    // Serial queues only: tasks submitted from the first suspend on wait while the suspends
    // outnumber the resumes (the running task finishes). A resume without a suspend is ignored.
    void suspend();
    void resume();
    bool isSuspended() const;
    std::shared_ptr<Timer> after(double seconds, Task task);
    // A repeating timer on this queue; cancel it to stop.
    std::shared_ptr<Timer> timer(double interval, Task task);

    // The loop that runs this queue's tasks (serial queues) or its timers (concurrent queues).
    RunLoop& runLoop();

private:
    struct Pool;
    DispatchQueue(std::string label, std::shared_ptr<RunLoop> loop);
    DispatchQueue(std::string label, std::unique_ptr<Pool> pool);
    Task bound(Task task);
    void work(std::size_t worker);
    void pump();

    // Once a queue has been suspended, every task goes through held_ and runs by a pump: one
    // pump is posted per task, and a pump that meets a suspension is owed until the resume.
    struct Gate {
        std::mutex mutex;
        std::deque<Task> held;
        long suspendCount = 0;
        std::size_t owedPumps = 0;
    };
    std::atomic<bool> gated_{false};
    std::unique_ptr<Gate> gate_ = std::make_unique<Gate>();

    std::string label_;
    std::shared_ptr<RunLoop> loop_; // serial queues: run by a thread from ThreadPark
    std::unique_ptr<Pool> pool_;
};

// Tracks a set of tasks; notify runs once all have left.
class DispatchGroup {
public:
    void enter();
    void leave();
    void notify(std::shared_ptr<DispatchQueue> queue, std::function<void()> task);
    // Waits until empty or the clock passes the time-out; true when empty.
    bool wait(double timeoutSeconds = -1);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int count_ = 0;
    std::vector<std::pair<std::shared_ptr<DispatchQueue>, std::function<void()>>> notifications_;
};

class DispatchSemaphore {
public:
    explicit DispatchSemaphore(long value = 0) : value_(value) {}
    void signal();
    // Waits until signalled or the clock passes the time-out (negative: forever); true when signalled.
    bool wait(double timeoutSeconds = -1);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    long value_;
};

} // namespace platform
