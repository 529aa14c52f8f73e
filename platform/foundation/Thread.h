#pragma once

#include "platform/foundation/RunLoop.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// A named thread that runs its own run loop until stopped (or for the life of the process).
class RunLoopThread {
public:
    explicit RunLoopThread(std::string name);
    ~RunLoopThread(); // stops the loop and joins, unless called on the thread itself
    RunLoopThread(const RunLoopThread&) = delete;
    RunLoopThread& operator=(const RunLoopThread&) = delete;

    const std::string& name() const { return name_; }
    RunLoop& runLoop() { return *loop_; }
    std::shared_ptr<RunLoop> sharedRunLoop() { return loop_; }
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

    // The name of the calling thread ("main" on the main thread, "" when unnamed).
    static std::string currentName();

private:
    friend class ThreadPark; // names the threads it lends to queues
    static void setCurrentName(std::string name);

    std::string name_;
    std::shared_ptr<RunLoop> loop_;
    // Set when the thread has left its loop.
    struct Finished {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    std::shared_ptr<Finished> finished_;
    std::thread thread_;
};

} // namespace platform
