/*
 * Couples a feature calculator to a score calculator, so that samples go in and network scores
 * come out. Each streaming call scores rows 0 to k-1 afresh, while the sequence SearchBegin,
 * Process, SearchEnd lets the rows of one utterance grow and uses processed_ to score each new row
 * once.
 */
#include "library/PhraseSpotter/DbnAcousticScores.h"

#include <algorithm>
#include <iostream>

namespace {
// Relies on the last map entry holding the highest class id: a map ending in 11 gives 12 classes,
// an empty map gives 0.
int classCount(const DbnModelDefinition& def) { return def.mapLength() > 0 ? def.map()[def.mapLength() - 1] + 1 : 0; }
} // namespace

DbnAcousticScores::DbnAcousticScores(DbnAmBase& model)
    : featureCalculator_(std::make_unique<DbnFeatureCalculator>(model.getMelDeltasNorm(), model.getFeatureDesc())),
      scoreCalculator_(std::make_unique<DbnAScoreCalculator>(model.getPriorWeight(), model.createFwdPass(), model.getPriors(),
                                                             model.getDbnModelDef(), classCount(model.getDbnModelDef()),
                                                             CAPACITY)) {}

DbnAcousticScores::~DbnAcousticScores() {
    // The score calculator first: its forward pass may refer to model data the calculator shares.
    scoreCalculator_.reset();
    featureCalculator_.reset();
}

void DbnAcousticScores::scoreFrom(int first, int count) {
    DbnFeatureCalculator& calc = *featureCalculator_;
    const int auxRows = calc.otherFeatureRows();
    std::vector<float> aux;
    if (auxRows > 0) {
        // The extra values run in step with the vectors. The list can end up shorter than count,
        // which is why its own length is passed on.
        const int start = first < auxRows ? first : 0;
        for (int i = 0; i < count && start + i < auxRows; ++i) aux.push_back(calc.otherFeature(start + i));
    }
    scoreCalculator_->process(calc.featureRow(first), count, calc.featLen(), aux.empty() ? nullptr : aux.data(),
                              static_cast<int>(aux.size()));
}

void DbnAcousticScores::ProcessStream(const std::int16_t* samples, int count) {
    const int k = featureCalculator_->ProcessStream(samples, count);
    if (k < 1) return;
    scoreFrom(0, k);
    processed_ = 0;
}

void DbnAcousticScores::SearchBegin(const std::string&) {
    featureCalculator_->SearchBegin();
    processed_ = 0;
}

void DbnAcousticScores::Process(const std::int16_t* samples, int count) {
    featureCalculator_->Process(samples, count);
    // With 12 frames ready and 5 already scored, k is 7 and rows 5 to 11 are scored now.
    const int k = featureCalculator_->numFrames() - processed_;
    if (k > 0) {
        scoreFrom(processed_, k);
        processed_ += k;
    }
}

void DbnAcousticScores::SearchEnd() {
    featureCalculator_->SearchEnd();
    const int k = featureCalculator_->numFrames() - processed_;
    // The score set is finalised on both paths, and only after the last vectors have been scored.
    if (k < 1) {
        scoreCalculator_->scoreSet().finalize();
        return;
    }
    scoreFrom(processed_, k);
    processed_ += k;
    scoreCalculator_->scoreSet().finalize();
    std::cerr << "info: DbnAcousticScores::SearchEnd() total frames_processed = " << processed_ << "\n";
}
