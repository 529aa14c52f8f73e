#pragma once

#include "library/PhraseSpotter/DbnFeatureDescription.h"

#include <cstdint>
#include <vector>

// Turns a run of 40-value mel frames into network input vectors: deltas and double deltas,
// normalised per position, stacked with the neighbouring frames, then the optional groups.
class DbnFeatureComputer {
public:
    // Vectors longer than this are refused at construction, like other unusable descriptions.
    static constexpr std::int64_t MAX_OUTPUT_FEATURES = 1 << 20;

    explicit DbnFeatureComputer(const DbnFeatureDescription& description);

    [[nodiscard]] int setNorm(const float* minima, int minimaCount, const float* norms, int normsCount);
    [[nodiscard]] int getNumOutputFeaturesPerFrame(int inputWidth, int& numOutputFeatures) const;

    // n input frames of w values each into n output rows of iNumOutputFeatures values; a null
    // output row is left out (its frame still serves its neighbours' deltas).
    // 0 on success; 1 input width, 2 deltas off, 3 sub-sampling switches unpaired, 4 norm tables
    // of the wrong size, 5 line kernels, 6 mel sub-sampling, 7 written count mismatch.
    [[nodiscard]] int computeFeatures(const float* const* input, int w, int n, float* const* output, bool applyLog);

    [[nodiscard]] int computeDeltasNorms(std::vector<float>& minima, std::vector<float>& norms) const;

    const DbnFeatureDescription& description() const { return description_; }
    int iExpectedNumInputFeatures = 0;
    int iNumOutputFeatures = 0;

    const std::vector<float>& deltaMinima() const { return deltaMinima_; }
    const std::vector<float>& deltaNorms() const { return deltaNorms_; }
    const std::vector<float>& statsMinima() const { return statsMinima_; }
    const std::vector<float>& statsMaxima() const { return statsMaxima_; }

private:
    [[nodiscard]] bool computeLineKernelFeatures(int w, int n, int rows);
    [[nodiscard]] bool computeMelSubSamplingFeatures(int w, int n, int rows);
    float* workRow(int r) { return work_.data() + static_cast<std::size_t>(r) * workWidth_; }

    DbnFeatureDescription description_;
    std::vector<float> deltaMinima_;
    std::vector<float> deltaNorms_;
    std::vector<float> statsMinima_;
    std::vector<float> statsMaxima_;
    // Scratch reused between calls.
    std::vector<float> work_;
    int workWidth_ = 0;
    std::vector<float> lineKernels_;
    std::vector<float> pooled_;
    std::vector<float> subSampling_;
};
