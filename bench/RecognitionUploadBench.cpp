// The recognition upload's client overhead on loopback, next to raw sockets in the same run:
// an encoded block handed to the streamer until its chunk is read by the server, and the
// closing root tag sent by the server until the delegate hears the answer on the main thread.
#include "Classes/recognition/VQSocketFileStreamer.h"
#include "platform/foundation/RunLoop.h"

#include "LoopbackListener.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace recognitionuploadbench {

using SteadyClock = std::chrono::steady_clock;

using Listener = LoopbackListener;

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool readExactly(int fd, std::size_t count) {
    char buffer[4096];
    while (count > 0) {
        const ssize_t n = ::recv(fd, buffer, std::min(count, sizeof buffer), 0);
        if (n <= 0) return false;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readHead(int fd) {
    std::string seen;
    char c;
    while (seen.size() < 4 || seen.compare(seen.size() - 4, 4, "\r\n\r\n") != 0) {
        if (::recv(fd, &c, 1, 0) != 1) return false;
        seen += c;
    }
    return true;
}

void sendAll(int fd, const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

double seconds(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The machine may be shared: the per-iteration median goes next to the mean.
class Samples {
public:
    void add(benchmark::State& state, double seconds) {
        state.SetIterationTime(seconds);
        values_.push_back(seconds);
    }
    void report(benchmark::State& state) {
        if (values_.empty()) return;
        std::sort(values_.begin(), values_.end());
        state.counters["median_us"] = values_[values_.size() / 2] * 1e6;
        state.counters["p90_us"] = values_[values_.size() * 9 / 10] * 1e6;
    }

private:
    std::vector<double> values_;
};

// One 20 ms wideband Speex frame behind its length, and its chunk on the wire.
const std::string kBlock(46, 'x');
const std::size_t kFramedBlock = kBlock.size() + 6; // "2e\r\n" ... "\r\n"

class CompletionFlag : public VQSocketFileStreamerDelegate {
public:
    void fileStreamerDidComplete(VQSocketFileStreamer&) override {
        at = SteadyClock::now();
        done = true;
    }
    std::atomic<bool> done{false};
    SteadyClock::time_point at;
};

void BM_RawLoopbackOneWay(benchmark::State& state) {
    Samples samples;
    Listener listener;
    const int client = connectTo(listener.port());
    const int server = listener.accept();
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        sendAll(client, std::string(kFramedBlock, 'x'));
        readExactly(server, kFramedBlock);
        samples.add(state, seconds(start, SteadyClock::now()));
        samples.report(state);
    }
    ::close(client);
    ::close(server);
}
BENCHMARK(BM_RawLoopbackOneWay)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RawLoopbackRoundTrip(benchmark::State& state) {
    Samples samples;
    // The peer sleeps in recv on a thread of its own and answers each block with the closing
    // tag, as the service does: the same thread wake-ups the streamer pays for.
    Listener listener;
    const int client = connectTo(listener.port());
    const int server = listener.accept();
    std::thread peer([server] {
        while (readExactly(server, kFramedBlock)) sendAll(server, "</corvane>");
    });
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        sendAll(client, std::string(kFramedBlock, 'x'));
        readExactly(client, 10);
        samples.add(state, seconds(start, SteadyClock::now()));
        samples.report(state);
    }
    ::shutdown(client, SHUT_RDWR);
    peer.join();
    ::close(client);
    ::close(server);
}
BENCHMARK(BM_RawLoopbackRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A connected streamer per iteration; timed: appendBytes until the server has read the chunk.
void BM_StreamerBlockToWire(benchmark::State& state) {
    Samples samples;
    Listener listener;
    for (auto _ : state) {
        auto streamer = VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(listener.url());
        streamer->start();
        const int server = listener.accept();
        if (!readHead(server)) {
            state.SkipWithError("no request head");
            break;
        }
        const auto start = SteadyClock::now();
        streamer->audioSourceAvailableBytes(nullptr, reinterpret_cast<const std::uint8_t*>(kBlock.data()), kBlock.size());
        readExactly(server, kFramedBlock);
        samples.add(state, seconds(start, SteadyClock::now()));
        streamer->cancel();
        ::close(server);
        streamer.reset();
        platform::RunLoop::main().runPending();
        samples.report(state);
    }
}
BENCHMARK(BM_StreamerBlockToWire)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The answer arrives up to its last piece; timed: the piece with the closing root tag sent by
// the server until fileStreamerDidComplete runs on the main thread.
void BM_StreamerClosingTagToDelegate(benchmark::State& state) {
    Samples samples;
    Listener listener;
    std::string document = "<?xml version=\"1.0\"?>\n<corvane><tracks>";
    for (int i = 0; i < 7; ++i) document += "<track track_id=\"" + std::to_string(i) + "\" track_name=\"Track\"/>";
    document += "</tracks>";
    auto chunk = [](const std::string& data) {
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", data.size());
        return size + data + "\r\n";
    };
    const std::string before = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(document);
    const std::string last = chunk("</corvane>\n");
    for (auto _ : state) {
        auto delegate = std::make_shared<CompletionFlag>();
        auto streamer = VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(listener.url());
        streamer->setDelegate(delegate);
        streamer->start();
        const int server = listener.accept();
        readHead(server);
        streamer->audioSourceAvailableBytes(nullptr, reinterpret_cast<const std::uint8_t*>(kBlock.data()), kBlock.size());
        readExactly(server, kFramedBlock);
        sendAll(server, before);
        // Let the client take in everything before the closing tag.
        const auto settle = SteadyClock::now();
        while (seconds(settle, SteadyClock::now()) < 0.002) platform::RunLoop::main().runFor(0.0005);
        const auto start = SteadyClock::now();
        sendAll(server, last);
        // The main thread sleeps in its run loop, as in the application, until the answer's hop.
        while (!delegate->done) platform::RunLoop::main().runFor(0.05);
        samples.add(state, seconds(start, delegate->at));
        if (streamer->responseBodyData().empty()) state.SkipWithError("no answer");
        ::close(server);
        samples.report(state);
    }
}
BENCHMARK(BM_StreamerClosingTagToDelegate)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace recognitionuploadbench
