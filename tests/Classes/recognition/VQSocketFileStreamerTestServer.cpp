/*
 * A small HTTP server on the loopback address that records chunked uploads and replies with a
 * configured answer. The constructor opens the port and starts an accept thread, which gives each
 * connection a worker running serve. A worker reads the head, decodes the body, has answer() reply
 * at the right moment and files the upload once the connection is closed. mutex_ guards the worker
 * and upload lists, and the loops poll in 50 ms steps so that stop_ is noticed soon.
 */
#include "VQSocketFileStreamerTestServer.h"

#include "library/StreamWire/ChunkDecoder.h"
#include "library/StreamWire/WireTestData.h" // from tests/

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

namespace {

// Upper limit for the read loop of one connection, so a client that never closes cannot occupy its
// worker without end.
constexpr auto kGuard = std::chrono::seconds(10);

// send may take just part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed peer into an error return; without it SIGPIPE could end the whole test process.
void sendAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

} // namespace

UploadTestServer::UploadTestServer(UploadAnswer answer) : answer_(std::move(answer)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the system pick a free one; getsockname then reads the number
    // that url() needs.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listenFd_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

UploadTestServer::~UploadTestServer() {
    stop_ = true;
    // The accept thread is joined before its socket is closed, so it never polls a closed
    // descriptor and no worker is added after the list is taken.
    acceptThread_.join();
    ::close(listenFd_);
    std::list<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but joined without it: serve() locks the same mutex at its end,
        // and joining while holding it would deadlock.
        workers.swap(workers_);
    }
    for (auto& worker : workers) worker.join();
}

std::string UploadTestServer::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

std::vector<ReceivedUpload> UploadTestServer::uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
}

void UploadTestServer::acceptLoop() {
    while (!stop_) {
        pollfd fd{listenFd_, POLLIN, 0};
        if (::poll(&fd, 1, 50) <= 0) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++accepted_;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, client] { serve(client); });
    }
}

void UploadTestServer::answer(int fd, bool& lastChunkSent) {
    if (answer_.raw) {
        sendAll(fd, *answer_.raw);
        return;
    }
    // Compressed before it is framed, so Content-Length and the chunk sizes count the bytes really
    // sent.
    const std::string body = answer_.gzip ? streamwire::test::compress(answer_.body) : answer_.body;
    std::string head = "HTTP/1.1 " + std::to_string(answer_.status) + " Answer\r\nContent-Type: text/xml\r\n";
    if (answer_.gzip) head += "Content-Encoding: gzip\r\n";
    head += answer_.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(body.size()) + "\r\n";
    sendAll(fd, head + "\r\n");
    if (!answer_.chunked) {
        sendAll(fd, body);
        return;
    }
    std::string framed = streamwire::test::chunked(body, 100);
    // The five bytes cut off are the last chunk, a 0 followed by two line breaks.
    if (answer_.keepOpen)
        framed.resize(framed.size() - 5); // no last chunk: the client must stop at the end tag
    else
        lastChunkSent = true;
    sendAll(fd, framed);
}

void UploadTestServer::serve(int fd) {
    ReceivedUpload upload;
    streamwire::ChunkDecoder decoder;
    bool headDone = false;
    bool answered = false;
    bool lastChunkSent = false;
    std::string pending;
    const auto deadline = std::chrono::steady_clock::now() + kGuard;

    // Keeps the bytes twice: with their framing, for checks of the exact chunks, and decoded, for
    // the early-answer threshold.
    auto takeBody = [&](std::string_view bytes) {
        upload.framedBody += bytes;
        decoder.consume(streamwire::test::bytes(bytes), [&](std::span<const std::uint8_t> data) {
            upload.body.insert(upload.body.end(), data.begin(), data.end());
        });
    };

    char buffer[4096];
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break; // the client closed
        std::string_view bytes(buffer, static_cast<std::size_t>(n));
        if (!headDone) {
            // The head can arrive in several pieces, so it is collected until its blank line.
            // Whatever follows in the same read already belongs to the body.
            pending.append(bytes);
            const auto end = pending.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            headDone = true;
            upload.head = pending.substr(0, end + 4);
            takeBody(std::string_view(pending).substr(end + 4));
        } else {
            takeBody(bytes);
        }
        // The threshold counts decoded bytes, not chunk sizes. If the last chunk has already
        // arrived, the answer is the ordinary one below and is not marked as early.
        if (!answered && answer_.earlyAfterBytes && upload.body.size() >= *answer_.earlyAfterBytes && !decoder.isDone()) {
            answered = upload.answeredEarly = true;
            answer(fd, lastChunkSent);
        }
        if (decoder.isDone() || decoder.isFailed()) {
            if (!answered) {
                answered = true;
                answer(fd, lastChunkSent);
            }
            // With keepOpen the loop reads on until the client closes, the server stops or the
            // guard time ends. A raw answer closes the connection regardless.
            if (!answer_.keepOpen || answer_.raw) break;
        }
    }
    upload.lastChunk = decoder.isDone();
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    std::lock_guard lock(mutex_);
    uploads_.push_back(std::move(upload));
}

} // namespace testsupport
