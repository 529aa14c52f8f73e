/*
 * Supplies models and audio that let spotter code run without the compiled-in tables. ModelParts
 * holds the map, priors, delta tables and feature description; its two subclasses add the forward
 * pass, one through a real network with seeded random weights, the other through a script that
 * chooses the posteriors frame by frame. The audio generators give the same samples whenever they
 * are called with the same arguments.
 */
#pragma once

// Models for spotter tests and benchmarks (header-only: the benchmark includes it too).

#include "library/PhraseSpotter/DbnAmBase.h"
#include "library/PhraseSpotter/MultiLayerNNModelFromSource.h"
#include "library/PhraseSpotter/NNFwdPassFromSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace spottertest {

// A window of 10 frames left, the current one and 10 right is 21 frames; at 120 values each that
// is 2520, the input width of SeededModel.
inline const char* kFeatureDesc = "melFb=1,deltas=1,winL=10,winR=10,lineKwin=0,lineKpool=0,melSubSamp=0,melSubSampDiffs=0";

// Map, priors (prior weight 0), delta tables and description of the compiled-in model's shape.
class ModelParts : public DbnAmBase {
public:
    ModelParts() {
        static const int kMap[4] = {0, 1, 2, 3};
        static const float kPriors[4] = {0.25f, 0.25f, 0.25f, 0.25f};
        modelDef_.setModelDef(4, 0, kMap, 4);
        priors_.setPriors(kPriors, 4);
        for (int p = 0; p < 120; ++p) {
            minima_[p] = p < 40 ? 0.0f : -2.0f;
            norms_[p] = p < 40 ? 1.0f : 0.25f;
        }
        // The setters keep these addresses, so the arrays are members and not locals of the
        // constructor.
        deltas_.setDeltasMinVals(minima_.data(), 120);
        deltas_.setDeltasNormVals(norms_.data(), 120);
        (void)description_.deserialize(kFeatureDesc);
    }
    DbnFeatureDescription& getFeatureDesc() override { return description_; }
    MelDeltasNorm& getMelDeltasNorm() override { return deltas_; }
    SenonePrior& getPriors() override { return priors_; }
    float getPriorWeight() override { return 0.0f; }
    DbnModelDefinition& getDbnModelDef() override { return modelDef_; }

private:
    DbnModelDefinition modelDef_;
    SenonePrior priors_;
    MelDeltasNorm deltas_;
    DbnFeatureDescription description_;
    std::array<float, 120> minima_{};
    std::array<float, 120> norms_{};
};

// The 2520-150-150-150-4 network with pseudo-random weights from a fixed seed.
class SeededModel : public ModelParts {
public:
    // Each pair is outputs, then inputs; a layer's inputs must equal the outputs of the layer
    // before.
    static constexpr int kShapes[4][2] = {{150, 2520}, {150, 150}, {150, 150}, {4, 150}};

    explicit SeededModel(unsigned seed = 29) {
        std::mt19937 random(seed);
        for (int l = 0; l < 4; ++l) {
            const int rows = kShapes[l][0];
            const int cols = kShapes[l][1];
            // Scaled so the hidden units are neither saturated nor all at one half.
            std::normal_distribution<float> weight(0.0f, 2.0f / std::sqrt(static_cast<float>(cols)));
            std::uniform_real_distribution<float> bias(-0.5f, 0.5f);
            weights_[l].resize(static_cast<std::size_t>(rows) * cols);
            biases_[l].resize(rows);
            // Both fills draw from one generator, so changing their order or a shape changes the
            // numbers that follow, even with the same seed.
            for (float& w : weights_[l]) w = weight(random);
            for (float& b : biases_[l]) b = bias(random);
            // Receives raw pointers into the vectors, so they are sized and filled first and not
            // resized afterwards.
            network_.addLayer(rows, cols, weights_[l].data(), biases_[l].data());
        }
    }
    std::unique_ptr<NNFwdPass> createFwdPass() override { return std::make_unique<NNFwdPassFromSource>(network_); }

    const MultiLayerNNModelFromSource& network() const { return network_; }
    const std::vector<float>& weights(int l) const { return weights_[l]; }
    const std::vector<float>& biases(int l) const { return biases_[l]; }

private:
    std::array<std::vector<float>, 4> weights_;
    std::array<std::vector<float>, 4> biases_;
    MultiLayerNNModelFromSource network_;
};

// Returns the posteriors a script chooses for each scored frame, counted across calls.
class ScriptedFwdPass : public NNFwdPass {
public:
    using Script = std::function<std::array<float, 4>(int scoredFrame)>;
    ScriptedFwdPass(Script script, std::shared_ptr<int> counter) : script_(std::move(script)), counter_(std::move(counter)) {}

    void fwd_pass(const EigenCustom::RowMatrixXf& input, Eigen::MatrixXf& output) override {
        output.resize(input.rows(), 4);
        for (Eigen::Index r = 0; r < input.rows(); ++r) {
            // Frames are numbered from 0 through the shared counter, so a second call, or another
            // pass with that counter, continues the count.
            const std::array<float, 4> p = script_((*counter_)++);
            for (int c = 0; c < 4; ++c) output(r, c) = p[c];
        }
    }

private:
    Script script_;
    std::shared_ptr<int> counter_;
};

class ScriptedModel : public ModelParts {
public:
    explicit ScriptedModel(ScriptedFwdPass::Script script) : script_(std::move(script)) {}
    // Each pass gets its own copy of the script but shares scored, so a new pass does not restart
    // at frame 0.
    std::unique_ptr<NNFwdPass> createFwdPass() override { return std::make_unique<ScriptedFwdPass>(script_, scored); }
    // Frames scored by every pass made so far.
    std::shared_ptr<int> scored = std::make_shared<int>(0);

private:
    ScriptedFwdPass::Script script_;
};

// Reproducible test audio at 16 kHz.
inline std::vector<std::int16_t> noise(std::size_t count, unsigned seed, double amplitude = 3000.0) {
    std::mt19937 random(seed);
    std::normal_distribution<double> value(0.0, amplitude);
    std::vector<std::int16_t> out(count);
    // Clamped first, because converting a double outside the 16-bit range is undefined.
    for (auto& s : out) s = static_cast<std::int16_t>(std::clamp(value(random), -32768.0, 32767.0));
    return out;
}

inline std::vector<std::int16_t> chirp(std::size_t count, double from = 200.0, double to = 6000.0) {
    std::vector<std::int16_t> out(count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double f = from + (to - from) * static_cast<double>(i) / static_cast<double>(count);
        // Phase is accumulated instead of computed from f and i, so the tone stays continuous as f
        // changes; halfway through, with the defaults, f is 3100 Hz.
        phase += 2.0 * 3.141592653589793 * f / 16000.0;
        const double envelope = 0.5 + 0.5 * std::sin(2.0 * 3.141592653589793 * 3.0 * i / 16000.0);
        // The envelope swings between 0 and 1 three times a second, so the peak is at most 12000
        // and needs no clamp.
        out[i] = static_cast<std::int16_t>(12000.0 * envelope * std::sin(phase));
    }
    return out;
}

} // namespace spottertest
