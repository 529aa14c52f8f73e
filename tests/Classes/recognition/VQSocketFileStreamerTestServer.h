#pragma once

#include "platform/foundation/Value.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// How the upload test server answers a streamed upload.
struct UploadAnswer {
    std::string body = {};
    int status = 200;
    bool gzip = false;
    bool chunked = true;
    // Answer once this many de-chunked body bytes arrived, while the client is still sending.
    std::optional<std::size_t> earlyAfterBytes = std::nullopt;
    // After answering, hold the connection open (a chunked answer then lacks its last chunk,
    // so only the end tag can end it) until the client closes it.
    bool keepOpen = true;
    // Sent as the whole response instead of the above.
    std::optional<std::string> raw = std::nullopt;
};

// What one connection brought.
struct ReceivedUpload {
    std::string head;       // request line and headers, up to the empty line
    std::string framedBody; // the body as it came on the wire
    platform::Data body;    // de-chunked
    bool lastChunk = false; // the body ended with its last chunk
    bool answeredEarly = false;
};

// A raw-socket HTTP server on 127.0.0.1 for chunked uploads: reads the body as it arrives,
// de-chunks it, and answers as told, possibly before the upload ends. One thread per
// connection; reads give up after ten seconds of real time so a broken test cannot hang.
class UploadTestServer {
public:
    explicit UploadTestServer(UploadAnswer answer);
    ~UploadTestServer();
    UploadTestServer(const UploadTestServer&) = delete;
    UploadTestServer& operator=(const UploadTestServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(const std::string& pathAndQuery) const;
    // Connections whose exchange is over, in the order they ended.
    std::vector<ReceivedUpload> uploads() const;
    int connections() const { return accepted_.load(); }

private:
    void acceptLoop();
    void serve(int fd);
    void answer(int fd, bool& lastChunkSent);

    UploadAnswer answer_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::list<std::thread> workers_;
    std::vector<ReceivedUpload> uploads_;
};

} // namespace testsupport
