#include "support/LoopbackServer.h"

#include "platform/foundation/Clock.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace testsupport {

namespace {

std::string loopbackUrl(int port, const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

// A socket bound to an ephemeral loopback port, listening when asked; sets the port.
int bindLoopback(int& port, bool listening) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which asks the kernel for a free one; getsockname below reads back its
    // choice.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Without listen the port stays reserved but connections to it are refused.
    if (listening) ::listen(fd, 16);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

struct LoopbackServer::State {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Request> requests;
    std::vector<std::pair<std::string, double>> connections; // peer, first request time
    std::map<std::string, Handler> routes;
    // Paths whose requests wait before they are answered.
    std::set<std::string> held;
    // Counts releases. A waiting request remembers the value it saw and goes on once it differs.
    std::uint64_t releases = 0;
    bool stopping = false;
};

LoopbackServer::LoopbackServer(int keepAliveSeconds) : state_(std::make_shared<State>()) {
    // The server inside the state holds these handlers: they must not own the state.
    State* state = state_.get();
    // Enough workers for every held request of a test plus a few that answer.
    state->server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // The keep-alive time-out also bounds the wait for the first request of a new connection:
    // at 0 the server gave a client ~10 ms and then closed unanswered, which a loaded machine
    // missed now and then. Give it seconds and close after one request instead.
    constexpr int kFirstRequestSeconds = 5;
    // With 0 a connection serves one request and may wait 5 s for it; with 10 it serves up to 1000
    // and may idle 10 s.
    state->server.set_keep_alive_max_count(keepAliveSeconds > 0 ? 1000 : 1);
    state->server.set_keep_alive_timeout(std::max(keepAliveSeconds, kFirstRequestSeconds));
    state->server.set_tcp_nodelay(true);
    auto dispatch = [state](const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        request.path = in.path;
        // in.path lacks the query, so it is cut from the raw target: "/a?b=1" gives "b=1".
        auto q = in.target.find('?');
        if (q != std::string::npos) request.query = in.target.substr(q + 1);
        for (auto& [name, value] : in.headers) {
            // Lower-cased so that tests find a header however the client spelled it.
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            request.headers[lower] = value;
        }
        request.body = in.body;
        // Address and port together identify a connection: requests on a kept-alive one share them
        // and count as one connection.
        request.peer = in.remote_addr + ":" + std::to_string(in.remote_port);
        request.uptime = platform::Clock::current()->uptime();
        Handler handler;
        {
            std::unique_lock lock(state->mutex);
            state->requests.push_back(request);
            bool known = std::any_of(state->connections.begin(), state->connections.end(),
                                     [&](auto& c) { return c.first == request.peer; });
            if (!known) state->connections.emplace_back(request.peer, request.uptime);
            auto route = state->routes.find(request.path);
            // Copied under the lock but called after it is dropped, so a slow handler does not
            // block other requests and a handler may itself call methods that lock.
            if (route != state->routes.end()) handler = route->second;
            state->changed.notify_all();
            // By now the request is recorded and its handler chosen: waitForRequests() sees a held
            // request, and changing its route no longer affects it.
            if (state->held.count(request.path)) {
                // A request held while the count is 2 leaves when it becomes 3; one that arrives
                // later reads 3 and waits for the next release.
                auto generation = state->releases;
                state->changed.wait(lock, [&] { return state->stopping || state->releases != generation; });
            }
        }
        if (!handler) {
            out.status = 404;
            return;
        }
        Response response = handler(request);
        out.status = response.status;
        for (auto& [name, value] : response.headers) out.set_header(name, value);
        if (response.dropAfterBodyOf > 0) {
            // httplib closes the connection when a content provider gives up part way.
            auto body = std::make_shared<std::string>(response.body);
            // Promises more bytes than the body has. With 100 declared and 40 in the body, the
            // first call writes 40, and the next, at offset 40, returns false.
            out.set_content_provider(response.dropAfterBodyOf, response.contentType.c_str(),
                                     [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset >= body->size()) return false;
                                         sink.write(body->data() + offset, body->size() - offset);
                                         return true;
                                     });
        } else if (!response.body.empty() || response.status != 204) {
            // Only an empty 204 skips this; an empty answer of another status still gets its
            // content type.
            out.set_content(response.body, response.contentType.c_str());
        }
    };
    const char* any = R"(.*)";
    state->server.Get(any, dispatch);
    state->server.Post(any, dispatch);
    state->server.Put(any, dispatch);
    state->server.Delete(any, dispatch);
    state->server.Patch(any, dispatch);
    // Binding here, before the thread starts, fixes the port; the wait below then keeps the
    // constructor from returning before the server runs.
    port_ = state->server.bind_to_any_port("127.0.0.1");
    state->thread = std::thread([state] { state->server.listen_after_bind(); });
    while (!state->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(state_->mutex);
        // Set under the mutex, so a worker about to wait cannot miss it. Held workers must wake
        // before the join below, or it would not finish.
        state_->stopping = true;
    }
    state_->changed.notify_all();
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

std::string LoopbackServer::url(const std::string& path) const { return loopbackUrl(port_, path); }

void LoopbackServer::handle(const std::string& path, Handler handler) {
    std::lock_guard lock(state_->mutex);
    state_->routes[path] = std::move(handler);
}

void LoopbackServer::respond(const std::string& path, int status, std::string body, std::string contentType) {
    // The arguments are captured by value, because the handler runs long after this call returns.
    handle(path, [=](const Request&) { return Response{status, body, contentType, {}}; });
}

void LoopbackServer::redirect(const std::string& path, int status, std::string location) {
    handle(path, [=](const Request&) { return Response{status, {}, "text/plain", {{"Location", location}}}; });
}

void LoopbackServer::dropMidBody(const std::string& path, std::size_t declaredLength, std::size_t sentBytes) {
    handle(path, [=](const Request&) {
        Response response{200, std::string(sentBytes, 'x'), "application/octet-stream", {}};
        // This is the length announced, not the length sent. It must be above 0, or the body goes
        // out as a normal complete answer.
        response.dropAfterBodyOf = declaredLength;
        return response;
    });
}

void LoopbackServer::hold(const std::string& path) {
    std::lock_guard lock(state_->mutex);
    state_->held.insert(path);
}

// Lets waiting requests go and stops holding their paths; releaseHeld() keeps the paths, so the
// next requests wait again.
void LoopbackServer::release() {
    {
        std::lock_guard lock(state_->mutex);
        state_->held.clear();
        ++state_->releases;
    }
    state_->changed.notify_all();
}

void LoopbackServer::releaseHeld() {
    {
        std::lock_guard lock(state_->mutex);
        ++state_->releases;
    }
    state_->changed.notify_all();
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::size_t LoopbackServer::requestCount(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    // An empty path counts all requests.
    if (path.empty()) return state_->requests.size();
    return std::count_if(state_->requests.begin(), state_->requests.end(), [&](auto& r) { return r.path == path; });
}

std::size_t LoopbackServer::connectionCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->connections.size();
}

// Each time is the uptime at the connection's first request, not at its accept.
std::vector<double> LoopbackServer::connectionTimes() const {
    std::lock_guard lock(state_->mutex);
    std::vector<double> times;
    for (auto& c : state_->connections) times.push_back(c.second);
    return times;
}

// Polls in real time and takes the lock afresh on each look. The count is checked before the
// deadline, so a time-out of 0 still succeeds if the requests are already there.
bool LoopbackServer::waitForRequests(std::size_t count, const std::string& path, double realTimeout) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realTimeout);
    while (requestCount(path) < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

RefusingPort::RefusingPort() { socket_ = bindLoopback(port_, false); }

RefusingPort::~RefusingPort() {
    if (socket_ >= 0) ::close(socket_);
}

std::string RefusingPort::url(const std::string& path) const { return loopbackUrl(port_, path); }

ClosingServer::ClosingServer() {
    socket_ = bindLoopback(port_, true);
    thread_ = std::thread([this] {
        while (true) {
            int client = ::accept(socket_, nullptr, nullptr);
            if (client < 0) return; // the listening socket was shut down
            // Counted before the close, so a client that sees the connection end finds it in the
            // count.
            ++accepted_;
            ::close(client);
        }
    });
}

ClosingServer::~ClosingServer() {
    ::shutdown(socket_, SHUT_RDWR); // wakes accept()
    // The thread must be gone before the descriptor is closed, since its number could be reused
    // while accept() still runs on it.
    thread_.join();
    ::close(socket_);
}

std::string ClosingServer::url(const std::string& path) const { return loopbackUrl(port_, path); }

IdleClosingServer::IdleClosingServer() {
    socket_ = bindLoopback(port_, true);
    thread_ = std::thread([this] { serve(); });
}

IdleClosingServer::~IdleClosingServer() {
    ::shutdown(socket_, SHUT_RDWR); // wakes accept()
    thread_.join();
    ::close(socket_);
    // Runs after the join, when serve() can add no more clients.
    closeIdle();
}

std::string IdleClosingServer::url(const std::string& path) const { return loopbackUrl(port_, path); }

void IdleClosingServer::closeIdle() {
    std::lock_guard lock(mutex_);
    for (int fd : held_) ::close(fd);
    // Forgetting the descriptors keeps a later call, such as the destructor's, from closing the
    // same numbers again.
    held_.clear();
}

// Serves one client at a time with one answer each, then leaves the connection open until
// closeIdle().
void IdleClosingServer::serve() {
    for (;;) {
        const int client = ::accept(socket_, nullptr, nullptr);
        if (client < 0) return; // the listening socket was shut down
        std::string in;
        char buffer[1024];
        ssize_t n = 0;
        // Searches all that has come so far, so a blank line split between two reads is still
        // found. A request body is not waited for.
        while (in.find("\r\n\r\n") == std::string::npos && (n = ::recv(client, buffer, sizeof buffer, 0)) > 0)
            in.append(buffer, static_cast<std::size_t>(n));
        // Counted and held before the answer goes: the client may act on it at once.
        {
            std::lock_guard lock(mutex_);
            held_.push_back(client);
            ++answered_;
        }
        // The length tells the client the answer is complete although the connection stays open.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
}

} // namespace testsupport
