#pragma once

#include "platform/foundation/TestEnvironment.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// An HTTP server on 127.0.0.1 with an ephemeral port, for tests. Routes answer at once, after
// a hold is released, with a redirect, with a status, or by dropping the connection mid-body.
// Every request is recorded with the time of the process clock (a manual clock in tests).
class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;                           // without the query
        std::string query;                          // raw, without "?"
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
        std::string peer;  // "address:port" of the client's connection
        double uptime = 0; // process clock when the request arrived
    };
    struct Response {
        int status = 200;
        std::string body{};
        std::string contentType = "text/plain";
        std::vector<std::pair<std::string, std::string>> headers{};
        // When set: declare this many bytes, send the body, then close the connection.
        std::size_t dropAfterBodyOf = 0;
    };
    using Handler = std::function<Response(const Request&)>;

    // With 0, each connection carries one request (answered with "Connection: close"), so
    // stopping never waits for an idle kept-alive connection. Benchmarks that want connection
    // reuse give the seconds an idle connection stays open; stopping waits for those.
    explicit LoopbackServer(int keepAliveSeconds = 0);
    ~LoopbackServer(); // releases held requests and stops
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;

    // Any method on the path.
    void handle(const std::string& path, Handler handler);
    void respond(const std::string& path, int status, std::string body = {}, std::string contentType = "text/plain");
    void redirect(const std::string& path, int status, std::string location);
    // Declares declaredLength bytes, sends sentBytes of them and closes the connection.
    void dropMidBody(const std::string& path, std::size_t declaredLength, std::size_t sentBytes);
    // Requests to the path wait (after being recorded) until release() or the server stops.
    void hold(const std::string& path);
    void release();
    // Lets the requests held now go on; later ones to the held paths still wait.
    void releaseHeld();

    std::vector<Request> requests() const;
    std::size_t requestCount(const std::string& path = {}) const;
    // Distinct client connections, with the clock time of the first request on each.
    std::size_t connectionCount() const;
    std::vector<double> connectionTimes() const;
    // Waits in real time for the count of requests (to the path, or all); false on time-out.
    bool waitForRequests(std::size_t count, const std::string& path = {},
                         double realTimeout = platform::TestEnvironment::kHangGuard) const;

private:
    struct State;
    std::shared_ptr<State> state_;
    int port_ = 0;
};

// A loopback port where nothing listens: connecting is refused. The port stays reserved
// (bound, never listening) for the life of the object.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;

private:
    int socket_ = -1;
    int port_ = 0;
};

// A loopback port that accepts each connection and closes it at once, before any answer.
class ClosingServer {
public:
    ClosingServer();
    ~ClosingServer();
    ClosingServer(const ClosingServer&) = delete;
    ClosingServer& operator=(const ClosingServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;
    std::size_t acceptedCount() const { return accepted_.load(); }

private:
    int socket_ = -1;
    int port_ = 0;
    std::atomic<std::size_t> accepted_{0};
    std::thread thread_;
};

// A loopback port that answers the one request of each connection as a kept-alive server
// would, then holds the connection open until closeIdle(): a server letting idle connections go.
class IdleClosingServer {
public:
    IdleClosingServer();
    ~IdleClosingServer();
    IdleClosingServer(const IdleClosingServer&) = delete;
    IdleClosingServer& operator=(const IdleClosingServer&) = delete;

    std::string url(const std::string& path = "/") const;
    std::size_t answered() const { return answered_.load(); }
    void closeIdle();

private:
    void serve();

    int socket_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<int> held_;
    std::atomic<std::size_t> answered_{0};
};

} // namespace testsupport
