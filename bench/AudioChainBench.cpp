// The music-search chain (resample 44.1 -> 16 kHz, Speex wideband encode) against the same work
// done by calling speexdsp and libspeex directly, in seconds of audio per CPU second.

#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "Classes/recognition/VQDAudioResampler.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>
#include <speex/speex.h>
#include <speex/speex_header.h>
#include <speex/speex_resampler.h>

#include <cmath>
#include <ctime>
#include <vector>

namespace {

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

double rawRate = 0;

// The work the chain does, written straight against the libraries.
std::size_t rawResampleAndEncode() {
    int err = 0;
    SpeexResamplerState* resampler = speex_resampler_init(1, kInputRate, kOutputRate, 2, &err);
    void* encoder = speex_encoder_init(&speex_wb_mode);
    int quality = kQuality;
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    char packet[2 + kOutputRate / 40];
    spx_int16_t silence[320] = {};
    for (int i = 0; i < 13; ++i) {
        speex_encode_int(encoder, silence, &bits);
        speex_bits_write(&bits, packet, sizeof packet - 2);
    }
    SpeexHeader header;
    speex_init_header(&header, kOutputRate, 1, &speex_wb_mode);
    int headerSize = 0;
    char* headerPacket = speex_header_to_packet(&header, &headerSize);
    std::size_t produced = static_cast<std::size_t>(headerSize);
    speex_header_free(headerPacket);

    const auto& in = input();
    std::vector<spx_int16_t> pending;
    std::vector<spx_int16_t> out(kCaptureBuffer);
    for (std::size_t at = 0; at < in.size(); at += kCaptureBuffer) {
        spx_uint32_t inLength = static_cast<spx_uint32_t>(std::min(kCaptureBuffer, in.size() - at));
        spx_uint32_t outLength = static_cast<spx_uint32_t>(out.size());
        speex_resampler_process_int(resampler, 0, in.data() + at, &inLength, out.data(), &outLength);
        pending.insert(pending.end(), out.begin(), out.begin() + outLength);
        std::size_t frame = 0;
        for (; frame + 320 <= pending.size(); frame += 320) {
            speex_bits_reset(&bits);
            speex_encode_int(encoder, pending.data() + frame, &bits);
            produced += 2 + static_cast<std::size_t>(speex_bits_write(&bits, packet + 2, sizeof packet - 2));
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(frame));
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(encoder);
    speex_resampler_destroy(resampler);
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
    } else if (rawRate > 0) {
        state.counters["cost_vs_raw"] = rawRate / rate;
    }
}

void BM_AudioChainRawLibraries(benchmark::State& state) { run<rawResampleAndEncode>(state, true); }
void BM_AudioChainStages(benchmark::State& state) { run<chainResampleAndEncode>(state, false); }

} // namespace

// Raw first: the chain's figure is reported against it.
BENCHMARK(BM_AudioChainRawLibraries)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AudioChainStages)->Unit(benchmark::kMillisecond)->MinTime(1.0);
