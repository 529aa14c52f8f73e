/*
 * Owns both halves of the scoring pipeline and offers two ways to drive it: ProcessStream by
 * itself, or SearchBegin, then Process as often as needed, then SearchEnd.
 */
#pragma once

#include "library/PhraseSpotter/DbnAScoreCalculator.h"
#include "library/PhraseSpotter/DbnAmBase.h"
#include "library/PhraseSpotter/DbnFeatureCalculator.h"

#include <cstdint>
#include <memory>
#include <string>

// The scorer the spotter feeds with audio: features, then scores of every (skip + 1)-th vector.
class DbnAcousticScores {
public:
    static constexpr int CAPACITY = 6000;

    // The forward pass is created by the model, which therefore has to outlive this object.
    explicit DbnAcousticScores(DbnAmBase& model);
    ~DbnAcousticScores();

    void ProcessStream(const std::int16_t* samples, int count);

    void setFrameScaleMinClassId(int classId) { scoreCalculator_->frameScaleMinClassId = classId; }
    void SearchBegin(const std::string& name);
    void Process(const std::int16_t* samples, int count);
    void SearchEnd();

    DbnFeatureCalculator& featureCalculator() { return *featureCalculator_; }
    DbnAScoreCalculator& scoreCalculator() { return *scoreCalculator_; }

private:
    void scoreFrom(int first, int count);

    std::unique_ptr<DbnFeatureCalculator> featureCalculator_;
    std::unique_ptr<DbnAScoreCalculator> scoreCalculator_;
    // Feature rows already scored in the current utterance; streaming leaves it at 0.
    int processed_ = 0;
};
