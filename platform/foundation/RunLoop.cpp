#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Thread.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>

namespace platform {

namespace {

std::uint64_t threadKey() { return std::hash<std::thread::id>{}(std::this_thread::get_id()) | 1; }

// Captured while the shared library loads, which happens on the program's main thread.
const std::uint64_t gMainThreadKey = threadKey();

// Never destroyed: threads may still register or look up loops while the process exits.
std::mutex& registryMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::vector<std::weak_ptr<RunLoop>>& loopRegistry() {
    static auto* loops = new std::vector<std::weak_ptr<RunLoop>>;
    return *loops;
}

std::shared_ptr<RunLoop> registered(std::shared_ptr<RunLoop> loop) {
    std::lock_guard lock(registryMutex());
    auto& loops = loopRegistry();
    loops.erase(std::remove_if(loops.begin(), loops.end(), [](auto& w) { return w.expired(); }), loops.end());
    loops.push_back(loop);
    return loop;
}

constexpr double kImmediate = -std::numeric_limits<double>::infinity();

// This thread's loop: made on first use, or lent for a while by runAsCurrent.
std::shared_ptr<RunLoop>& threadLoop() {
    thread_local std::shared_ptr<RunLoop> loop;
    return loop;
}

} // namespace

void Timer::cancel() {
    if (cancelled_.exchange(true)) return;
    if (auto loop = loop_.lock()) loop->erase(key_);
}

RunLoop::RunLoop() = default;
RunLoop::~RunLoop() = default;

std::shared_ptr<RunLoop> RunLoop::mainLoop() {
    // Never destroyed: other threads post to the main loop until the process ends.
    static auto* loop = new std::shared_ptr<RunLoop>([] {
        auto l = registered(std::make_shared<RunLoop>());
        l->ownerThread_ = gMainThreadKey;
        return l;
    }());
    return *loop;
}

RunLoop& RunLoop::main() { return *mainLoop(); }

std::shared_ptr<RunLoop> RunLoop::currentLoop() {
    if (isMainThread()) return mainLoop();
    auto& loop = threadLoop();
    if (!loop) {
        loop = registered(std::make_shared<RunLoop>());
        loop->ownerThread_ = threadKey();
    }
    return loop;
}

std::shared_ptr<RunLoop> RunLoop::makeUnowned() { return registered(std::make_shared<RunLoop>()); }

void RunLoop::startOnFirstWork(std::function<void()> starter) {
    std::function<void()> now;
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        if (items_.empty()) {
            starter_ = std::move(starter);
            return;
        }
        now = std::move(starter); // work came first
    }
    now();
}

void RunLoop::runAsCurrent() {
    auto previous = std::exchange(threadLoop(), shared_from_this());
    ownerThread_ = threadKey();
    run();
    ownerThread_ = 0;
    threadLoop() = std::move(previous);
}

void RunLoop::finish() {
    std::map<Key, Item> dropped;
    {
        std::unique_lock lock(mutex_);
        finished_ = true;
        changes_.fetch_add(1, std::memory_order_release);
        cv_.notify_all();
        // What is still set never runs. It is parked as cancelAll parks: a task holding something
        // that holds this loop (a connection waiting to report) would otherwise leave the two in a
        // cycle nothing reaches, and a task that would have broken another cycle keeps it reachable.
        dropped.swap(items_);
        awakeUntil_ = 0;
        starter_ = nullptr; // nothing will run here: no thread is lent for it
        // The task that finishes it runs to its end, then the loop leaves.
        if (!isCurrent()) cv_.wait(lock, [this] { return running_ == 0; });
    }
    park(std::move(dropped));
}

RunLoop& RunLoop::current() { return *currentLoop(); }

bool RunLoop::isMainThread() { return threadKey() == gMainThreadKey; }

bool RunLoop::isCurrent() const { return ownerThread_.load() == threadKey(); }

double RunLoop::uptimeNow() { return Clock::current()->uptime(); }

std::vector<std::shared_ptr<RunLoop>> RunLoop::allLoops() {
    std::lock_guard lock(registryMutex());
    std::vector<std::shared_ptr<RunLoop>> out;
    for (auto& w : loopRegistry())
        if (auto l = w.lock()) out.push_back(std::move(l));
    return out;
}

void RunLoop::setWakeUpHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    wakeUp_ = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
}

std::shared_ptr<Timer> RunLoop::insert(double deadline, Item item) {
    auto timer = std::make_shared<Timer>();
    timer->loop_ = weak_from_this();
    std::shared_ptr<const std::function<void()>> wakeUp;
    std::function<void()> starter;
    {
        std::lock_guard lock(mutex_);
        if (finished_) {
            // Nothing runs here any more: the task goes (after the lock) rather than waiting for ever.
            timer->cancelled_ = true;
            return timer;
        }
        Key key{deadline, ++sequence_};
        timer->key_ = key;
        item.timer = timer;
        items_.emplace(key, std::move(item));
        // Under the lock: a waitForChange between its check and its wait would miss it otherwise.
        changes_.fetch_add(1, std::memory_order_release);
        // Under the lock too: once it is released the task may run, let its queue go and the loop
        // with it, before a notify after unlocking would reach the condition variable.
        cv_.notify_all();
        wakeUp = wakeUp_;
        starter = std::move(starter_);
        starter_ = nullptr;
    }
    if (starter) starter();
    if (wakeUp) (*wakeUp)();
    return timer;
}

void RunLoop::perform(Task task, const void* target) { insert(kImmediate, Item{std::move(task), target, 0, nullptr}); }

std::shared_ptr<Timer> RunLoop::schedule(double delay, Task task, double repeatInterval, const void* target) {
    double deadline = uptimeNow() + std::max(0.0, delay);
    return insert(deadline, Item{std::move(task), target, repeatInterval, nullptr});
}

void RunLoop::erase(const Key& key) {
    std::lock_guard lock(mutex_);
    items_.erase(key);
}

void RunLoop::cancelPerforms(const void* target) {
    std::vector<std::shared_ptr<Timer>> cancelled;
    {
        std::lock_guard lock(mutex_);
        for (auto it = items_.begin(); it != items_.end();) {
            if (it->second.target == target) {
                cancelled.push_back(it->second.timer);
                it = items_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& t : cancelled) t->cancelled_ = true;
}

std::size_t RunLoop::cancelAll() {
    std::map<Key, Item> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
        awakeUntil_ = 0; // what it waited for awake went with the dropped work
    }
    const std::size_t count = dropped.size();
    park(std::move(dropped));
    return count;
}

void RunLoop::park(std::map<Key, Item> dropped) {
    for (auto& [key, item] : dropped)
        if (item.timer) item.timer->cancelled_ = true;
    // Kept, never run, to the end of the process: a dropped task may hold the only link that
    // would have broken a reference cycle, and its objects stay reachable rather than leak.
    static auto* parked = new std::vector<Task>; // never destroyed, like the tasks it keeps
    static std::mutex parkedMutex;
    std::lock_guard lock(parkedMutex);
    for (auto& [key, item] : dropped) parked->push_back(std::move(item.task));
}

bool RunLoop::runOne(double now) {
    Item item;
    {
        std::lock_guard lock(mutex_);
        if (finished_) return false;
        auto it = items_.begin();
        if (it == items_.end() || it->first.first > now) return false;
        item = std::move(it->second);
        items_.erase(it);
        ++running_;
    }
    if (item.repeat <= 0) item.timer->cancelled_ = true;
    item.task();
    const bool again = item.repeat > 0 && item.timer->isValid();
    if (!again) item = Item{}; // what the task held goes before a finish() waiting for it returns
    std::lock_guard lock(mutex_);
    // Under the lock: a finish() waiting for this task may let the loop go once it returns.
    if (--running_ == 0 && finished_) cv_.notify_all();
    if (again) {
        // Re-arm from the current time so a stalled loop does not fire a burst of catch-up runs.
        Key key{uptimeNow() + item.repeat, ++sequence_};
        item.timer->key_ = key;
        items_.emplace(key, std::move(item));
    }
    return true;
}

std::size_t RunLoop::runPending() {
    std::size_t count = 0;
    double now = uptimeNow();
    while (runOne(now)) ++count;
    return count;
}

bool RunLoop::runUntil(double deadline) {
    std::string runner = RunLoopThread::currentName();
    {
        std::lock_guard lock(mutex_);
        ++runDepth_;
        runner_ = std::move(runner);
    }
    struct Leave {
        RunLoop* loop;
        ~Leave() {
            std::lock_guard lock(loop->mutex_);
            if (--loop->runDepth_ == 0) loop->stopRequests_ = 0;
        }
    } leave{this};
    while (true) {
        {
            std::unique_lock lock(mutex_);
            if (finished_) return false;
            if (stopRequests_ > 0) {
                --stopRequests_;
                return false;
            }
        }
        // Looked up each turn: a loop that lives across tests must follow the clock in force now.
        auto clock = Clock::current();
        double now = clock->uptime();
        if (runOne(now)) continue;
        if (now >= deadline) return true;
        std::unique_lock lock(mutex_);
        if (stopRequests_ > 0 || finished_) continue;
        double wake = deadline;
        if (!items_.empty()) wake = std::min(wake, items_.begin()->first.first);
        if (wake > now && awakeUntil_ > now && !clock->isManual()) {
            waitAwake(lock, *clock, std::min(wake, awakeUntil_));
            continue;
        }
        if (wake > now) clock->waitUntil(cv_, lock, wake);
    }
}

// Returns with the lock held once anything reaches the loop, or at `until`.
void RunLoop::waitAwake(std::unique_lock<std::mutex>& lock, const Clock& clock, double until) {
    const std::uint64_t seen = changes_.load(std::memory_order_acquire);
    lock.unlock();
    while (changes_.load(std::memory_order_acquire) == seen && clock.uptime() < until) std::this_thread::yield();
    lock.lock();
}

void RunLoop::waitForChange(std::uint64_t seen, double realSeconds) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::duration<double>(realSeconds),
                 [&] { return changes_.load(std::memory_order_acquire) != seen; });
}

void RunLoop::expectPerformWithin(double seconds) {
    const double until = uptimeNow() + seconds;
    std::lock_guard lock(mutex_);
    awakeUntil_ = std::max(awakeUntil_, until);
}

void RunLoop::run() { runUntil(std::numeric_limits<double>::infinity()); }

void RunLoop::stop() {
    std::shared_ptr<const std::function<void()>> wakeUp;
    {
        std::lock_guard lock(mutex_);
        if (runDepth_ > 0) ++stopRequests_; // stopping a loop that is not running does nothing
        changes_.fetch_add(1, std::memory_order_release);
        cv_.notify_all();
        wakeUp = wakeUp_;
    }
    if (wakeUp) (*wakeUp)();
}

bool RunLoop::isIdle() const {
    std::lock_guard lock(mutex_);
    if (running_ > 0) return false;
    if (finished_) return true; // what it still holds will never run
    return items_.empty() || items_.begin()->first.first > uptimeNow();
}

std::string RunLoop::describe() const {
    std::lock_guard lock(mutex_);
    const double now = uptimeNow();
    const auto due = std::count_if(items_.begin(), items_.end(), [now](const auto& entry) { return entry.first.first <= now; });
    return "loop last run by '" + runner_ + "': " + std::to_string(due) + " due of " + std::to_string(items_.size()) +
           ", running " + std::to_string(running_) + (runDepth_ > 0 ? ", in its run" : ", not in a run") +
           (finished_ ? ", finished" : "");
}

std::optional<double> RunLoop::nextDeadline() const {
    std::lock_guard lock(mutex_);
    if (items_.empty() || finished_) return std::nullopt;
    return items_.begin()->first.first;
}

} // namespace platform
