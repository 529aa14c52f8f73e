#pragma once

#include "platform/foundation/RunLoop.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Threads lent to serial queues: each runs one queue's loop at a time and, once that loop is
// finished, waits parked for the next, so making a queue seldom starts a thread. A loop is lent
// its thread when its first work arrives: a queue never given any costs none. A thread parked
// for a while, or beyond the few kept, ends. Any thread.
class ThreadPark {
public:
    // A new loop, run on a parked thread (or a new one) named `name` from its first perform or
    // timer until end() is called.
    static std::shared_ptr<RunLoop> start(std::string name);
    // The loop runs no further task; off its thread this waits for the task running now. The
    // thread goes back to the park once it leaves the loop.
    static void end(RunLoop& loop);
    // From now on no thread leaves the park, for a process whose exit checks every thread (a
    // leak check): what a thread that ended had held read as leaked there. Any thread.
    static void holdUntilExit();

private:
    struct Worker {
        std::thread thread;
        std::condition_variable wake;
        std::shared_ptr<RunLoop> loop; // the next loop to run, while parked
        std::string name;
    };

    static ThreadPark& shared();
    void lend(std::shared_ptr<RunLoop> loop, std::string name);
    void serve(Worker* worker);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Worker>> workers_; // every thread serving or parked
    std::vector<Worker*> parked_;
    bool holding_ = false; // set once: threads stay until the process ends
};

} // namespace platform
