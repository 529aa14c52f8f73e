#pragma once

#include "platform/foundation/RunLoop.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class URLTransfer;

// The thread that waits for the network: it waits on the sockets of a libcurl multi handle between
// the turns of its own run loop. Time-outs are timers on that loop, so they follow the process
// clock. The multi handle and every transfer are touched only with the transfer lock held: the
// network thread holds it except while it waits, and a thread starting a request may take it to
// put the request on the wire at once rather than wait for the network thread to wake. The wait
// is an epoll set that such a thread updates itself, so the network thread is woken only when
// its loop gets work or a deadline comes sooner than its wait ends. A kept-alive connection's
// socket stays in the set between requests, so reusing it costs no change to the set.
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
    // For tests: the longest the thread waits with nothing to time (a second otherwise), so a
    // test can make work left for that wait hang instead of merely come late.
    void setLongestWaitForTesting(double seconds);
    static void resetForTesting();

private:
    NetworkThread();
    void run();
    std::size_t runLoopTasks();
    void wake();
    void endTurn(std::unique_lock<std::mutex>& lock);
    void act(curl_socket_t socket, int events);
    void collectFinished();
    void wakeFor(std::optional<double> delay); // none: at once
    bool endsBeforeWait(double delay) const;
    int waitMilliseconds();
    void watch(curl_socket_t socket, int what);
    bool takeEvent(curl_socket_t socket);
    bool unwatch(curl_socket_t socket);
    static int socketCallback(CURL* easy, curl_socket_t socket, int what, void* self, void* socketData);
    static curl_socket_t openSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int closeSocket(void* self, curl_socket_t socket);

    CURLM* multi_ = nullptr;
    int epollFd_ = -1;
    int wakeFd_ = -1; // an eventfd in the epoll set, for work of the loop
    std::shared_ptr<RunLoop> loop_;
    std::thread thread_;
    std::mutex transferMutex_;
    std::map<CURL*, std::shared_ptr<URLTransfer>> transfers_;
    struct Watch {
        std::uint32_t events = 0; // as the epoll set has them
        bool wanted = false;      // whether libcurl waits on the socket now
    };
    std::map<curl_socket_t, Watch> watched_; // the sockets in the epoll set
    std::set<curl_socket_t> connections_;    // the sockets libcurl connects with (see closeSocket)
    std::vector<std::function<void()>> endOfTurn_;
    // Under the transfer lock: when the network thread's wait ends at the latest (steady clock),
    // and whether a thread in its own turn left work that cannot wait that long.
    std::chrono::steady_clock::time_point waitEnds_;
    bool wakeAfterTurn_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> connectTo_;
    std::atomic<double> longestWait_{1.0};
};

} // namespace platform
