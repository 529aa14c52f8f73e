#include "tools/service/VarnelloService.h"

#include "library/StreamWire/HeadParser.h"
#include "tools/service/ServiceError.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace service {

namespace {
constexpr const char* kXml = "text/xml; charset=utf-8";
constexpr std::size_t kDrainLimit = 4 * 1024 * 1024;

void setReceiveTimeout(int fd, int seconds)
{
    timeval tv{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

void refuse(int fd, int status, const std::string& why)
{
    ServiceExchange exchange(fd, ServiceRequest{}, {}, 0);
    const std::string body = errorDocument(why);
    exchange.respond(status, kXml, std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}
} // namespace

VarnelloService::VarnelloService(ServiceConfig config)
    : config_(std::move(config))
    , recognition_(std::make_shared<RecognitionHandler>(ResultFixtures(config_.resources), config_.recognition))
{
    router_.add(recognition_);
}

VarnelloService::~VarnelloService()
{
    stop();
}

platform::Result<std::uint16_t> VarnelloService::start(std::uint16_t port)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0) {
        const std::string why = std::strerror(errno);
        if (listenFd_ >= 0)
            ::close(listenFd_);
        listenFd_ = -1;
        return serviceError(ServiceErrorCode::ListenFailed, "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + why);
    }
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return port_;
}

void VarnelloService::stop()
{
    if (stopping_.exchange(true))
        return;
    if (acceptThread_.joinable())
        acceptThread_.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
    std::list<Worker> workers;
    {
        std::lock_guard lock(workersMutex_);
        for (auto& worker : workers_)
            if (worker.fd >= 0)
                ::shutdown(worker.fd, SHUT_RDWR);
        workers.splice(workers.end(), workers_);
    }
    for (auto& worker : workers)
        worker.thread.join();
}

void VarnelloService::reapFinished()
{
    std::list<Worker> finished;
    {
        std::lock_guard lock(workersMutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            auto next = std::next(it);
            if (it->done.load())
                finished.splice(finished.end(), workers_, it);
            it = next;
        }
    }
    for (auto& worker : finished)
        worker.thread.join();
}

void VarnelloService::acceptLoop()
{
    while (!stopping_.load()) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        setReceiveTimeout(fd, config_.idleTimeoutSeconds);
        reapFinished();
        std::lock_guard lock(workersMutex_);
        Worker& worker = workers_.emplace_back();
        worker.fd = fd;
        worker.thread = std::thread([this, &worker] { serve(worker); });
    }
}

void VarnelloService::serve(Worker& worker)
{
    const int fd = worker.fd;
    streamwire::HeadParser head;
    std::vector<std::uint8_t> rest;
    std::uint8_t buffer[4096];
    while (head.state() == streamwire::HeadParser::State::Reading) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const std::size_t used = head.consume(std::span(buffer, static_cast<std::size_t>(n)));
        rest.assign(buffer + used, buffer + n);
    }

    if (head.state() == streamwire::HeadParser::State::Done) {
        if (auto request = ServiceRequest::fromHead(head.startLine(), head.headers())) {
            ServiceExchange exchange(fd, std::move(*request), std::move(rest), config_.maxRequestBody);
            router_.route(exchange);
        } else {
            refuse(fd, 400, "Malformed request line");
        }
    } else if (head.state() == streamwire::HeadParser::State::Failed) {
        refuse(fd, 400, "Malformed request head");
    }

    // Close gently: a client still sending must not get a reset that eats the answer.
    ::shutdown(fd, SHUT_WR);
    setReceiveTimeout(fd, 1);
    std::size_t drained = 0;
    while (drained < kDrainLimit) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        drained += static_cast<std::size_t>(n);
    }
    {
        std::lock_guard lock(workersMutex_);
        ::close(fd);
        worker.fd = -1;
    }
    worker.done.store(true);
}

} // namespace service
