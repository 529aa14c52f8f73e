#include "platform/foundation/DispatchQueue.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Thread.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
thread_local std::weak_ptr<DispatchQueue> tCurrentQueue;

double deadlineAfter(double timeoutSeconds) {
    if (timeoutSeconds < 0) return std::numeric_limits<double>::infinity();
    return Clock::current()->uptime() + timeoutSeconds;
}
} // namespace

DispatchQueue::DispatchQueue(std::string label, std::unique_ptr<RunLoopThread> thread)
    : label_(std::move(label)), thread_(std::move(thread)) {}

DispatchQueue::~DispatchQueue() = default;

std::shared_ptr<DispatchQueue> DispatchQueue::create(std::string label) {
    auto thread = std::make_unique<RunLoopThread>(label);
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(std::move(label), std::move(thread)));
}

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    static auto* queue = new std::shared_ptr<DispatchQueue>(new DispatchQueue("main-thread", nullptr));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global() {
    static auto* queue = new std::shared_ptr<DispatchQueue>(create("global"));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::current() {
    if (auto q = tCurrentQueue.lock()) return q;
    if (RunLoop::isMainThread()) return main();
    return nullptr;
}

bool DispatchQueue::isCurrent() const {
    if (!thread_) return RunLoop::isMainThread();
    return thread_->isCurrent();
}

RunLoop& DispatchQueue::runLoop() { return thread_ ? thread_->runLoop() : RunLoop::main(); }

DispatchQueue::Task DispatchQueue::bound(Task task) {
    // The task keeps its queue alive and marks it current while it runs.
    return [self = shared_from_this(), task = std::move(task)] {
        auto previous = tCurrentQueue;
        tCurrentQueue = self;
        task();
        tCurrentQueue = previous;
    };
}

void DispatchQueue::async(Task task) { runLoop().perform(bound(std::move(task))); }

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
    return runLoop().schedule(seconds, bound(std::move(task)));
}

std::shared_ptr<Timer> DispatchQueue::timer(double interval, Task task) {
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
    }
    cv_.notify_all();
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
    {
        std::lock_guard lock(mutex_);
        ++value_;
    }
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
