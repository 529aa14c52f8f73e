#include "library/PhraseSpotter/NNFwdPassFromSource.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Eigen::Index kLargestBatchByFrame = 16;
constexpr int kPanel = MultiLayerNNModelFromSource::Layer::kPanelRows;
// Frames whose sums stay in registers while a panel is read.
constexpr int kFramesAtOnce = 6;

// A panel's eight sums for one frame: two SSE registers, or one AVX register.
typedef float Lane __attribute__((vector_size(kPanel * sizeof(float))));

// The sums of P neighbouring panels for F frames of `in` (each `inputs` wide), written to `out`
// (rows `outStride` apart). Each sum adds its products in input order, whatever P and F.
template <int P, int F>
[[gnu::always_inline]] inline void panelFrames(const float* panel, int inputs, const float* in, float* out, int outStride) {
    // Unrolled over the panels and frames, so that the sums stay in registers; two panels share
    // each input read.
    Lane sums[P][F] = {};
    const std::size_t panelStride = static_cast<std::size_t>(inputs) * kPanel;
    for (int c = 0; c < inputs; ++c) {
        Lane weights[P];
#pragma GCC unroll 2
        for (int q = 0; q < P; ++q)
            std::memcpy(&weights[q], panel + q * panelStride + static_cast<std::size_t>(c) * kPanel, sizeof(Lane));
#pragma GCC unroll 8
        for (int f = 0; f < F; ++f) {
            const float x = in[static_cast<std::size_t>(f) * inputs + c];
#pragma GCC unroll 2
            for (int q = 0; q < P; ++q) sums[q][f] += weights[q] * x;
        }
    }
#pragma GCC unroll 2
    for (int q = 0; q < P; ++q)
#pragma GCC unroll 8
        for (int f = 0; f < F; ++f)
            std::memcpy(out + static_cast<std::size_t>(f) * outStride + q * kPanel, &sums[q][f], sizeof(Lane));
}

// Panels p .. p+P-1 for every frame.
template <int P>
[[gnu::always_inline]] inline void panelsForFrames(const float* panel, int inputs, const float* in, int frames, float* out,
                                                   int outStride) {
    for (int f = 0; f < frames; f += kFramesAtOnce) {
        const float* from = in + static_cast<std::size_t>(f) * inputs;
        float* to = out + static_cast<std::size_t>(f) * outStride;
        switch (std::min(frames - f, kFramesAtOnce)) {
        case 6: panelFrames<P, 6>(panel, inputs, from, to, outStride); break;
        case 5: panelFrames<P, 5>(panel, inputs, from, to, outStride); break;
        case 4: panelFrames<P, 4>(panel, inputs, from, to, outStride); break;
        case 3: panelFrames<P, 3>(panel, inputs, from, to, outStride); break;
        case 2: panelFrames<P, 2>(panel, inputs, from, to, outStride); break;
        default: panelFrames<P, 1>(panel, inputs, from, to, outStride); break;
        }
    }
}

// out (frames rows of panelCount * 8) := the products of the layer's panels with each frame of
// in, Pair panels at a time where there are two (the wide registers hold both panels' sums).
template <bool Pair>
[[gnu::always_inline]] inline void panelProduct(const float* panels, int panelCount, int inputs, const float* in, int frames,
                                                float* out) {
    const int outStride = panelCount * kPanel;
    const std::size_t panelSize = static_cast<std::size_t>(inputs) * kPanel;
    int p = 0;
    if constexpr (Pair) {
        for (; p + 1 < panelCount; p += 2)
            panelsForFrames<2>(panels + p * panelSize, inputs, in, frames, out + p * kPanel, outStride);
    }
    for (; p < panelCount; ++p) panelsForFrames<1>(panels + p * panelSize, inputs, in, frames, out + p * kPanel, outStride);
}

using PanelProduct = void (*)(const float*, int, int, const float*, int, float*);

void plainPanelProduct(const float* panels, int panelCount, int inputs, const float* in, int frames, float* out) {
    panelProduct<false>(panels, panelCount, inputs, in, frames, out);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same built for AVX2 with FMA, for the processors that have them.
[[gnu::target("avx2,fma")]] void widePanelProduct(const float* panels, int panelCount, int inputs, const float* in, int frames,
                                                  float* out) {
    panelProduct<true>(panels, panelCount, inputs, in, frames, out);
}
#endif

PanelProduct choosePanelProduct() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return widePanelProduct;
#endif
    return plainPanelProduct;
}

} // namespace

void NNFwdPassFromSource::fwd_pass(const EigenCustom::RowMatrixXf& input, Eigen::MatrixXf& output) {
    const auto& layers = model_.layers();
    const Eigen::Index batch = input.rows();
    if (layers.empty() || batch > kLargestBatchByFrame) {
        generalPass(input, output);
        return;
    }
    const int frames = static_cast<int>(batch);
    const float* in = input.data();
    Eigen::Index width = input.cols();
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const MultiLayerNNModelFromSource::Layer& layer = *layers[l];
        SPOTTER_CHECK(width == layer.weights.cols());
        const int outputs = static_cast<int>(layer.weights.rows());
        const int stride = layer.panelCount() * kPanel;
        products_.resize(static_cast<std::size_t>(frames) * stride);
        static const PanelProduct product = choosePanelProduct();
        product(layer.panels.data(), layer.panelCount(), static_cast<int>(width), in, frames, products_.data());
        if (l + 1 == layers.size()) {
            output.resize(batch, outputs);
            for (int t = 0; t < frames; ++t)
                for (int r = 0; r < outputs; ++r) {
                    const float u = products_[static_cast<std::size_t>(t) * stride + r] + layer.biases[r];
                    output(t, r) = softmax ? u : EigenCustom::logistic(u);
                }
            if (softmax) EigenCustom::softmax2(output);
            return;
        }
        std::vector<float>& next = activations_[l % 2];
        next.resize(static_cast<std::size_t>(frames) * outputs);
        for (int t = 0; t < frames; ++t)
            for (int r = 0; r < outputs; ++r)
                next[static_cast<std::size_t>(t) * outputs + r] =
                    EigenCustom::logistic(products_[static_cast<std::size_t>(t) * stride + r] + layer.biases[r]);
        in = next.data();
        width = outputs;
    }
}

void NNFwdPassFromSource::generalPass(const EigenCustom::RowMatrixXf& input, Eigen::MatrixXf& output) {
    a_ = input;
    const auto& layers = model_.layers();
    Eigen::MatrixXf* current = &a_;
    Eigen::MatrixXf* next = &b_;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const MultiLayerNNModelFromSource::Layer& layer = *layers[l];
        SPOTTER_CHECK(current->cols() == layer.weights.cols());
        const Eigen::Index outputs = layer.weights.rows();
        const Eigen::Index batch = current->rows();
        product_.noalias() = layer.weights * current->transpose();
        next->resize(batch, outputs);
        const bool last = l + 1 == layers.size();
        for (Eigen::Index r = 0; r < outputs; ++r) {
            const float bias = layer.biases[r];
            for (Eigen::Index t = 0; t < batch; ++t) {
                const float u = product_(r, t) + bias;
                (*next)(t, r) = (last && softmax) ? u : EigenCustom::logistic(u);
            }
        }
        if (last && softmax) EigenCustom::softmax2(*next);
        std::swap(current, next);
    }
    output = *current;
}
