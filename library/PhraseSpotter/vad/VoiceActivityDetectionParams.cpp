#include "library/PhraseSpotter/vad/VoiceActivityDetectionParams.h"

#include <algorithm>

void VoiceActivityDetectionParams::init(std::int32_t rate) {
    nSubbands = 2;
    reserved2 = 8;
    reserved3 = 0.97f;
    reserved4 = 0.9f;
    reserved5 = 0.05f;
    frameShiftSeconds = 0.01f;
    NFFT = rate == 16000 ? 512 : 256;
    MFFT = rate == 16000 ? 9 : 8;
    sampleRate = rate;
    subbandWindowLength = static_cast<std::int32_t>(rate * 0.05);
    frameLength = static_cast<std::int32_t>(rate * 0.01);
    nStartFramesOneShot = 10;
    nStartFrames = 10;
    noiseUpdateSlope = 50.0f;
    oneShotPeakOffsetDb = 20.0f;
    peakOffsetDb = 19.0f;
    secondaryPeakOffsetDb = 23.0f;
    levelRangeDb = 18.0f;
    minLevelDb = 20.0f;
    reserved20 = -20.0f;
    peakThresholdFloorDb = 0.0f;
    minSecondarySnrDb = 16.0f;
    reserved23 = 24.0f;
    snrThresholdDb = 10.0f;
    recentVoiceMinFraction = 0.1f;
    hangoverCount = 3;
    for (bool& on : smoothingSwitches) on = true;
    leadingCleanup = 10;
    trailingCleanup = 10;
    leadingWindowFrames = 30;
    trailingWindowFrames = 30;
    trailingMinVoiceFraction = 0.1f;
    leadingMinVoiceFraction = 0.2f;
    relaxedRuleVoiceFraction = 0.5f;
    cleanupMinSeconds = 1.0f;
    frameFilterCoefficient = -0.25f;
    reserved43 = 1600000;
    endSilenceFrames = 100;
    endFrameDelay = 60;
    firstVoiceMarginFrames = 20;
    reserved47 = NFFT;
    minVoiceRunFrames = 15;
    longVoiceRunFrames = 50;
    endVoiceRunFrames = 30;
    restartGapFrames = 50;
    maxNonVoiceGrowthFrames = 100;
    maxNonVoiceForSecondaryRule = 50;
    // Ten frames a chunk at 16 kHz (512 + 9 x 160). Higher rates take longer hops, and a chunk
    // of 1952 samples would hold fewer frames than the start frames ask, so there a chunk
    // stretches to ten frames of the rate.
    chunkSamples = std::max(1952, NFFT + 9 * frameLength);
    snapToleranceFrames = 5;
}
