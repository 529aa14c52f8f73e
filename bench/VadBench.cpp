// The voice-activity detector on 16 kHz speech-like audio, fed in the event detector's 125 ms
// blocks: its real-time factor per core (goal <= 0.005; a small neural detector costs about
// 1 ms per 30 ms chunk, 0.03) against the bare power spectra of the same frames in Eigen; and
// the cost of the last 10 s of a 300 s stream against the last 10 s of a 40 s one (goal within
// 1.2x): the frame history is kept at 30 s, so a chunk costs the same however long the stream.

#include "library/PhraseSpotter/vad/VoiceActivityDetection.h"
#include "sdk/vad/VadTestAudio.h"

#include <benchmark/benchmark.h>
#include <unsupported/Eigen/FFT>

#include <complex>
#include <ctime>
#include <map>
#include <vector>

namespace vadbench {

constexpr unsigned kRate = 16000;
constexpr std::size_t kBlock = kRate / 8;
constexpr double kMeasured = 10; // seconds timed in each benchmark

double threadCpu() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Phrases of 0.8 s with pauses of 0.4 s in a quiet floor.
const std::vector<std::int16_t>& speech(double seconds) {
    static std::map<double, std::vector<std::int16_t>> made;
    auto& samples = made[seconds];
    if (samples.empty()) {
        std::vector<vadtest::Segment> segments{{0.5, false}};
        for (double t = 0.5; t < seconds; t += 1.2) {
            segments.push_back({0.8, true});
            segments.push_back({0.4, false});
        }
        samples = vadtest::synth(kRate, segments);
        samples.resize(static_cast<std::size_t>(seconds * kRate));
    }
    return samples;
}

void feed(VoiceActivityDetection& vad, const VoiceActivityDetectionParams& params, const std::int16_t* samples,
          std::size_t count) {
    for (std::size_t at = 0; at < count; at += kBlock) {
        int voiceLength = 0;
        benchmark::DoNotOptimize(vad.SequentialEndPointDecisionWithBufferedAudio(
            params, samples + at, static_cast<int>(std::min(kBlock, count - at)), voiceLength));
    }
}

double bareSeconds = 0;

// The floor: the filtered frame's 512-point power spectrum every 10 ms, nothing else.
void BM_VadBareSpectra(benchmark::State& state) {
    const auto& in = speech(kMeasured);
    Eigen::FFT<float> fft;
    fft.SetFlag(Eigen::FFT<float>::HalfSpectrum);
    std::vector<float> frame(512);
    std::vector<std::complex<float>> spectrum(257);
    std::vector<float> power(257);
    double cpu = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        const double start = threadCpu();
        for (std::size_t at = 0; at + 512 <= in.size(); at += 160) {
            float previous = 0;
            for (int i = 0; i < 512; ++i) frame[i] = previous = in[at + i] - 0.25f * previous;
            fft.fwd(spectrum.data(), frame.data(), 512);
            for (int k = 0; k < 257; ++k) power[k] = std::norm(spectrum[k]);
            benchmark::DoNotOptimize(power.data());
        }
        cpu += threadCpu() - start;
        ++runs;
    }
    bareSeconds = cpu / runs;
    state.counters["rtf_per_core"] = bareSeconds / kMeasured;
}

void BM_VadRealTimeFactor(benchmark::State& state) {
    const auto& in = speech(kMeasured);
    const auto params = vadtest::detectorParams(kRate);
    double cpu = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        VoiceActivityDetection vad;
        const double start = threadCpu();
        feed(vad, params, in.data(), in.size());
        cpu += threadCpu() - start;
        ++runs;
    }
    state.counters["rtf_per_core"] = cpu / (runs * kMeasured);
    if (bareSeconds > 0) state.counters["cost_vs_bare_spectra"] = (cpu / runs) / bareSeconds;
}

double lastTenOfShortRun = 0;

// The last 10 s of a stream of state.range(0) seconds, from a copy of the detector fed the rest.
void BM_VadLastTenSeconds(benchmark::State& state) {
    const double seconds = static_cast<double>(state.range(0));
    const auto& in = speech(seconds);
    const auto params = vadtest::detectorParams(kRate);
    const std::size_t head = static_cast<std::size_t>((seconds - kMeasured) * kRate);
    VoiceActivityDetection prepared;
    feed(prepared, params, in.data(), head);
    double cpu = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VoiceActivityDetection vad = prepared;
        state.ResumeTiming();
        const double start = threadCpu();
        feed(vad, params, in.data() + head, in.size() - head);
        cpu += threadCpu() - start;
        ++runs;
    }
    const double perRun = cpu / runs;
    state.counters["rtf_per_core"] = perRun / kMeasured;
    if (state.range(0) <= 40)
        lastTenOfShortRun = perRun;
    else if (lastTenOfShortRun > 0)
        state.counters["cost_vs_40s_run"] = perRun / lastTenOfShortRun;
}

// Bare first: the detector is reported against it; the 40 s run before the 300 s one.
BENCHMARK(BM_VadBareSpectra)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_VadRealTimeFactor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_VadLastTenSeconds)->Arg(40)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace vadbench
