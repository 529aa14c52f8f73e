// The SDK's listening chain for a voice query (48 kHz capture in 10 ms buffers -> resampler ->
// fan-out -> Speex wideband at quality 10) against speexdsp and libspeex called directly, in
// seconds of audio per CPU second of the whole process (the stages run on their own queues).

#include "VQQuillo/VQAudioEncoderBase.h"
#include "VQQuillo/VQAudioMultiplexerQ.h"
#include "VQQuillo/VQAudioResampler.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>
#include <speex/speex.h>
#include <speex/speex_resampler.h>

#include <cmath>
#include <ctime>
#include <vector>

namespace sdklisteningchainbench {

// Both sides turn the same ten seconds of synthetic capture into Speex frames and return a byte
// count, so their CPU costs can be compared. rawListen calls the libraries in one loop on the
// calling thread; sdkListen pushes the same buffers through linked stages and waits for the last
// to finish. run() times either one by process CPU time and keeps the raw rate in rawRate, which
// the chain's run then reads. That makes the order of registration matter.
constexpr unsigned kInputRate = 48000;
constexpr unsigned kOutputRate = 16000;
constexpr double kSeconds = 10;
constexpr std::size_t kBuffer = kInputRate / 100; // 10 ms
constexpr int kQuality = 10;

const std::vector<spx_int16_t>& capture() {
    static const std::vector<spx_int16_t> samples = [] {
        std::vector<spx_int16_t> s(static_cast<std::size_t>(kSeconds * kInputRate));
        unsigned noise = 1;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // A fixed seed and unsigned wrap-around give the same noise in every run, so results
            // can be compared.
            noise = noise * 1103515245u + 12345u;
            // The peaks add up to at most 8000 + 2000 + 400 = 10400, so the sum never overflows a
            // 16-bit sample.
            s[i] = static_cast<spx_int16_t>(8000 * std::sin(2 * M_PI * 300 * i / kInputRate) +
                                            2000 * std::sin(2 * M_PI * 2100 * i / kInputRate) +
                                            static_cast<int>((noise >> 16) % 800) - 400);
        }
        return s;
    }();
    return samples;
}

double processCpuSeconds() {
    timespec ts;
    // Counts CPU time of all threads in the process, so work the stages do on other threads is
    // included and time spent asleep is not.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

double rawRate = 0;

std::size_t rawListen() {
    int err = 0;
    // One channel at resampler quality 2.
    SpeexResamplerState* resampler = speex_resampler_init(1, kInputRate, kOutputRate, 2, &err);
    void* encoder = speex_encoder_init(&speex_wb_mode);
    int quality = kQuality;
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    char packet[2 + kOutputRate / 40];
    std::size_t produced = 0;
    const auto& in = capture();
    std::vector<spx_int16_t> pending;
    std::vector<spx_int16_t> out(kBuffer);
    for (std::size_t at = 0; at < in.size(); at += kBuffer) {
        // Both lengths are in-out: they go in as the samples offered and the room available, and
        // come back as the samples consumed and written. A buffer of 480 samples at 48 kHz yields
        // about 160 at 16 kHz.
        spx_uint32_t inLength = static_cast<spx_uint32_t>(std::min(kBuffer, in.size() - at));
        spx_uint32_t outLength = static_cast<spx_uint32_t>(out.size());
        speex_resampler_process_int(resampler, 0, in.data() + at, &inLength, out.data(), &outLength);
        pending.insert(pending.end(), out.begin(), out.begin() + outLength);
        std::size_t frame = 0;
        // A wideband frame is 320 samples, 20 ms at 16 kHz, so about every second buffer completes
        // one. What is left stays in pending for the next pass; a partial frame at the very end is
        // not encoded.
        for (; frame + 320 <= pending.size(); frame += 320) {
            speex_bits_reset(&bits);
            speex_encode_int(encoder, pending.data() + frame, &bits);
            // Two bytes per frame are counted on top of the packet, with room left for them at its
            // front, though nothing is written there.
            produced += 2 + static_cast<std::size_t>(speex_bits_write(&bits, packet + 2, sizeof packet - 2));
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(frame));
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(encoder);
    speex_resampler_destroy(resampler);
    return produced;
}

class CountingDestination : public VQAudioDestination {
public:
    std::atomic<std::size_t> bytes{0};
    void audioSourceWillBeginSending(VQAudioSource*) override {}
    void audioSourceAvailableData(VQAudioSource*, VQAudioData data) override { bytes += data->size(); }
    // The handler must be called, or the wait at the end of sdkListen would never finish.
    void audioSourceDidFinishSending(VQAudioSource*, FinishHandler done) override {
        if (done) {
            done(true);
        }
    }
    void audioSourceDidCancel(VQAudioSource*, CancelHandler) override {}
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource*, Block) override {}
};

std::size_t sdkListen() {
    // Linked from the sink backwards, so each stage is set up before the one that feeds it, and
    // all are in place before sending begins.
    auto sink = std::make_shared<CountingDestination>();
    auto encoder = VQAudioEncoderBase::encoderOfType("speex");
    encoder->setEncodingOptions({kQuality, kOutputRate, "speex"});
    encoder->setAudioDestination(sink);
    auto fanOut = std::make_shared<VQAudioMultiplexerQ>();
    fanOut->addAudioDestination(encoder);
    auto resampler = std::make_shared<VQAudioResampler>();
    resampler->setInputSampleRate(kInputRate);
    resampler->setOutputSampleRate(kOutputRate);
    resampler->setAudioDestination(fanOut);
    resampler->audioSourceWillBeginSending(nullptr);
    const auto& in = capture();
    for (std::size_t at = 0; at < in.size(); at += kBuffer) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(in.data() + at);
        const std::size_t count = std::min(kBuffer, in.size() - at);
        // count is in samples and the data in bytes, so a full buffer of 480 samples becomes 960
        // bytes.
        resampler->audioSourceAvailableData(nullptr, std::make_shared<const platform::Data>(bytes, bytes + count * 2));
    }
    bool done = false;
    // The handler writes to a local through a reference, so this function must not return before
    // it has run; the loop below ensures that.
    resampler->audioSourceDidFinishSending(nullptr, [&](bool) { done = true; });
    // Sleeps until the main loop has work: the wait itself costs the process nothing.
    while (!done) {
        platform::RunLoop::main().runFor(0.05);
    }
    return sink->bytes;
}

template <std::size_t (*Work)()>
void run(benchmark::State& state, bool isRaw) {
    // Builds the samples before the first CPU reading, so their cost falls on neither side.
    capture();
    double cpu = 0;
    std::size_t streams = 0;
    for (auto _ : state) {
        double start = processCpuSeconds();
        benchmark::DoNotOptimize(Work());
        cpu += processCpuSeconds() - start;
        ++streams;
    }
    // Ten streams of 10 s in 0.5 CPU seconds give a rate of 200.
    double rate = streams * kSeconds / cpu;
    state.counters["audio_s_per_cpu_s"] = rate;
    if (isRaw) {
        // A later raw run overwrites the earlier rate. With a raw rate of 400 and a chain rate of
        // 200 the cost is 2, meaning twice the CPU. If the raw benchmark was filtered out, the
        // rate is still 0 and no ratio is reported.
        rawRate = rate;
    } else if (rawRate > 0) {
        state.counters["cost_vs_raw"] = rawRate / rate;
    }
}

void BM_SdkListeningRawLibraries(benchmark::State& state) { run<rawListen>(state, true); }
void BM_SdkListeningChain(benchmark::State& state) { run<sdkListen>(state, false); }

// Raw first: the chain's figure is reported against it.
BENCHMARK(BM_SdkListeningRawLibraries)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SdkListeningChain)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace sdklisteningchainbench
