#include "platform/foundation/Thread.h"

#include "platform/foundation/ThreadStorageRoot.h"

#include <future>
#include <pthread.h>

namespace platform {

namespace {
thread_local std::string tCurrentName;
}

RunLoopThread::RunLoopThread(std::string name) : name_(std::move(name)), finished_(std::make_shared<Finished>()) {
    std::promise<std::shared_ptr<RunLoop>> ready;
    auto future = ready.get_future();
    thread_ = std::thread([&ready, finished = finished_, name = name_] {
        ThreadStorageRoot root;
        tCurrentName = name;
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        auto loop = RunLoop::currentLoop();
        ready.set_value(loop);
        loop->run();
        // Nothing runs it any more: whoever still holds it sees it idle and its posts dropped.
        loop->finish();
        std::lock_guard lock(finished->mutex);
        finished->done = true;
        finished->cv.notify_all();
    });
    loop_ = future.get();
}

RunLoopThread::~RunLoopThread() {
    loop_->stop();
    if (isCurrent()) {
        thread_.detach();
    } else if (thread_.joinable()) {
        // stop() only counts while the loop runs; keep asking until the thread has left it, woken
        // as soon as it has rather than after a fixed sleep.
        std::unique_lock lock(finished_->mutex);
        while (!finished_->done) {
            lock.unlock();
            loop_->stop();
            lock.lock();
            finished_->cv.wait_for(lock, std::chrono::microseconds(50), [this] { return finished_->done; });
        }
        thread_.join();
    }
}

void RunLoopThread::setCurrentName(std::string name) { tCurrentName = std::move(name); }

std::string RunLoopThread::currentName() {
    if (RunLoop::isMainThread()) return "main";
    return tCurrentName;
}

} // namespace platform
