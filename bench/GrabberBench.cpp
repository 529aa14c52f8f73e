// Requests per second through the legacy grabber (network thread, run-loop delivery, User-Agent)
// against plain libcurl easy requests to the same loopback server. Both reuse connections.
#include "Classes/net/PeravoGrabber.h"
#include "platform/foundation/RunLoop.h"
#include "support/LoopbackServer.h"

#include "LoopbackListener.h"

#include "platform/net/private/URLTransfer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace grabberbench {

testsupport::LoopbackServer& server() {
    static auto* shared = [] {
        auto* s = new testsupport::LoopbackServer(30);
        // Artwork, the grabbers' usual load, which the server sends as it is: a server that
        // compressed each answer would spend the run in its encoder and hide the clients' costs.
        s->respond("/item", 200, std::string(1024, 'x'), "image/jpeg");
        return s;
    }();
    return *shared;
}

// Answers every request on a kept-alive connection with the same artwork, head and body in one
// send, as a server does with a small answer it has whole; the loopback server above sends the
// head and the body apart, so a client may be woken for each.
class OneSendServer {
public:
    OneSendServer() {
        const std::string body(1024, 'x');
        answer_ =
            "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        std::thread([this] {
            for (;;) {
                const int fd = listener_.accept();
                if (fd < 0) return;
                std::thread([this, fd] { serve(fd); }).detach();
            }
        }).detach();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(listener_.port()) + "/item"; }

private:
    void serve(int fd) const {
        std::string in;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            in.append(buffer, static_cast<std::size_t>(n));
            // Requests without bodies: each ends with an empty line.
            for (auto end = in.find("\r\n\r\n"); end != std::string::npos; end = in.find("\r\n\r\n")) {
                in.erase(0, end + 4);
                ::send(fd, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            }
        }
        ::close(fd);
    }

    LoopbackListener listener_;
    std::string answer_;
};

// Both servers live to the end of the process: clients keep their connections.
const std::string& itemUrl(bool oneSend) {
    static const std::string split = server().url("/item");
    static const std::string whole = (new OneSendServer)->url();
    return oneSend ? whole : split;
}

struct StopWhenFinished : PeravoGrabberDelegate {
    std::size_t bytes = 0;
    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override {
        bytes = grabber->result() ? grabber->result()->size() : 0;
        platform::RunLoop::main().stop();
    }
};

// One easy handle kept across requests, as a plain libcurl client would.
class CurlClient {
public:
    explicit CurlClient(std::string url) : url_(std::move(url)), easy_(curl_easy_init()) {
        curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
        // The same offer as our URL loading makes, so both requests and answers are alike.
        curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, platform::URLTransfer::kAcceptEncoding);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &bytes_);
        curl_easy_setopt(
            easy_, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void* total) {
                *static_cast<std::size_t*>(total) += size * count;
                return size * count;
            });
    }
    ~CurlClient() { curl_easy_cleanup(easy_); }
    bool get() {
        bytes_ = 0;
        return curl_easy_perform(easy_) == CURLE_OK && bytes_ == 1024;
    }

private:
    std::string url_;
    CURL* easy_;
    std::size_t bytes_ = 0;
};

// A thread with a run loop of its own, as the network thread has.
class LoopThread {
public:
    LoopThread() {
        std::promise<std::shared_ptr<platform::RunLoop>> ready;
        auto loop = ready.get_future();
        thread_ = std::thread([&ready] {
            ready.set_value(platform::RunLoop::currentLoop());
            platform::RunLoop::current().run();
        });
        loop_ = loop.get();
    }
    ~LoopThread() {
        loop_->perform([] { platform::RunLoop::current().stop(); });
        thread_.join();
    }
    // To the thread and back to the main loop: two hand-overs, as the grabber's answer makes one.
    void roundTrip() {
        loop_->perform([] { platform::RunLoop::main().perform([] { platform::RunLoop::main().stop(); }); });
        platform::RunLoop::main().run();
    }

private:
    std::thread thread_;
    std::shared_ptr<platform::RunLoop> loop_;
};

bool grab(const std::shared_ptr<StopWhenFinished>& caller, const std::string& url) {
    caller->bytes = 0;
    auto grabber = PeravoGrabber::initWithUrl(url, caller);
    platform::RunLoop::main().run();
    return caller->bytes == 1024;
}

void BM_CurlEasyGet(benchmark::State& state) {
    CurlClient client(itemUrl(false));
    for (auto _ : state) {
        if (!client.get()) state.SkipWithError("request failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurlEasyGet)->UseRealTime();

void BM_PeravoGrabberGet(benchmark::State& state) {
    auto caller = std::make_shared<StopWhenFinished>();
    for (auto _ : state) {
        if (!grab(caller, itemUrl(false))) state.SkipWithError("request failed");
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["connections"] = static_cast<double>(server().connectionCount());
}
BENCHMARK(BM_PeravoGrabberGet)->UseRealTime();

// The two clients in turns, request by request: on a shared machine the load changes between
// two benchmarks, not between two neighbouring requests. Medians of each side, and the
// grabber's rate against raw libcurl's. The answer reaches a grabber's caller on its run loop,
// from the network thread: a hand-over between threads that a raw libcurl caller, waiting on
// its own socket, does not make. Half a measured round trip between two loops, each asleep
// until the other posts, is that hand-over; "floor_vs_curl" is raw libcurl with one added. The
// grabber's caller waits for its answer awake (the loop expects it), so it can beat that floor.
// Argument 0: the loopback server, head and body apart, which the network thread often takes
// in two turns, so the caller gets the answer in two deliveries; 1: each answer in one send.
void BM_GrabberAgainstCurlInTurns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& url = itemUrl(state.range(0) == 1);
    state.SetLabel(state.range(0) == 1 ? "answers in one send" : "head and body apart");
    CurlClient client(url);
    LoopThread other;
    auto caller = std::make_shared<StopWhenFinished>();
    std::vector<double> raw, ours, hops;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool rawOk = client.get();
        const auto middle = Clock::now();
        const bool ourOk = grab(caller, url);
        const auto end = Clock::now();
        other.roundTrip();
        const auto back = Clock::now();
        if (!rawOk || !ourOk) state.SkipWithError("request failed");
        raw.push_back(std::chrono::duration<double>(middle - start).count());
        ours.push_back(std::chrono::duration<double>(end - middle).count());
        hops.push_back(std::chrono::duration<double>(back - end).count() / 2);
    }
    if (raw.empty()) return;
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double rawMedian = median(raw);
    const double ourMedian = median(ours);
    const double hopMedian = median(hops);
    state.counters["curl_per_s"] = 1 / rawMedian;
    state.counters["grabber_per_s"] = 1 / ourMedian;
    state.counters["grabber_vs_curl"] = rawMedian / ourMedian;
    state.counters["hand_over_us"] = hopMedian * 1e6;
    state.counters["floor_vs_curl"] = rawMedian / (rawMedian + hopMedian);
}
BENCHMARK(BM_GrabberAgainstCurlInTurns)->Arg(0)->Arg(1)->UseRealTime();

} // namespace grabberbench
