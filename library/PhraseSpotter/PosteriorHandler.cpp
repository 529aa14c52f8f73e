#include "library/PhraseSpotter/PosteriorHandler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>

// Shared by all handlers and settable from any thread.
std::atomic<float> PosteriorHandler::confidenceScoreThreshold_{0.45f};

PosteriorHandler::PosteriorHandler() : maxConfidence_(FLT_MIN) {}

void PosteriorHandler::reset() {
    spotted_ = false;
    frameSkip_ = -1;
    clearBuffers();
}

void PosteriorHandler::resetMaxConfidenceScore() { maxConfidence_ = FLT_MIN; }

void PosteriorHandler::clearBuffers() {
    filled_ = 0;
    rawIndex_ = smoothingLength_ - 1;
    ringIndex_ = ringLength_ - 1;
}

float PosteriorHandler::getConfidenceScoreThreshold() { return confidenceScoreThreshold_.load(); }

void PosteriorHandler::setConfidenceScoreThreshold(float threshold) {
    confidenceScoreThreshold_.store(std::clamp(threshold, 0.0f, 1.0f));
}

void PosteriorHandler::setFrameSkip(unsigned frameSkip) {
    if (static_cast<long long>(frameSkip) == frameSkip_) return;
    frameSkip_ = frameSkip;
    // At least one slot each: a skip of 20 or more would otherwise leave nothing to index.
    smoothingLength_ = static_cast<int>(std::max<long long>(1, 20 / (frameSkip_ + 1)));
    ringLength_ = static_cast<int>(std::max<long long>(1, 100 / (frameSkip_ + 1)));
    clearBuffers();
}

void PosteriorHandler::detectPhraseFromAcousticScores(const std::int32_t* const* rows, const std::int32_t* best,
                                                      unsigned frameCount, unsigned frameSkip) {
    setFrameSkip(frameSkip);
    for (unsigned i = 0; i < frameCount; ++i) {
        ringIndex_ = (ringIndex_ + 1) % ringLength_;
        filled_ = std::min(filled_ + 1, ringLength_);
        rawIndex_ = (rawIndex_ + 1) % smoothingLength_;
        const int n = std::min(smoothingLength_, filled_);
        for (int c = 1; c <= 3; ++c) {
            const double score = static_cast<double>(best[i]) + rows[i][c];
            raw_[rawIndex_][c - 1] = static_cast<float>(std::pow(1.0003, score));
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum += raw_[(rawIndex_ - k + smoothingLength_) % smoothingLength_][c - 1];
            ring_[ringIndex_][c - 1] = static_cast<float>(sum / n);
        }
        analyzeCurrentPosteriorBuffer();
    }
}

void PosteriorHandler::analyzeCurrentPosteriorBuffer() {
    if (filled_ < 3) return;
    float maxima[3];
    int slots[3];
    for (int c = 0; c < 3; ++c) {
        float maximum = -10000000.0f;
        int slot = ringIndex_;
        for (int k = 0; k < filled_; ++k) {
            const int s = (ringIndex_ - k + ringLength_) % ringLength_;
            if (ring_[s][c] > maximum) {
                maximum = ring_[s][c];
                slot = s;
            }
        }
        if (!(maximum > -10000000.0f)) std::cerr << "Error: bad acoustic scores\n";
        maxima[c] = maximum;
        slots[c] = slot;
    }
    const float product = maxima[1] * maxima[0] * maxima[2];
    const float confidence = static_cast<float>(std::pow(static_cast<double>(product), 1.0 / 3.0));

    int positions[3];
    for (int c = 0; c < 3; ++c) {
        int position = slots[c] - ringIndex_;
        if (position <= 0) position += ringLength_;
        positions[c] = position;
    }
    if (maxima[0] >= 0.0f && maxima[1] >= 0.0f && maxima[2] >= 0.0f && positions[0] <= positions[1] &&
        positions[1] <= positions[2]) {
        if (confidence > maxConfidence_) maxConfidence_ = confidence;
        if (confidence > confidenceScoreThreshold_.load()) spotted_ = true;
    }
    lastConfidence_ = confidence;
}

bool PosteriorHandler::phraseSpottedInPosterior() {
    const bool spotted = spotted_;
    spotted_ = false;
    return spotted;
}
