#pragma once

#include "library/PhraseSpotter/DbnFeatureComputer.h"
#include "library/PhraseSpotter/DbnFeatureDescription.h"
#include "library/PhraseSpotter/DbnFrontEnd.h"

#include <cstdint>
#include <vector>

class MelDeltasNorm;

// Feeds samples to the front end and turns the frames that have their whole context into
// network input vectors, releasing front-end frames no longer needed.
//
// CAPACITY rows is a limit: the feature rows (2520 floats each) are grown as vectors are made.
class DbnFeatureCalculator {
public:
    static constexpr int CAPACITY = 6000;

    DbnFeatureCalculator(const MelDeltasNorm& deltasNorm, const DbnFeatureDescription& description);
    virtual ~DbnFeatureCalculator() = default;

    // Streaming: the number of new vectors, in feature rows 0 .. result-1, oldest first.
    int ProcessStream(const std::int16_t* samples, int count);

    // Whole utterance.
    void SearchBegin();
    void Process(const std::int16_t* samples, int count);
    void SearchEnd();
    int numFrames() const { return numFrames_; }

    void computeOtherFeatures();

    int featLen() const { return featLen_; }
    const float* featureRow(int r) const { return features_.data() + static_cast<std::size_t>(r) * featLen_; }
    const float* features() const { return features_.data(); }
    // Rows of the other-feature column: the capacity once computeOtherFeatures was called, else 0.
    int otherFeatureRows() const { return otherFeatures_ ? CAPACITY : 0; }
    float otherFeature(int r) const {
        return static_cast<std::size_t>(r) < otherFeatureValues_.size() ? otherFeatureValues_[r] : 0.0f;
    }

    DbnFrontEnd& frontEnd() { return frontEnd_; }
    DbnFeatureComputer& computer() { return computer_; }
    std::int64_t pastMargin() const { return pastMargin_; }
    std::int64_t futureMargin() const { return futureMargin_; }

private:
    // Vectors of front-end rows first .. last-1 into feature rows first .. last-1.
    void computeRows(int first, int last);
    // Vectors of front-end rows 0 .. frames-1, of which those of rows from .. to-1 are written to
    // feature rows 0 .. to-from-1.
    void computeStreamRows(int frames, int from, int to);
    void ensureRows(int rows);
    void setOtherFeature(int row, int frontEndRow);

    DbnFrontEnd frontEnd_;
    DbnFeatureComputer computer_;
    DbnFeatureDescription description_;
    int featLen_;
    std::vector<float> features_;
    bool otherFeatures_ = false;
    std::vector<float> otherFeatureValues_;
    int numFrames_ = 0;
    bool firstCall_ = true;
    std::int64_t pastMargin_;
    std::int64_t futureMargin_;
    std::vector<const float*> inputRows_;
    std::vector<float*> outputRows_;
};
