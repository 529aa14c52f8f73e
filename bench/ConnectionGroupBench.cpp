// 200 small GETs at once through a connection group (network thread, run-loop delivery, one
// connection object and body buffer per request) against the same 200 through a bare libcurl
// multi handle, both to one loopback server that keeps connections alive.
#include "Classes/net/VQDHTTPConnectionGroup.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace connectiongroupbench {

// Both the number of requests started per iteration and the count at which CountingDelegate stops
// the run loop, so the two sides must keep sharing it.
constexpr int kRequests = 200;
// The server sends exactly this many bytes and both clients compare against it, so a truncated or
// missing body shows up as a failed request.
constexpr std::size_t kBodySize = 256;

// A keep-alive server with a thread per connection and a deep accept queue: the shared test
// server's small queue and worker pool would turn 200 simultaneous connections into stalls.
class ConcurrentServer {
public:
    ConcurrentServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The address was bound with port 0, so the kernel picked a free port; getsockname reads
        // it back for url().
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 1024);
        // The detached thread keeps using this object for good, so the object must never be
        // destroyed; server() sees to that.
        std::thread([this] { accept(); }).detach();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/small"; }

private:
    void accept() {
        for (;;) {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::thread([fd] { serve(fd); }).detach();
        }
    }
    static void serve(int fd) {
        // Content-Length tells the client where the body ends without the connection closing,
        // which is what lets it be reused for the next request.
        const std::string response =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(kBodySize) + "\r\n\r\n" +
            std::string(kBodySize, 's');
        // Bytes received but not yet answered. A request head may arrive in pieces or several at
        // once: after one and a half heads the inner loop sends one response, and the half stays
        // here until the next recv completes it. Only the blank line ending a head is looked for,
        // which is enough for GETs without a body.
        std::string pending;
        char buffer[4096];
        for (;;) {
            auto got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            pending.append(buffer, std::size_t(got));
            for (auto end = pending.find("\r\n\r\n"); end != std::string::npos; end = pending.find("\r\n\r\n")) {
                pending.erase(0, end + 4);
                ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
            }
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
};

ConcurrentServer& server() {
    // Allocated once and never deleted, because the detached accept thread still holds its pointer
    // while the program exits.
    static auto* shared = new ConcurrentServer;
    return *shared;
}

// Successes and failures both go through done(), so the run loop stops after the last of the 200
// outcomes even when some of them failed.
struct CountingDelegate : VQDHTTPConnectionGroupDelegate {
    int finished = 0;
    int failed = 0;
    void connectionIDDidFinishWithData(const std::string&, const std::optional<platform::Data>& data) override {
        if (!data || data->size() != kBodySize) ++failed;
        done();
    }
    void connectionIDDidFinishWithError(const std::string&, const platform::Error&) override {
        ++failed;
        done();
    }
    void done() {
        if (++finished == kRequests) platform::RunLoop::main().stop();
    }
};

void BM_CurlMultiConcurrentGets(benchmark::State& state) {
    std::string url = server().url();
    // One multi handle serves all iterations, so its connection cache carries over and later
    // rounds can reuse open connections, although the easy handles are new each time.
    CURLM* multi = curl_multi_init();
    // Sized once and never resized: each transfer holds a pointer to its element while it runs.
    std::vector<std::size_t> bytes(kRequests);
    for (auto _ : state) {
        std::vector<CURL*> easies;
        for (int i = 0; i < kRequests; ++i) {
            CURL* easy = curl_easy_init();
            bytes[i] = 0;
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes[i]);
            // The plus turns the lambda into a plain function pointer, which the variadic
            // curl_easy_setopt needs.
            curl_easy_setopt(
                easy, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void* total) {
                    *static_cast<std::size_t*>(total) += size * count;
                    // Any other count would make libcurl abort the transfer.
                    return size * count;
                });
            curl_multi_add_handle(multi, easy);
            easies.push_back(easy);
        }
        int running = kRequests;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            // Sleeps until a socket is active, at most 100 ms, instead of spinning on perform.
            if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (int i = 0; i < kRequests; ++i) {
            // A refused or broken transfer leaves fewer than 256 bytes counted, so the total alone
            // reveals it.
            if (bytes[i] != kBodySize) state.SkipWithError("request failed");
            curl_multi_remove_handle(multi, easies[i]);
            curl_easy_cleanup(easies[i]);
        }
    }
    curl_multi_cleanup(multi);
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_CurlMultiConcurrentGets)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ConnectionGroupConcurrentGets(benchmark::State& state) {
    std::string url = server().url();
    auto group = std::make_shared<VQDHTTPConnectionGroup>();
    group->setUpGroupWithDataSizeLimit(0, kBodySize, false);
    auto delegate = std::make_shared<CountingDelegate>();
    group->setDelegate(delegate);
    for (auto _ : state) {
        // Must return to zero before the requests start: done() tests for equality with 200, so a
        // second round counting on from 200 would never stop the loop.
        delegate->finished = 0;
        for (int i = 0; i < kRequests; ++i)
            if (!group->performHTTPRequestToURL(url, std::nullopt, 30, "bench", std::nullopt).ok())
                state.SkipWithError("request not started");
        // Blocks until the delegate's last outcome calls stop().
        platform::RunLoop::main().run();
        if (delegate->failed) state.SkipWithError("request failed");
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_ConnectionGroupConcurrentGets)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace connectiongroupbench
