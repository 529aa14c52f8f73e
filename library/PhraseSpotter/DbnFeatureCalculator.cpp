/*
 * Turns front-end frames into network input vectors, either as a stream or over a whole utterance.
 * Streaming writes new vectors from feature row 0 on and frees old frames, keeping just the two
 * margins as context. Whole-utterance mode keeps frame and feature row numbers equal and counts
 * finished rows in numFrames_. Both modes hand row pointers to the same computer.
 */
#include "library/PhraseSpotter/DbnFeatureCalculator.h"

#include "library/PhraseSpotter/MelDeltasNorm.h"

#include <algorithm>

// featLen_ reads computer_, so computer_ must stay declared before it. The setNorm result is
// dropped: if the tables are refused, the computer works with unnormalised deltas.
DbnFeatureCalculator::DbnFeatureCalculator(const MelDeltasNorm& deltasNorm, const DbnFeatureDescription& description)
    : frontEnd_(CAPACITY, description.bFftEnergy, false), computer_(description), description_(description),
      featLen_(computer_.iNumOutputFeatures),
      // The extra 3 frames on each side cover the reach of the double deltas.
      pastMargin_(description.pastFramesNeeded() + 3), futureMargin_(description.futureFramesNeeded() + 3) {
    (void)computer_.setNorm(deltasNorm.minima(), deltasNorm.minimaCount(), deltasNorm.norms(), deltasNorm.normsCount());
}

// Doubles the storage up to CAPACITY rows, but gives at least the rows asked for. Growth can move
// the storage, so row pointers are collected after this call.
void DbnFeatureCalculator::ensureRows(int rows) {
    const std::size_t needed = static_cast<std::size_t>(rows) * featLen_;
    if (features_.size() < needed)
        features_.resize(std::max(needed, std::min(features_.size() * 2, std::size_t(CAPACITY) * featLen_)));
}

void DbnFeatureCalculator::computeRows(int first, int last) {
    if (last <= first) return;
    ensureRows(last);
    inputRows_.clear();
    outputRows_.clear();
    for (int r = first; r < last; ++r) {
        inputRows_.push_back(frontEnd_.row(r));
        outputRows_.push_back(features_.data() + static_cast<std::size_t>(r) * featLen_);
    }
    // Errors are written by the computer; the rows are used as they are.
    (void)computer_.computeFeatures(inputRows_.data(), frontEnd_.numFeat(), last - first, outputRows_.data(), false);
}

void DbnFeatureCalculator::computeStreamRows(int frames, int from, int to) {
    if (to <= from) return;
    ensureRows(to - from);
    inputRows_.clear();
    outputRows_.clear();
    for (int r = 0; r < frames; ++r) {
        inputRows_.push_back(frontEnd_.row(r));
        // The margins' vectors are never read: the computer skips null rows.
        outputRows_.push_back(r >= from && r < to ? features_.data() + static_cast<std::size_t>(r - from) * featLen_ : nullptr);
    }
    (void)computer_.computeFeatures(inputRows_.data(), frontEnd_.numFeat(), frames, outputRows_.data(), false);
}

void DbnFeatureCalculator::setOtherFeature(int row, int frontEndRow) {
    if (static_cast<std::size_t>(row) >= otherFeatureValues_.size()) otherFeatureValues_.resize(row + 1, 0.0f);
    const float* base = frontEnd_.row(frontEndRow);
    float sum = 0.0f;
    for (int c = 0; c < std::min(40, frontEnd_.numFeat()); ++c) sum += base[c];
    otherFeatureValues_[row] = sum;
}

int DbnFeatureCalculator::ProcessStream(const std::int16_t* samples, int count) {
    // A description the computer refused yields no vectors (and buffers nothing).
    if (featLen_ <= 0 || count < 0) return 0;
    frontEnd_.processStream(samples, static_cast<unsigned>(count));
    const int F = frontEnd_.num_frames();
    const std::int64_t margins = pastMargin_ + futureMargin_;

    if (firstCall_) {
        // With both margins 13, a first run of 30 frames gives vectors 0 to 16, as the start of
        // the audio has no past to wait for. Then 4 frames are freed and 26 kept.
        if (F < margins) return 0;
        firstCall_ = false;
        computeStreamRows(F, 0, static_cast<int>(F - futureMargin_));
        if (otherFeatures_) {
            for (int r = 0; r < F; ++r) setOtherFeature(r, r);
        }
        frontEnd_.streamFreePastFrames(static_cast<int>(F - margins));
        return static_cast<int>(F - futureMargin_);
    }

    if (F <= margins) return 0;
    // Rows before pastMargin_ already gave their vectors and remain as context. Continuing the
    // example, 31 held frames give 5 vectors, from rows 13 to 17.
    const int k = static_cast<int>(F - margins);
    computeStreamRows(F, static_cast<int>(pastMargin_), static_cast<int>(pastMargin_ + k));
    if (otherFeatures_) {
        for (int i = 0; i < k; ++i) setOtherFeature(i, static_cast<int>(pastMargin_ + i));
    }
    frontEnd_.streamFreePastFrames(k);
    return k;
}

void DbnFeatureCalculator::SearchBegin() {
    numFrames_ = 0;
    frontEnd_.begin();
}

void DbnFeatureCalculator::Process(const std::int16_t* samples, int count) {
    if (featLen_ <= 0 || count < 0) return;
    frontEnd_.process(samples, static_cast<unsigned>(count));
    const int F = frontEnd_.num_frames();
    // Waits for at least 5 new frames with full right context, so that tiny buffers do not each
    // repeat the work on past rows.
    if (F - description_.futureFramesNeeded() - numFrames_ < 5) return;
    // Goes back over the past context so that the first new vector finds its left neighbours in
    // the run.
    const int start = static_cast<int>(std::max<std::int64_t>(numFrames_ - description_.pastFramesNeeded(), 0));
    computeRows(start, F);
    numFrames_ = static_cast<int>(F - description_.futureFramesNeeded());
}

void DbnFeatureCalculator::SearchEnd() {
    if (featLen_ <= 0) return;
    frontEnd_.end();
    const int F = frontEnd_.num_frames();
    const int start = static_cast<int>(std::max<std::int64_t>(numFrames_ - description_.pastFramesNeeded(), 0));
    computeRows(start, F);
    // No more audio follows, so the frames held back for right context count as finished too.
    numFrames_ = F;
}

void DbnFeatureCalculator::computeOtherFeatures() {
    otherFeatures_ = true;
    otherFeatureValues_.clear();
}
