#include "platform/foundation/DispatchQueue.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Thread.h"
#include "platform/foundation/ThreadPark.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {
thread_local std::weak_ptr<DispatchQueue> tCurrentQueue;

double deadlineAfter(double timeoutSeconds) {
    if (timeoutSeconds < 0) return std::numeric_limits<double>::infinity();
    return Clock::current()->uptime() + timeoutSeconds;
}
} // namespace

// The workers of a concurrent queue, each started when a task finds every earlier one busy, up to
// the pool's size. A task waits in pending only while every worker is busy; a worker takes the
// next pending task before it goes idle, so the test environment's idle check of the workers'
// loops also covers the pending tasks.
struct DispatchQueue::Pool {
    explicit Pool(std::size_t size) : workers(size), busy(size, false) {}
    std::size_t started = 0; // workers[0, started) are running
    std::vector<std::unique_ptr<RunLoopThread>> workers;
    std::mutex mutex;
    std::deque<Task> pending;
    std::vector<bool> busy;

    RunLoopThread& worker(std::size_t index) { // under mutex, index <= started
        if (index == started) workers[started++] = std::make_unique<RunLoopThread>("global-" + std::to_string(index));
        return *workers[index];
    }
};

DispatchQueue::DispatchQueue(std::string label, std::shared_ptr<RunLoop> loop)
    : label_(std::move(label)), loop_(std::move(loop)) {}

DispatchQueue::DispatchQueue(std::string label, std::unique_ptr<Pool> pool) : label_(std::move(label)), pool_(std::move(pool)) {}

DispatchQueue::~DispatchQueue() {
    // On its own thread (its last task let it go) the thread returns to the park after the task.
    if (loop_) ThreadPark::end(*loop_);
}

std::shared_ptr<DispatchQueue> DispatchQueue::create(std::string label) {
    auto loop = ThreadPark::start(label);
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(std::move(label), std::move(loop)));
}

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    // Never destroyed: other threads post to the main queue until the process ends.
    static auto* queue = new std::shared_ptr<DispatchQueue>(new DispatchQueue("main-thread", std::shared_ptr<RunLoop>()));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global() {
    // Never destroyed: its workers may be inside a task at exit, and joining them there could hang.
    static auto* queue = new std::shared_ptr<DispatchQueue>([] {
        // At least two workers, so two tasks that wait on each other complete even on one core.
        const std::size_t size = std::max(2u, std::thread::hardware_concurrency());
        return std::shared_ptr<DispatchQueue>(new DispatchQueue("global", std::make_unique<Pool>(size)));
    }());
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::current() {
    if (auto q = tCurrentQueue.lock()) return q;
    if (RunLoop::isMainThread()) return main();
    return nullptr;
}

bool DispatchQueue::isCurrent() const {
    if (pool_) return tCurrentQueue.lock().get() == this;
    if (!loop_) return RunLoop::isMainThread();
    return loop_->isCurrent();
}

RunLoop& DispatchQueue::runLoop() {
    if (pool_) {
        std::lock_guard lock(pool_->mutex);
        return pool_->worker(0).runLoop();
    }
    return loop_ ? *loop_ : RunLoop::main();
}

DispatchQueue::Task DispatchQueue::bound(Task task) {
    // The task keeps its queue alive and marks it current while it runs.
    return [self = shared_from_this(), task = std::move(task)] {
        auto previous = tCurrentQueue;
        tCurrentQueue = self;
        task();
        tCurrentQueue = previous;
    };
}

void DispatchQueue::async(Task task) {
    if (!pool_) {
        if (gated_.load()) {
            {
                std::lock_guard lock(gate_->mutex);
                gate_->held.push_back(std::move(task));
            }
            runLoop().perform(bound([this] { pump(); }));
            return;
        }
        runLoop().perform(bound(std::move(task)));
        return;
    }
    RunLoop* idle = nullptr;
    std::size_t index = 0;
    {
        std::lock_guard lock(pool_->mutex);
        pool_->pending.push_back(bound(std::move(task)));
        auto it = std::find(pool_->busy.begin(), pool_->busy.end(), false);
        if (it != pool_->busy.end()) {
            *it = true;
            index = static_cast<std::size_t>(it - pool_->busy.begin());
            idle = &pool_->worker(index).runLoop();
        }
    }
    if (idle) idle->perform([self = shared_from_this(), index] { self->work(index); });
}

void DispatchQueue::pump() {
    Task task;
    {
        std::lock_guard lock(gate_->mutex);
        if (gate_->suspendCount > 0) {
            ++gate_->owedPumps;
            return;
        }
        if (gate_->held.empty()) return;
        task = std::move(gate_->held.front());
        gate_->held.pop_front();
    }
    task();
}

void DispatchQueue::suspend() {
    if (pool_ || !loop_) return;
    std::lock_guard lock(gate_->mutex);
    gated_ = true;
    ++gate_->suspendCount;
}

void DispatchQueue::resume() {
    std::size_t owed = 0;
    {
        std::lock_guard lock(gate_->mutex);
        if (gate_->suspendCount == 0) return;
        if (--gate_->suspendCount > 0) return;
        owed = std::exchange(gate_->owedPumps, 0);
    }
    for (std::size_t i = 0; i < owed; ++i) runLoop().perform(bound([this] { pump(); }));
}

bool DispatchQueue::isSuspended() const {
    std::lock_guard lock(gate_->mutex);
    return gate_->suspendCount > 0;
}

void DispatchQueue::work(std::size_t worker) {
    while (true) {
        Task task;
        {
            std::lock_guard lock(pool_->mutex);
            if (pool_->pending.empty()) {
                pool_->busy[worker] = false;
                return;
            }
            task = std::move(pool_->pending.front());
            pool_->pending.pop_front();
        }
        task();
    }
}

void DispatchQueue::sync(const Task& task) {
    if (isCurrent()) {
        task();
        return;
    }
    DispatchSemaphore done;
    async([&] {
        task();
        done.signal();
    });
    done.wait();
}

std::shared_ptr<Timer> DispatchQueue::after(double seconds, Task task) {
    if (pool_ || gated_.load())
        return runLoop().schedule(seconds, [self = shared_from_this(), task = std::move(task)] { self->async(task); });
    return runLoop().schedule(seconds, bound(std::move(task)));
}

std::shared_ptr<Timer> DispatchQueue::timer(double interval, Task task) {
    if (pool_)
        return runLoop().schedule(
            interval, [self = shared_from_this(), task = std::move(task)] { self->async(task); }, interval);
    return runLoop().schedule(interval, bound(std::move(task)), interval);
}

void DispatchGroup::enter() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void DispatchGroup::leave() {
    std::vector<std::pair<std::shared_ptr<DispatchQueue>, std::function<void()>>> ready;
    {
        std::lock_guard lock(mutex_);
        if (count_ == 0) return; // an unbalanced leave must not drive the count negative
        if (--count_ == 0) ready.swap(notifications_);
        // Under the lock: a waiter may return and destroy the group as soon as it can lock.
        cv_.notify_all();
    }
    for (auto& [queue, task] : ready) queue->async(std::move(task));
}

void DispatchGroup::notify(std::shared_ptr<DispatchQueue> queue, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (count_ > 0) {
            notifications_.emplace_back(std::move(queue), std::move(task));
            return;
        }
    }
    queue->async(std::move(task));
}

bool DispatchGroup::wait(double timeoutSeconds) {
    auto clock = Clock::current();
    double deadline = deadlineAfter(timeoutSeconds);
    std::unique_lock lock(mutex_);
    while (count_ > 0) {
        if (clock->uptime() >= deadline) return false;
        clock->waitUntil(cv_, lock, deadline);
    }
    return true;
}

void DispatchSemaphore::signal() {
    // Notify under the lock: the waiter (DispatchQueue::sync keeps its semaphore on its stack)
    // may return and destroy the semaphore as soon as it can take the lock.
    std::lock_guard lock(mutex_);
    ++value_;
    cv_.notify_one();
}

bool DispatchSemaphore::wait(double timeoutSeconds) {
    auto clock = Clock::current();
    double deadline = deadlineAfter(timeoutSeconds);
    std::unique_lock lock(mutex_);
    while (value_ <= 0) {
        if (clock->uptime() >= deadline) return false;
        clock->waitUntil(cv_, lock, deadline);
    }
    --value_;
    return true;
}

} // namespace platform
