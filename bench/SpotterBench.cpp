// The wake-phrase spotter (front end, features, network, scores, decision) with the seeded test
// model, then with the compiled-in trained model, on 60 s of 16 kHz audio in 125 ms blocks, as a
// real-time factor per core (goal <= 0.01 on x86; <= 0.005 for the compiled-in model); its
// network stage against the same four layer products written in bare Eigen (goal within 1.3x);
// and the cost of one restart.

#include "library/PhraseSpotter/NNFwdPassFromSource.h"
#include "library/PhraseSpotter/WakeupPhraseSpotter.h"
#include "sdk/PhraseSpotter/SpotterTestModels.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <random>
#include <vector>

namespace spotterbench {

constexpr double kSeconds = 60;
constexpr std::size_t kBlock = 2000; // 125 ms
// Vectors scored per 125 ms block with frame skip 1 (12.5 vectors, every second one).
constexpr int kBatch = 6;

double threadCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

spottertest::SeededModel& model() {
    static spottertest::SeededModel seeded;
    return seeded;
}

const std::vector<std::int16_t>& audio() {
    static const std::vector<std::int16_t> samples = [] {
        auto noise = spottertest::noise(static_cast<std::size_t>(kSeconds * 16000), 60, 2000.0);
        const auto chirp = spottertest::chirp(noise.size());
        for (std::size_t i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<std::int16_t>(std::clamp(noise[i] + chirp[i] / 2, -32768, 32767));
        return noise;
    }();
    return samples;
}

void realTimeFactor(benchmark::State& state, WakeupPhraseSpotter& spotter) {
    const auto& in = audio();
    double cpu = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        spotter.restart();
        state.ResumeTiming();
        const double start = threadCpuSeconds();
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            spotter.processShort(in.data() + at, static_cast<unsigned>(std::min(kBlock, in.size() - at)));
            benchmark::DoNotOptimize(spotter.phraseSpotted());
        }
        cpu += threadCpuSeconds() - start;
        ++runs;
    }
    state.counters["rtf_per_core"] = cpu / (runs * kSeconds);
}

void BM_SpotterRealTimeFactor(benchmark::State& state) {
    WakeupPhraseSpotter spotter(&model());
    realTimeFactor(state, spotter);
}

// The trained model that ships (goal <= 0.005 per core).
void BM_SpotterCompiledModelRealTimeFactor(benchmark::State& state) {
    WakeupPhraseSpotter spotter;
    realTimeFactor(state, spotter);
}

EigenCustom::RowMatrixXf batch() {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> v(-1.0f, 1.5f);
    EigenCustom::RowMatrixXf m(kBatch, 2520);
    for (Eigen::Index i = 0; i < m.size(); ++i) m.data()[i] = v(random);
    return m;
}

double bareSeconds = 0;

// The four layer products and bias additions, nothing else.
void BM_SpotterNetworkBareEigen(benchmark::State& state) {
    const auto input = batch();
    const auto& layers = model().network().layers();
    Eigen::MatrixXf a, z;
    double cpu = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        a = input.transpose();
        for (const auto& layer : layers) {
            z.noalias() = layer->weights * a;
            z.colwise() += layer->biases;
            a.swap(z);
        }
        benchmark::DoNotOptimize(a.data());
        cpu += threadCpuSeconds() - start;
        ++runs;
    }
    bareSeconds = cpu / runs;
}

void BM_SpotterNetworkStage(benchmark::State& state) {
    const auto input = batch();
    NNFwdPassFromSource pass(model().network());
    Eigen::MatrixXf output;
    double cpu = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        pass.fwd_pass(input, output);
        benchmark::DoNotOptimize(output.data());
        cpu += threadCpuSeconds() - start;
        ++runs;
    }
    if (bareSeconds > 0) state.counters["cost_vs_bare_eigen"] = (cpu / runs) / bareSeconds;
}

void BM_SpotterRestart(benchmark::State& state) {
    WakeupPhraseSpotter spotter(&model());
    for (auto _ : state) spotter.restart();
}

BENCHMARK(BM_SpotterRealTimeFactor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SpotterCompiledModelRealTimeFactor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Bare first: the network stage is reported against it.
BENCHMARK(BM_SpotterNetworkBareEigen)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_SpotterNetworkStage)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_SpotterRestart)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

} // namespace spotterbench
