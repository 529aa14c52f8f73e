// The feed rows' background blur of a 1080 x 520 picture (radius 4 at scale 2, tint, saturation
// 1.5) against pixman's two Gaussian convolution passes alone over premultiplied pixels of the
// same size, with the same kernel. The ratio is what conversion, saturation and tint add (goal:
// at most 1.5). Then the image gallery viewer's backdrop: the dark effect (radius 20, saturation
// 1.8, white tint) of a 750 x 1334 screen snapshot against the same bare passes at its size
// (goal: within 1.3x).
#include "platform/ui/ImageEffects.h"

#include "support/PixmanPasses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace imageeffectsbench {

constexpr int kWidth = 1080, kHeight = 520;
constexpr double kScale = 2, kRadius = 4;

platform::Image picture(int width = kWidth, int height = kHeight) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return platform::Image(width, height, kScale, std::move(rgba));
}

using pixmanpasses::kernel;

void pass(std::uint32_t* from, std::uint32_t* to, const std::vector<pixman_fixed_t>& k, int width = kWidth,
          int height = kHeight) {
    pixmanpasses::pass(from, to, k, width, height);
}

void BM_FeedBackgroundBlur(benchmark::State& state) {
    const platform::Image image = picture();
    const auto tint = platform::Color::colorWithRed(0.3, 0.3, 0.3, 0.1);
    for (auto _ : state) benchmark::DoNotOptimize(platform::ImageEffects::applyBlur(image, kRadius, tint, 1.5));
}
BENCHMARK(BM_FeedBackgroundBlur)->Unit(benchmark::kMillisecond);

void BM_PixmanGaussianPassesAlone(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth * kHeight), 0xff806040u), scratch(pixels.size());
    const double sigma = kRadius * kScale;
    const auto horizontal = kernel(sigma, true), vertical = kernel(sigma, false);
    for (auto _ : state) {
        pass(pixels.data(), scratch.data(), horizontal);
        pass(scratch.data(), pixels.data(), vertical);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_PixmanGaussianPassesAlone)->Unit(benchmark::kMillisecond);

constexpr int kSnapshotWidth = 750, kSnapshotHeight = 1334;

void BM_ViewerBackdropDarkEffect(benchmark::State& state) {
    const platform::Image snapshot = picture(kSnapshotWidth, kSnapshotHeight);
    for (auto _ : state) benchmark::DoNotOptimize(platform::ImageEffects::applyDarkEffect(snapshot));
}
BENCHMARK(BM_ViewerBackdropDarkEffect)->Unit(benchmark::kMillisecond);

void BM_PixmanViewerBackdropPassesAlone(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSnapshotWidth * kSnapshotHeight), 0xff806040u),
        scratch(pixels.size());
    const double sigma = platform::ImageEffects::sigmaForRadius(20, kScale);
    const auto horizontal = kernel(sigma, true), vertical = kernel(sigma, false);
    for (auto _ : state) {
        pass(pixels.data(), scratch.data(), horizontal, kSnapshotWidth, kSnapshotHeight);
        pass(scratch.data(), pixels.data(), vertical, kSnapshotWidth, kSnapshotHeight);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_PixmanViewerBackdropPassesAlone)->Unit(benchmark::kMillisecond);

} // namespace imageeffectsbench
