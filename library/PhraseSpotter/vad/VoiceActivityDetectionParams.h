#pragma once

#include <cstdint>

// The voice-activity detector's settings, all derived from the sample rate by init(). A plain
// record: the caller zero-fills it (value-initialises it) and then calls init(). Fields without a
// role are kept so the record has its known shape; nothing reads them.
struct VoiceActivityDetectionParams {
    std::int32_t nSubbands;
    std::int32_t reserved2;
    float reserved3;
    float reserved4;
    float reserved5;
    float frameShiftSeconds;
    std::int32_t NFFT;
    std::int32_t MFFT;
    std::int32_t sampleRate;
    std::int32_t subbandWindowLength;
    std::int32_t frameLength;
    std::int32_t nStartFramesOneShot;
    std::int32_t nStartFrames;
    float noiseUpdateSlope;
    float oneShotPeakOffsetDb;
    float peakOffsetDb;
    float secondaryPeakOffsetDb;
    float levelRangeDb;
    float minLevelDb;
    float reserved20;
    float peakThresholdFloorDb;
    float minSecondarySnrDb;
    float reserved23;
    float snrThresholdDb;
    float recentVoiceMinFraction;
    std::int32_t hangoverCount;
    bool smoothingSwitches[7];
    std::int32_t leadingCleanup;
    std::int32_t trailingCleanup;
    std::int32_t leadingWindowFrames;
    std::int32_t trailingWindowFrames;
    float trailingMinVoiceFraction;
    float leadingMinVoiceFraction;
    float relaxedRuleVoiceFraction;
    float cleanupMinSeconds;
    float frameFilterCoefficient;
    std::int32_t reserved43;
    std::int32_t endSilenceFrames;
    std::int32_t endFrameDelay;
    std::int32_t firstVoiceMarginFrames;
    std::int32_t reserved47;
    std::int32_t minVoiceRunFrames;
    std::int32_t longVoiceRunFrames;
    std::int32_t endVoiceRunFrames;
    std::int32_t restartGapFrames;
    std::int32_t maxNonVoiceGrowthFrames;
    std::int32_t maxNonVoiceForSecondaryRule;
    std::int32_t chunkSamples;
    std::int32_t snapToleranceFrames;

    // Frames are 10 ms at any rate; 16 kHz gets a 512-point analysis, every other rate 256.
    void init(std::int32_t rate);
};
