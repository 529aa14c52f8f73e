#pragma once

#include "platform/foundation/RunLoop.h"

#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class URLTransfer;

// The one thread that moves bytes: a libcurl multi handle polled between the turns of the
// thread's own run loop. Time-outs are timers on that loop, so they follow the process clock.
class NetworkThread {
public:
    static NetworkThread& shared();

    // Any thread: run the task on the network thread, waking its poll.
    void perform(std::function<void()> task);
    std::shared_ptr<Timer> schedule(double delay, std::function<void()> task);
    bool isCurrent() const;

    // Network thread only.
    void add(const std::shared_ptr<URLTransfer>& transfer, CURL* easy);
    void remove(CURL* easy);

    // For tests: "host:port:connect-host:connect-port" entries that send connections for a
    // host and port to another address, so a service name can point at a loopback server.
    void setConnectToForTesting(std::vector<std::string> entries);
    std::vector<std::string> connectTo() const;
    static void resetForTesting();

private:
    NetworkThread();
    void run();
    void collectFinished();
    int pollTimeoutMilliseconds();

    CURLM* multi_ = nullptr;
    std::shared_ptr<RunLoop> loop_;
    std::thread thread_;
    std::map<CURL*, std::shared_ptr<URLTransfer>> transfers_;
    mutable std::mutex mutex_;
    std::vector<std::string> connectTo_;
};

} // namespace platform
