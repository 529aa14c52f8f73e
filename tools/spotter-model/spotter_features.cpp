// The spotter's own front end and feature computation for the model's training, so training and
// the running spotter see the same numbers; and the spotter itself over a model file, for the
// held-out figures. Run by hand from train.py; nothing in the build or the product runs it.
//
//   spotter-features stats RAW...          delta minima and norms (two lines of 120 values)
//   spotter-features frames NORMS RAW      the 120 values of each frame, float32, to stdout
//   spotter-features spot MODEL RAW...     one line per file: its name and the spot times in s
//
// RAW is 16 kHz mono signed 16-bit little-endian audio; NORMS the output of stats; MODEL the
// tables in the order and layout of the compiled-in model file (float32).

#include "library/PhraseSpotter/DbnAcousticModelAsSource.h"
#include "library/PhraseSpotter/DbnAmBase.h"
#include "library/PhraseSpotter/DbnFeatureCalculator.h"
#include "library/PhraseSpotter/MultiLayerNNModelFromSource.h"
#include "library/PhraseSpotter/NNFwdPassFromSource.h"
#include "library/PhraseSpotter/WakeupPhraseSpotter.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The audio event detector's block: 125 ms.
constexpr std::size_t kBlock = 2000;
constexpr int kBlockValues = 120;

std::vector<std::int16_t> readRaw(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

DbnFeatureDescription description() {
    DbnFeatureDescription d(0);
    (void)d.deserialize(DbnAcousticModelAsSource::serializedFeatureDesc());
    return d;
}

// As the spotter sets it up after each restart.
void liveFrontEnd(DbnFeatureCalculator& calculator) {
    calculator.frontEnd().setChannelNormalization(true);
    calculator.frontEnd().filterBank().setChannelNormalization(true);
}

// Feeds the file block by block; each reported vector goes to row(vector).
template <typename Row>
void stream(DbnFeatureCalculator& calculator, const std::vector<std::int16_t>& audio, Row row) {
    for (std::size_t at = 0; at < audio.size(); at += kBlock) {
        const int n = static_cast<int>(std::min(kBlock, audio.size() - at));
        const int k = calculator.ProcessStream(audio.data() + at, n);
        for (int r = 0; r < k; ++r) row(calculator.featureRow(r));
    }
}

int stats(int count, char** files) {
    MelDeltasNorm none;
    DbnFeatureCalculator calculator(none, description());
    liveFrontEnd(calculator);
    for (int i = 0; i < count; ++i) stream(calculator, readRaw(files[i]), [](const float*) {});
    std::vector<float> minima, norms;
    if (calculator.computer().computeDeltasNorms(minima, norms) != 0) return 1;
    for (const auto* table : {&minima, &norms}) {
        for (std::size_t p = 0; p < table->size(); ++p) std::printf(p ? " %.9g" : "%.9g", (*table)[p]);
        std::printf("\n");
    }
    return 0;
}

bool readNorms(const char* path, std::vector<float>& minima, std::vector<float>& norms) {
    std::ifstream in(path);
    minima.resize(kBlockValues);
    norms.resize(kBlockValues);
    for (auto& v : minima) in >> v;
    for (auto& v : norms) in >> v;
    return static_cast<bool>(in);
}

int frames(const char* normsPath, const char* file) {
    std::vector<float> minima, norms;
    if (!readNorms(normsPath, minima, norms)) {
        std::cerr << "spotter-features: " << normsPath << ": not 240 numbers\n";
        return 1;
    }
    MelDeltasNorm norm;
    norm.setDeltasMinVals(minima.data(), kBlockValues);
    norm.setDeltasNormVals(norms.data(), kBlockValues);
    const DbnFeatureDescription d = description();
    DbnFeatureCalculator calculator(norm, d);
    liveFrontEnd(calculator);
    // The frame's own block sits in the middle of its stacked vector.
    const int own = d.pastFramesNeeded() * kBlockValues;
    stream(calculator, readRaw(file), [&](const float* row) { std::fwrite(row + own, sizeof(float), kBlockValues, stdout); });
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The model file's tables behind the interface the scorer reads.
class FileModel : public DbnAmBase {
public:
    static constexpr int kRows[4] = {150, 150, 150, 4};
    static constexpr int kCols[4] = {2520, 150, 150, 150};

    bool load(const char* path) {
        std::ifstream in(path, std::ios::binary);
        std::size_t total = 2 * kBlockValues;
        for (int l = 0; l < 4; ++l) total += static_cast<std::size_t>(kRows[l]) * (kCols[l] + 1);
        values_.resize(total);
        in.read(reinterpret_cast<char*>(values_.data()), static_cast<std::streamsize>(total * sizeof(float)));
        if (!in || in.peek() != std::char_traits<char>::eof()) return false;
        const float* at = values_.data();
        const float* weights[4];
        for (int l = 0; l < 4; ++l) {
            weights[l] = at;
            at += kRows[l] * kCols[l];
        }
        for (int l = 0; l < 4; ++l) {
            network_.addLayer(kRows[l], kCols[l], weights[l], at);
            at += kRows[l];
        }
        network_.deltasNorm().setDeltasMinVals(at, kBlockValues);
        network_.deltasNorm().setDeltasNormVals(at + kBlockValues, kBlockValues);
        (void)network_.featureDesc().deserialize(DbnAcousticModelAsSource::serializedFeatureDesc());
        static const int kMap[4] = {0, 1, 2, 3};
        static const float kPriors[4] = {};
        modelDef_.setModelDef(4, 0, kMap, 4);
        priors_.setPriors(kPriors, 4);
        return true;
    }

    DbnFeatureDescription& getFeatureDesc() override { return network_.featureDesc(); }
    MelDeltasNorm& getMelDeltasNorm() override { return network_.deltasNorm(); }
    SenonePrior& getPriors() override { return priors_; }
    float getPriorWeight() override { return 0.0f; }
    DbnModelDefinition& getDbnModelDef() override { return modelDef_; }
    std::unique_ptr<NNFwdPass> createFwdPass() override { return std::make_unique<NNFwdPassFromSource>(network_); }

private:
    std::vector<float> values_;
    DbnModelDefinition modelDef_;
    MultiLayerNNModelFromSource network_;
    SenonePrior priors_;
};

int spot(const char* modelPath, int count, char** files) {
    FileModel model;
    if (!model.load(modelPath)) {
        std::cerr << "spotter-features: " << modelPath << ": not a model file\n";
        return 1;
    }
    WakeupPhraseSpotter spotter(&model);
    for (int i = 0; i < count; ++i) {
        spotter.restart();
        const auto audio = readRaw(files[i]);
        std::printf("%s", files[i]);
        for (std::size_t at = 0; at < audio.size(); at += kBlock) {
            const auto n = static_cast<unsigned>(std::min(kBlock, audio.size() - at));
            spotter.processShort(audio.data() + at, n);
            if (!spotter.phraseSpotted()) continue;
            std::printf(" %.3f", static_cast<double>(at + n) / 16000.0);
            // As the detector does: listening for the phrase again starts afresh.
            spotter.restart();
        }
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "stats" && argc > 2) return stats(argc - 2, argv + 2);
    if (mode == "frames" && argc == 4) return frames(argv[2], argv[3]);
    if (mode == "spot" && argc > 3) return spot(argv[2], argc - 3, argv + 3);
    std::cerr << "usage: spotter-features stats RAW... | frames NORMS RAW | spot MODEL RAW...\n";
    return 2;
}
