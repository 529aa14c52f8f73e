#pragma once

#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class RunLoopThread;

// A serial queue: tasks run one at a time, in order, on the queue's own thread.
// The main queue runs its tasks on the main run loop.
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    using Task = std::function<void()>;

    static std::shared_ptr<DispatchQueue> create(std::string label);
    static std::shared_ptr<DispatchQueue> main();
    // A process-wide background queue for work with no queue of its own.
    static std::shared_ptr<DispatchQueue> global();
    // The queue whose task is running on this thread, else null (the main queue on the main thread).
    static std::shared_ptr<DispatchQueue> current();

    ~DispatchQueue();

    const std::string& label() const { return label_; }
    bool isCurrent() const;
    bool isMain() const { return thread_ == nullptr; }

    void async(Task task);
    // Runs the task and waits for it; runs it inline when already on this queue.
    void sync(const Task& task);
    std::shared_ptr<Timer> after(double seconds, Task task);
    // A repeating timer on this queue; cancel it to stop.
    std::shared_ptr<Timer> timer(double interval, Task task);

    RunLoop& runLoop();

private:
    DispatchQueue(std::string label, std::unique_ptr<RunLoopThread> thread);
    Task bound(Task task);

    std::string label_;
    std::unique_ptr<RunLoopThread> thread_;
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
