#include "platform/foundation/Thread.h"

#include <future>
#include <pthread.h>

namespace platform {

namespace {
thread_local std::string tCurrentName;
}

RunLoopThread::RunLoopThread(std::string name) : name_(std::move(name)), finished_(std::make_shared<std::atomic<bool>>(false)) {
    std::promise<std::shared_ptr<RunLoop>> ready;
    auto future = ready.get_future();
    thread_ = std::thread([this, &ready, finished = finished_, name = name_] {
        tCurrentName = name;
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        auto loop = RunLoop::currentLoop();
        ready.set_value(loop);
        loop->run();
        *finished = true;
    });
    loop_ = future.get();
}

RunLoopThread::~RunLoopThread() {
    loop_->stop();
    if (isCurrent()) {
        thread_.detach();
    } else if (thread_.joinable()) {
        // stop() only counts while the loop runs; keep asking until the thread has left it.
        while (!*finished_) {
            loop_->stop();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        thread_.join();
    }
}

std::string RunLoopThread::currentName() {
    if (RunLoop::isMainThread()) return "main";
    return tCurrentName;
}

} // namespace platform
