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

// The thread that waits for the network: it polls the sockets of a libcurl multi handle between
// the turns of its own run loop. Time-outs are timers on that loop, so they follow the process
// clock. The multi handle and every transfer are touched only with the transfer lock held: the
// network thread holds it except while it polls, and a thread starting a request may take it to
// put the request on the wire at once rather than wait for the network thread to wake.
class NetworkThread {
public:
    static NetworkThread& shared();

    // Any thread: run the task on the network thread, waking its poll.
    void perform(std::function<void()> task);
    // Any thread: run the task now, on this thread, when the transfer lock is free, and let
    // libcurl move what it can; otherwise as perform() does. Never from under the lock.
    void performNowIfFree(std::function<void()> task);
    std::shared_ptr<Timer> schedule(double delay, std::function<void()> task);
    bool isCurrent() const;
    // With the transfer lock held, the task runs once the lock is let go at the end of this turn
    // of the network, so what one turn brings is handed on together; without it, and inside a
    // task of the network thread's loop, at once.
    static void atEndOfTurn(std::function<void()> task);

    // With the transfer lock held.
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
    std::size_t runLoopTasks();
    void wake();
    void endTurn(std::unique_lock<std::mutex>& lock);
    void act(curl_socket_t socket, int events);
    void collectFinished();
    int pollTimeoutMilliseconds();
    static int socketCallback(CURL* easy, curl_socket_t socket, int what, void* self, void* socketData);

    CURLM* multi_ = nullptr;
    int wakeFd_ = -1; // an eventfd the poll watches beside the sockets
    std::shared_ptr<RunLoop> loop_;
    std::thread thread_;
    std::mutex transferMutex_;
    std::map<CURL*, std::shared_ptr<URLTransfer>> transfers_;
    std::map<curl_socket_t, int> sockets_; // what libcurl waits for on each socket
    std::vector<std::function<void()>> endOfTurn_;
    mutable std::mutex mutex_;
    std::vector<std::string> connectTo_;
};

} // namespace platform
