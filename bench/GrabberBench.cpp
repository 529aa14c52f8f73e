// Requests per second through the legacy grabber (network thread, run-loop delivery, User-Agent)
// against plain libcurl easy requests to the same loopback server. Both reuse connections.
#include "Classes/net/PeravoGrabber.h"
#include "platform/foundation/RunLoop.h"
#include "support/LoopbackServer.h"

#include "platform/net/private/URLTransfer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>

namespace {

testsupport::LoopbackServer& server() {
    static auto* shared = [] {
        auto* s = new testsupport::LoopbackServer(30);
        s->respond("/item", 200, std::string(1024, 'x'));
        return s;
    }();
    return *shared;
}

struct StopWhenFinished : PeravoGrabberDelegate {
    std::size_t bytes = 0;
    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override {
        bytes = grabber->result() ? grabber->result()->size() : 0;
        platform::RunLoop::main().stop();
    }
};

void BM_CurlEasyGet(benchmark::State& state) {
    std::string url = server().url("/item");
    CURL* easy = curl_easy_init();
    std::size_t bytes = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // The same offer as our URL loading makes, so the server compresses for both sides alike.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, platform::URLTransfer::kAcceptEncoding);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void* total) {
        *static_cast<std::size_t*>(total) += size * count;
        return size * count;
    });
    for (auto _ : state) {
        bytes = 0;
        if (curl_easy_perform(easy) != CURLE_OK || bytes != 1024) state.SkipWithError("request failed");
    }
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurlEasyGet)->UseRealTime();

void BM_PeravoGrabberGet(benchmark::State& state) {
    std::string url = server().url("/item");
    auto caller = std::make_shared<StopWhenFinished>();
    for (auto _ : state) {
        caller->bytes = 0;
        auto grabber = PeravoGrabber::initWithUrl(url, caller);
        platform::RunLoop::main().run();
        if (caller->bytes != 1024) state.SkipWithError("request failed");
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["connections"] = static_cast<double>(server().connectionCount());
}
BENCHMARK(BM_PeravoGrabberGet)->UseRealTime();

} // namespace
