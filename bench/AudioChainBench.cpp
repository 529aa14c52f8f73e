// The music-search chain (resample 44.1 -> 16 kHz, Speex wideband encode) against the same work
// done by calling speexdsp and libspeex directly, in seconds of audio per CPU second; then the
// whole recognition road (a file captured in real time -> chain -> streamed upload to a loopback
// server) in client CPU per second of audio, against the chain of the same run. Two figures of
// the same run show what the road cannot avoid: the CPU that the capture thread's timed sleeps
// cost by themselves, and the road's floor (those sleeps, the chain and one send per hand-over,
// called directly).

#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "Classes/recognition/VQDAudioResampler.h"
#include "Classes/recognition/VQSocketFileStreamer.h"
#include "library/StreamWire/ChunkedUpload.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioCaptureUnit.h"

#include "LoopbackListener.h"

#include <benchmark/benchmark.h>
#include <speex/speex.h>
#include <speex/speex_header.h>
#include <speex/speex_resampler.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audiochainbench {

constexpr unsigned kInputRate = 44100;
constexpr unsigned kOutputRate = 16000;
constexpr double kSeconds = 10;
constexpr std::size_t kCaptureBuffer = 1024;
constexpr int kQuality = 8;

const std::vector<spx_int16_t>& input() {
    static const std::vector<spx_int16_t> samples = [] {
        std::vector<spx_int16_t> s(static_cast<std::size_t>(kSeconds * kInputRate));
        unsigned noise = 1;
        for (std::size_t i = 0; i < s.size(); ++i) {
            noise = noise * 1103515245u + 12345u;
            s[i] = static_cast<spx_int16_t>(9000 * std::sin(2 * M_PI * 440 * i / kInputRate) +
                                            1000 * std::sin(2 * M_PI * 1750 * i / kInputRate) +
                                            static_cast<int>((noise >> 16) % 600) - 300);
        }
        return s;
    }();
    return samples;
}

double threadCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// CPU time and context switches of the process or of the calling thread.
struct Usage {
    double cpu = 0;
    long switches = 0;

    static Usage of(int who) {
        rusage r{};
        getrusage(who, &r);
        auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        return {seconds(r.ru_utime) + seconds(r.ru_stime), r.ru_nvcsw + r.ru_nivcsw};
    }
    Usage operator-(const Usage& other) const { return {cpu - other.cpu, switches - other.switches}; }
    Usage& operator+=(const Usage& other) {
        cpu += other.cpu;
        switches += other.switches;
        return *this;
    }
};

double rawRate = 0;
double chainRate = 0;
double floorPerAudioSecond = 0; // the road's floor, in CPU seconds per second of audio

// The work the chain does, written straight against the libraries: blocks of input in, the
// encoded stream (header, then length-prefixed frames) out.
class RawChain {
public:
    RawChain() {
        int err = 0;
        resampler_ = speex_resampler_init(1, kInputRate, kOutputRate, 2, &err);
        encoder_ = speex_encoder_init(&speex_wb_mode);
        int quality = kQuality;
        speex_encoder_ctl(encoder_, SPEEX_SET_QUALITY, &quality);
        speex_bits_init(&bits_);
        char packet[2 + kOutputRate / 40];
        spx_int16_t silence[320] = {};
        for (int i = 0; i < 13; ++i) {
            speex_encode_int(encoder_, silence, &bits_);
            speex_bits_write(&bits_, packet, sizeof packet);
        }
    }
    ~RawChain() {
        speex_bits_destroy(&bits_);
        speex_encoder_destroy(encoder_);
        speex_resampler_destroy(resampler_);
    }
    RawChain(const RawChain&) = delete;
    RawChain& operator=(const RawChain&) = delete;

    static void header(std::vector<std::uint8_t>& out) {
        SpeexHeader header;
        speex_init_header(&header, kOutputRate, 1, &speex_wb_mode);
        int size = 0;
        char* packet = speex_header_to_packet(&header, &size);
        out.insert(out.end(), packet, packet + size);
        speex_header_free(packet);
    }

    void encode(const spx_int16_t* samples, std::size_t count, std::vector<std::uint8_t>& out) {
        resampled_.resize(count);
        spx_uint32_t inLength = static_cast<spx_uint32_t>(count);
        spx_uint32_t outLength = static_cast<spx_uint32_t>(resampled_.size());
        speex_resampler_process_int(resampler_, 0, samples, &inLength, resampled_.data(), &outLength);
        pending_.insert(pending_.end(), resampled_.begin(), resampled_.begin() + outLength);
        std::size_t frame = 0;
        for (; frame + 320 <= pending_.size(); frame += 320) {
            speex_bits_reset(&bits_);
            speex_encode_int(encoder_, pending_.data() + frame, &bits_);
            char packet[2 + kOutputRate / 40];
            const int n = speex_bits_write(&bits_, packet + 2, sizeof packet - 2);
            packet[0] = static_cast<char>(n >> 8);
            packet[1] = static_cast<char>(n & 0xff);
            out.insert(out.end(), packet, packet + 2 + n);
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(frame));
    }

private:
    SpeexResamplerState* resampler_ = nullptr;
    void* encoder_ = nullptr;
    SpeexBits bits_;
    std::vector<spx_int16_t> resampled_;
    std::vector<spx_int16_t> pending_;
};

std::size_t rawResampleAndEncode() {
    RawChain chain;
    std::vector<std::uint8_t> out;
    RawChain::header(out);
    std::size_t produced = out.size();
    const auto& in = input();
    for (std::size_t at = 0; at < in.size(); at += kCaptureBuffer) {
        out.clear();
        chain.encode(in.data() + at, std::min(kCaptureBuffer, in.size() - at), out);
        produced += out.size();
    }
    return produced;
}

class CountingDestination : public VQDAudioDestination {
public:
    std::size_t bytes = 0;
    void audioSourceWillBeginSending(VQDAudioSource*) override {}
    void audioSourceAvailableBytes(VQDAudioSource*, const std::uint8_t*, std::size_t length) override { bytes += length; }
    void audioSourceDidFinishSending(VQDAudioSource*, FinishHandler) override {}
    void audioSourceDidCancel(VQDAudioSource*, CancelHandler) override {}
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource*, Block) override {}
};

std::size_t chainResampleAndEncode() {
    auto sink = std::make_shared<CountingDestination>();
    auto encoder = VQDAudioEncoderBase::encoderOfType("speex");
    encoder->setEncodingOptions({"speex", kOutputRate, kQuality});
    encoder->setAudioDestination(sink);
    auto resampler = std::make_shared<VQDAudioResampler>();
    resampler->setOutputSampleRate(kOutputRate);
    resampler->setAudioDestination(encoder);
    resampler->audioSourceSetInputSampleRate(nullptr, kInputRate);
    resampler->audioSourceWillBeginSending(nullptr);
    const auto& in = input();
    for (std::size_t at = 0; at < in.size(); at += kCaptureBuffer) {
        std::size_t count = std::min(kCaptureBuffer, in.size() - at);
        resampler->audioSourceAvailableBytes(nullptr, reinterpret_cast<const std::uint8_t*>(in.data() + at), count * 2);
    }
    resampler->audioSourceDidFinishSending(nullptr, nullptr);
    return sink->bytes;
}

template <std::size_t (*Work)()>
void run(benchmark::State& state, bool isRaw) {
    input();
    double cpu = 0;
    std::size_t streams = 0;
    for (auto _ : state) {
        double start = threadCpuSeconds();
        benchmark::DoNotOptimize(Work());
        cpu += threadCpuSeconds() - start;
        ++streams;
        platform::RunLoop::main().runPending();
    }
    double rate = streams * kSeconds / cpu;
    state.counters["audio_s_per_cpu_s"] = rate;
    if (isRaw) {
        rawRate = rate;
    } else {
        chainRate = rate;
        if (rawRate > 0) state.counters["cost_vs_raw"] = rawRate / rate;
    }
}

// --- the whole road

constexpr double kRoadSeconds = 4;

// The first kRoadSeconds of the input as a 16-bit mono WAV file, written once, removed at exit.
struct TemporaryFile {
    std::filesystem::path path;
    ~TemporaryFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const std::filesystem::path& roadFile() {
    static const TemporaryFile temporary{[] {
        auto file = std::filesystem::temp_directory_path() / ("varnello-road-" + std::to_string(::getpid()) + ".wav");
        const auto& in = input();
        const std::uint32_t frames = static_cast<std::uint32_t>(kRoadSeconds * kInputRate);
        const std::uint32_t dataSize = frames * 2;
        auto le32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto le16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        std::ofstream out(file, std::ios::binary);
        out.write("RIFF", 4);
        le32(out, 36 + dataSize);
        out.write("WAVEfmt ", 8);
        le32(out, 16);
        le16(out, 1);
        le16(out, 1);
        le32(out, kInputRate);
        le32(out, kInputRate * 2);
        le16(out, 2);
        le16(out, 16);
        out.write("data", 4);
        le32(out, dataSize);
        out.write(reinterpret_cast<const char*>(in.data()), dataSize);
        return file;
    }()};
    return temporary.path;
}

// Sleeps as the file capture unit does on the road: until each pair of capture buffers is due.
class PairSleeper {
public:
    static constexpr double kPair = 2.0 * platform::AudioCaptureUnit::kFramesPerBuffer / kInputRate;

    // Until `seconds` after the first call.
    void sleepUntil(double seconds) {
        const auto due =
            begin_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        std::unique_lock lock(mutex_);
        while (std::chrono::steady_clock::now() < due) cv_.wait_until(lock, due);
    }

private:
    std::chrono::steady_clock::time_point begin_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable cv_;
};

// Takes one chunked upload to its last chunk and answers it; counts its own CPU time, which is
// not the client's.
class RoadServer {
public:
    std::string url() const { return listener_.url(); }
    int port() const { return listener_.port(); }

    // Serves one upload on a thread of its own.
    std::thread serveOne() {
        return std::thread([this] {
            const Usage start = Usage::of(RUSAGE_THREAD);
            const int fd = listener_.accept();
            bodyBytes = readUpload(fd);
            const std::string answer = "<corvane><tracks/></corvane>";
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(answer.size()) + "\r\n\r\n" + answer;
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(fd);
            const Usage used = Usage::of(RUSAGE_THREAD) - start;
            std::lock_guard lock(mutex_);
            usage_ += used;
        });
    }

    Usage usage() const {
        std::lock_guard lock(mutex_);
        return usage_;
    }
    std::atomic<std::size_t> bodyBytes{0};

private:
    // The body's unframed size, once the last chunk is in.
    static std::size_t readUpload(int fd) {
        std::string in;
        std::size_t at = std::string::npos;
        std::size_t body = 0;
        char buffer[8192];
        for (;;) {
            if (at == std::string::npos) {
                at = in.find("\r\n\r\n");
                if (at != std::string::npos) at += 4;
            }
            while (at != std::string::npos) {
                const auto line = in.find("\r\n", at);
                if (line == std::string::npos) break;
                const std::size_t size = std::strtoul(in.c_str() + at, nullptr, 16);
                if (in.size() < line + 2 + size + 2) break;
                if (size == 0) return body;
                body += size;
                at = line + 2 + size + 2;
            }
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return body;
            in.append(buffer, static_cast<std::size_t>(n));
        }
    }

    LoopbackListener listener_;
    mutable std::mutex mutex_;
    Usage usage_;
};

class RoadCompletion : public VQSocketFileStreamerDelegate {
public:
    void fileStreamerDidComplete(VQSocketFileStreamer&) override {
        done = true;
        platform::RunLoop::main().stop();
    }
    bool done = false;
};

// One search: the file captured in real time through resampler and encoder into the upload.
// The capture thread's own CPU (it runs the whole chain and the sends) is added to *capture.
bool runRoad(RoadServer& server, Usage* capture) {
    auto serving = server.serveOne();
    auto delegate = std::make_shared<RoadCompletion>();
    auto streamer = VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(server.url());
    streamer->setDelegate(delegate);
    streamer->start();
    auto encoder = VQDAudioEncoderBase::encoderOfType("speex");
    encoder->setEncodingOptions({"speex", kOutputRate, kQuality});
    encoder->setAudioDestination(streamer);
    auto resampler = std::make_shared<VQDAudioResampler>();
    resampler->setOutputSampleRate(kOutputRate);
    resampler->setAudioDestination(encoder);
    auto unit = platform::AudioCaptureUnit::fromFile(roadFile(), platform::AudioCaptureUnit::Pacing::RealTime);
    bool ok = unit.ok();
    if (ok) {
        resampler->audioSourceSetInputSampleRate(nullptr, (*unit)->sampleRate());
        resampler->audioSourceWillBeginSending(nullptr);
        ok = (*unit)
                 ->start(
                     [resampler](const std::int16_t* samples, std::size_t count) {
                         resampler->audioSourceAvailableBytes(nullptr, reinterpret_cast<const std::uint8_t*>(samples), count * 2);
                     },
                     [resampler, capture] {
                         resampler->audioSourceDidFinishSending(nullptr, nullptr);
                         *capture += Usage::of(RUSAGE_THREAD);
                     })
                 .ok();
    }
    // The main thread sleeps in its run loop, as in the application, until the answer.
    while (ok && !delegate->done) platform::RunLoop::main().runFor(60);
    if (!ok) streamer->cancel();
    if (unit.ok()) (*unit)->stop(); // joins the capture thread, which has counted itself
    serving.join();
    platform::RunLoop::main().runPending();
    return ok && streamer->statusCode() == 200;
}

// One search per iteration; sums the client's own usage, the in-process server's taken out.
template <typename Run>
std::size_t clientSearches(benchmark::State& state, RoadServer& server, Usage& client, const char* failure, Run run) {
    std::size_t searches = 0;
    for (auto _ : state) {
        const Usage serverBefore = server.usage();
        const Usage start = Usage::of(RUSAGE_SELF);
        if (!run()) {
            state.SkipWithError(failure);
            break;
        }
        client += Usage::of(RUSAGE_SELF) - start - (server.usage() - serverBefore);
        ++searches;
    }
    return searches;
}

void BM_RecognitionRoad(benchmark::State& state) {
    roadFile();
    RoadServer server;
    Usage client;
    Usage capture;
    const std::size_t searches =
        clientSearches(state, server, client, "the search failed", [&] { return runRoad(server, &capture); });
    if (searches == 0) return;
    const double audioSeconds = searches * kRoadSeconds;
    const double perAudioSecond = client.cpu / audioSeconds;
    state.counters["client_cpu_ms_per_audio_s"] = perAudioSecond * 1e3;
    // Every context switch of the client's threads: a sleep, a wake-up or a preemption.
    state.counters["client_switches_per_audio_s"] = client.switches / audioSeconds;
    state.counters["capture_thread_cpu_ms_per_audio_s"] = capture.cpu / audioSeconds * 1e3;
    state.counters["capture_thread_switches_per_audio_s"] = capture.switches / audioSeconds;
    state.counters["body_bytes"] = static_cast<double>(server.bodyBytes);
    if (chainRate > 0) {
        state.counters["chain_cpu_ms_per_audio_s"] = 1e3 / chainRate;
        state.counters["cost_vs_chain"] = perAudioSecond * chainRate;
    }
    if (floorPerAudioSecond > 0) state.counters["cost_vs_floor"] = perAudioSecond / floorPerAudioSecond;
}

// The capture thread's wake-ups alone: a thread that sleeps until each pair of capture buffers
// is due, as the file capture unit does on the road, and does nothing else. A timed sleep costs
// its thread CPU time of its own (far more on a virtual machine than on bare metal).
void BM_CaptureWakeUps(benchmark::State& state) {
    Usage used;
    for (auto _ : state) {
        std::thread sleeper([&used] {
            const Usage start = Usage::of(RUSAGE_THREAD);
            PairSleeper sleeper;
            for (int wake = 1; wake * PairSleeper::kPair <= kRoadSeconds; ++wake) sleeper.sleepUntil(wake * PairSleeper::kPair);
            used += Usage::of(RUSAGE_THREAD) - start;
        });
        sleeper.join();
    }
    const double audioSeconds = state.iterations() * kRoadSeconds;
    state.counters["wake_cpu_ms_per_audio_s"] = used.cpu / audioSeconds * 1e3;
    state.counters["wakes_per_audio_s"] = std::floor(kRoadSeconds / PairSleeper::kPair) / kRoadSeconds;
    if (chainRate > 0) state.counters["wake_cost_vs_chain"] = used.cpu / audioSeconds * chainRate;
}

// What the road cannot avoid, written straight against the libraries and a socket: the same
// wake-ups (one per pair of capture buffers), the chain called directly and one chunk sent per
// hand-over on a plain connection to the same server, with no capture unit, stages or streamer
// in between. The road's cost over this is the cost of its own code.
bool runFloor(RoadServer& server) {
    auto serving = server.serveOne();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const std::string head = "POST /v2/?method=search HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    ok = ok && ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
    RawChain chain;
    std::vector<std::uint8_t> encoded;
    platform::Data framed;
    RawChain::header(encoded);
    const auto& in = input();
    const auto frames = static_cast<std::size_t>(kRoadSeconds * kInputRate);
    constexpr std::size_t kBuffer = platform::AudioCaptureUnit::kFramesPerBuffer;
    PairSleeper sleeper;
    for (std::size_t at = 0; ok && at < frames; at += 2 * kBuffer) {
        sleeper.sleepUntil(static_cast<double>(at + kBuffer) / kInputRate);
        chain.encode(in.data() + at, std::min(2 * kBuffer, frames - at), encoded);
        framed.clear();
        streamwire::ChunkedUpload::frameChunk(framed, encoded);
        encoded.clear();
        ok = framed.empty() || ::send(fd, framed.data(), framed.size(), MSG_NOSIGNAL) > 0;
    }
    ok = ok &&
         ::send(fd, streamwire::ChunkedUpload::kLastChunk, std::strlen(streamwire::ChunkedUpload::kLastChunk), MSG_NOSIGNAL) > 0;
    char reply[512];
    ssize_t got = 0;
    while ((got = ::recv(fd, reply, sizeof reply, 0)) > 0) {}
    ::close(fd);
    serving.join();
    return ok && got == 0;
}

void BM_RoadFloor(benchmark::State& state) {
    RoadServer server;
    Usage client;
    const std::size_t searches = clientSearches(state, server, client, "the upload failed", [&] { return runFloor(server); });
    if (searches == 0) return;
    floorPerAudioSecond = client.cpu / (searches * kRoadSeconds);
    state.counters["floor_cpu_ms_per_audio_s"] = floorPerAudioSecond * 1e3;
    if (chainRate > 0) state.counters["floor_vs_chain"] = floorPerAudioSecond * chainRate;
}

void BM_AudioChainRawLibraries(benchmark::State& state) { run<rawResampleAndEncode>(state, true); }
void BM_AudioChainStages(benchmark::State& state) { run<chainResampleAndEncode>(state, false); }

// Raw first: the chain's figure is reported against it.
BENCHMARK(BM_AudioChainRawLibraries)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AudioChainStages)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Real-time capture: each iteration takes kRoadSeconds of wall time.
BENCHMARK(BM_CaptureWakeUps)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RoadFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RecognitionRoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace audiochainbench
