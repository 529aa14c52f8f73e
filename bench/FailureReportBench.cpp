// How soon a failed connection is reported, next to bare sockets in the same run: a loopback
// port nothing listens on (known at once, never retried), and a server that accepts and then
// says nothing (known at the time limit). The recognition upload's streamer and the URL
// session's policy-driven fetch are timed from start until the failure reaches the main thread.
#include "Classes/net/VQDHTTPDefaultResiliencePolicy.h"
#include "Classes/recognition/VQSocketFileStreamer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"

#include "LoopbackListener.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace failurereportbench {

using SteadyClock = std::chrono::steady_clock;

// The stalled server's silence allowed: long enough to be the figure, short enough to run often.
constexpr double kStallLimit = 0.2;

double seconds(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// A loopback port that was free a moment ago: a connect to it is refused.
int closedPort() {
    LoopbackListener listener;
    return listener.port();
}

int rawConnect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class CompletionFlag : public VQSocketFileStreamerDelegate {
public:
    void fileStreamerDidComplete(VQSocketFileStreamer&) override { done = true; }
    std::atomic<bool> done{false};
};

// Starts a streamer and runs the main loop until it ends. The recognition gives its retry
// window the length of its time limit, so a stalled first attempt is its last.
bool streamerFails(const std::string& url, double timeout) {
    auto delegate = std::make_shared<CompletionFlag>();
    auto streamer = VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(url);
    streamer->setDelegate(delegate);
    streamer->setRetryDuration(timeout);
    streamer->setTimeoutInterval(timeout);
    streamer->start();
    while (!delegate->done) platform::RunLoop::main().runFor(0.01);
    return streamer->error().has_value();
}

void BM_RawRefusedConnect(benchmark::State& state) {
    const int port = closedPort();
    for (auto _ : state)
        if (rawConnect(port) >= 0) state.SkipWithError("the port answered");
}
BENCHMARK(BM_RawRefusedConnect)->Unit(benchmark::kMicrosecond);

void BM_StreamerRefusedConnect(benchmark::State& state) {
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/v2/?method=search";
    for (auto _ : state)
        if (!streamerFails(url, 10)) state.SkipWithError("no failure");
}
BENCHMARK(BM_StreamerRefusedConnect)->Unit(benchmark::kMicrosecond);

// The URL session's fetch under the default resilience policy, as API requests go.
void BM_URLFetchRefusedConnect(benchmark::State& state) {
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/v2/?method=checkForUpdate";
    for (auto _ : state) {
        bool done = false;
        bool failed = false;
        VQDHTTPDefaultResiliencePolicy policy;
        (void)platform::URLConnection::sendAsynchronousRequest(
            platform::URLRequest(url), nullptr,
            [&](const platform::URLResponse&, const platform::Data&, const std::optional<platform::Error>& error) {
                // The policy decides at once that a refusal is final.
                if (error)
                    policy.URLDataFailed(
                        url, 1, *error, [&](auto&&, double) { done = true; },
                        [&](const platform::Error&) { failed = done = true; });
                else
                    done = true;
            });
        while (!done) platform::RunLoop::main().runFor(0.01);
        if (!failed) state.SkipWithError("retried or answered");
    }
}
BENCHMARK(BM_URLFetchRefusedConnect)->Unit(benchmark::kMicrosecond);

// A silent peer: the bare socket's poll for the same limit.
void BM_RawStalledAnswer(benchmark::State& state) {
    LoopbackListener listener;
    for (auto _ : state) {
        const int fd = rawConnect(listener.port());
        const int server = listener.accept();
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(kStallLimit * 1000)) != 0) state.SkipWithError("the peer spoke");
        ::close(server);
        ::close(fd);
    }
}
BENCHMARK(BM_RawStalledAnswer)->Unit(benchmark::kMillisecond);

void BM_StreamerStalledAnswer(benchmark::State& state) {
    LoopbackListener listener;
    for (auto _ : state) {
        // The server accepts on the kernel's backlog and never reads or answers.
        if (!streamerFails(listener.url(), kStallLimit)) state.SkipWithError("no failure");
        ::close(listener.accept());
    }
}
BENCHMARK(BM_StreamerStalledAnswer)->Unit(benchmark::kMillisecond);

} // namespace failurereportbench
