#pragma once

#include <atomic>
#include <cstdint>

// Turns score rows into smoothed posteriors of the phrase's three parts (classes 1, 2, 3) and
// decides: the phrase was spoken when their peaks within the ring come in order and their
// geometric mean passes the threshold. Fixed-size buffers; nothing is allocated per frame.
class PosteriorHandler {
public:
    static constexpr int MAX_SMOOTHING = 20;
    static constexpr int MAX_RING = 100;

    PosteriorHandler();

    void reset();
    void resetMaxConfidenceScore();
    void clearBuffers();

    static float getConfidenceScoreThreshold();
    // Clamped to 0 .. 1; shared by every handler.
    static void setConfidenceScoreThreshold(float threshold);

    float getMaxConfidenceScore() const { return maxConfidence_; }
    float getLastConfidenceScore() const { return lastConfidence_; }
    void logMaxConfidenceScore() const {}

    void setFrameSkip(unsigned frameSkip);
    int smoothingLength() const { return smoothingLength_; }
    int ringLength() const { return ringLength_; }

    // rows[i][c] + best[i] is class c's log score of frame i.
    void detectPhraseFromAcousticScores(const std::int32_t* const* rows, const std::int32_t* best, unsigned frameCount,
                                        unsigned frameSkip);
    void analyzeCurrentPosteriorBuffer();
    // Returns the flag and clears it.
    bool phraseSpottedInPosterior();

private:
    static std::atomic<float> confidenceScoreThreshold_;

    bool spotted_ = false;
    long long frameSkip_ = -1;
    int smoothingLength_ = 0;
    int ringLength_ = 0;
    int filled_ = 0;
    int rawIndex_ = 0;
    float raw_[MAX_SMOOTHING][3] = {};
    int ringIndex_ = 0;
    float ring_[MAX_RING][3] = {};
    float maxConfidence_;
    float lastConfidence_ = 0.0f;
};
