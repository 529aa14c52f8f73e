#include "platform/foundation/ThreadPark.h"

#include "platform/foundation/Thread.h"
#include "platform/foundation/ThreadStorageRoot.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>

namespace platform {

namespace {
constexpr std::size_t kMostParked = 16;
constexpr std::chrono::seconds kParkedFor{10}; // real time: a test's manual clock must not hold threads
} // namespace

ThreadPark& ThreadPark::shared() {
    // Never destroyed: parked threads wait on it until the process ends.
    static auto* park = new ThreadPark;
    return *park;
}

std::shared_ptr<RunLoop> ThreadPark::start(std::string name) {
    auto loop = RunLoop::makeUnowned();
    // The loop does not own itself through its starter: the first post comes from a holder.
    loop->startOnFirstWork([weak = std::weak_ptr<RunLoop>(loop), name = std::move(name)]() mutable {
        if (auto held = weak.lock()) shared().lend(std::move(held), std::move(name));
    });
    return loop;
}

void ThreadPark::lend(std::shared_ptr<RunLoop> loop, std::string name) {
    std::lock_guard lock(mutex_);
    if (!parked_.empty()) {
        Worker* worker = parked_.back();
        parked_.pop_back();
        worker->loop = std::move(loop);
        worker->name = std::move(name);
        worker->wake.notify_one();
        return;
    }
    auto worker = std::make_unique<Worker>();
    worker->loop = std::move(loop);
    worker->name = std::move(name);
    Worker* raw = worker.get();
    workers_.push_back(std::move(worker));
    // Under the lock: the thread may end and detach its handle before the handle is set otherwise.
    raw->thread = std::thread([this, raw] {
        ThreadStorageRoot root;
        serve(raw);
    });
}

void ThreadPark::end(RunLoop& loop) { loop.finish(); }

void ThreadPark::holdUntilExit() {
    auto& park = shared();
    std::lock_guard lock(park.mutex_);
    park.holding_ = true;
}

void ThreadPark::serve(Worker* worker) {
    std::unique_lock lock(mutex_);
    while (true) {
        const auto woken = [worker] { return worker->loop != nullptr; };
        if (!worker->wake.wait_for(lock, kParkedFor, woken)) {
            if (!holding_) break;
            worker->wake.wait(lock, woken);
        }
        auto loop = std::move(worker->loop);
        const std::string name = std::move(worker->name);
        lock.unlock();
        RunLoopThread::setCurrentName(name);
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        loop->runAsCurrent();
        loop.reset(); // the queue's leftovers go here, not on the next queue's time
        RunLoopThread::setCurrentName({});
        lock.lock();
        if (parked_.size() >= kMostParked && !holding_) break;
        parked_.push_back(worker);
    }
    parked_.erase(std::remove(parked_.begin(), parked_.end(), worker), parked_.end());
    auto it = std::find_if(workers_.begin(), workers_.end(), [worker](auto& w) { return w.get() == worker; });
    // Nothing is left to run here and nobody waits for it: a thread that ends on its own must not
    // stay unjoined until the process exits.
    (*it)->thread.detach();
    workers_.erase(it); // the worker is gone: nothing below touches it
}

} // namespace platform
