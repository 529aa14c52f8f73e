#pragma once

#include "library/PhraseSpotter/vad/VoiceActivityDetectionParams.h"

#include <cstdint>
#include <string>
#include <vector>

// Finds, in a stream of 16-bit samples, which 10 ms frames carry voice and from those labels
// when speech started and ended. A frequency-domain signal-to-noise detector: an adaptive noise
// spectrum, a per-frame SNR, a first speech/noise decision with hangover, labels relative to the
// loudest SNR so far, cleaned by a median and run-length rules.
//
// The streaming entry (SequentialEndPointDecisionWithBufferedAudio) buffers samples, analyses
// them in fixed chunks of params.chunkSamples and decides after every chunk whether speech has
// ended. Frame numbers count from the start of the stream. The frame histories keep only the
// last kHistoryFrames frames (30 s): older frames keep the labels they had and leave the
// measurement, so a chunk costs the same however long the stream runs.
//
// It holds no lock: its owner (the event detector's queue) makes the calls one after another.
// Failures print one line to the standard error stream and return false.
class VoiceActivityDetection {
public:
    using Params = VoiceActivityDetectionParams;
    static constexpr int kHistoryFrames = 3000;

    VoiceActivityDetection();

    // Resets every field as the constructor does, keeping the arrays' capacity.
    void init();

    // The streaming entry: true when speech has ended. voiceLength: the latest measured segment.
    bool SequentialEndPointDecisionWithBufferedAudio(const Params& params, const std::int16_t* samples, int count,
                                                     int& voiceLength);
    // Decides one chunk of audioBuffer [queueStart, queueEnd).
    bool SequentialEDWithFixSizeBufferedAudio(const Params& params, const std::vector<std::int16_t>& buffer, int queueStart,
                                              int queueEnd, int& voiceLength);
    // Analyses a chunk and measures the current segment over the label history.
    bool EndPointDetectionWithMemory(const Params& params, const std::vector<std::int16_t>& buffer, int start, int end,
                                     std::vector<std::int32_t>& chunkLabels, const std::vector<float>& noiseIn,
                                     std::vector<float>& noiseOut, int& voiceLength, int& firstSample, int& endSample);
    // Labels the frames of one chunk, relabelling the kept history.
    bool FqSnrAdaptWithMemory(const Params& params, const std::vector<std::int16_t>& buffer, int start, int end,
                              std::vector<std::int32_t>& chunkLabels, const std::vector<float>& noiseIn,
                              std::vector<float>& noiseOut);

    // One-shot analyses of a whole recording (no state kept between calls).
    bool FqSnrAdapt(const Params& params, const float* samples, int count, std::vector<std::int32_t>& labels);
    bool FqSnrAdapt(const Params& params, const std::int16_t* samples, int count, std::vector<std::int32_t>& labels);
    // One block on its own; only the noise spectrum is carried, by the caller.
    bool FqSnrAdaptWithContext(const Params& params, const std::int16_t* samples, int count, std::vector<std::int32_t>& labels,
                               const std::vector<float>& noiseIn, std::vector<float>& noiseOut);
    // Per frame, the log energy of params.nSubbands equal bands of the lower half spectrum.
    bool ComputeSubbandEnergy(const Params& params, const float* samples, int count, std::vector<float>& energies);
    bool OrderStatisticsFilterSubbandEnergy(const Params& params, const float* samples, int count);
    // First and last voice label of a whole recording; false when there is no voice segment.
    bool EndPointDetection(const Params& params, const std::int16_t* samples, int count, std::vector<std::int32_t>& labels,
                           int& voiceLength, int& firstSample, int& endSample);
    bool EndPointDetection(const Params& params, const float* samples, int count, std::vector<std::int32_t>& labels,
                           int& voiceLength, int& firstSample, int& endSample);
    bool EndPointDetectionWithContext(const Params& params, const std::int16_t* samples, int count,
                                      std::vector<std::int32_t>& labels, const std::vector<float>& noiseIn,
                                      std::vector<float>& noiseOut, int& voiceLength, int& firstSample, int& endSample);
    // Block by block with EndPointDetectionWithContext: true once endSilenceFrames of non-voice
    // follow voice.
    bool SequentialEndPointDecision(const Params& params, const std::int16_t* samples, int count,
                                    std::vector<std::int32_t>& labels, int& voiceLength);
    // As EndPointDetection, and copies the samples of the voice frames between the first and the
    // last voice label.
    bool VoiceSegmentDetection(const Params& params, const std::int16_t* samples, int count, std::vector<std::int32_t>& labels,
                               std::vector<std::int16_t>& voiceSamples, int& voiceLength, int& firstSample, int& endSample);

    // A running 16-bit ones'-complement sum of audio handed in, and its byte count.
    void CheckSum(const std::int16_t* data, unsigned byteCount);
    // Writes the complements of both sums, one decimal number a line, to a new file.
    bool debug_finish(const std::string& path) const;

    int getNonVoiceFrames() const { return nonVoiceFrames; }
    void setNonVoiceFrames(int value) { nonVoiceFrames = value; }
    int getNonVoiceSamples() const { return nonVoiceSamples; }
    void setNonVoiceSamples(int value) { nonVoiceSamples = value; }
    int getFirstVoiceFrame() const { return firstVoiceFrame; }
    void setFirstVoiceFrame(int value) { firstVoiceFrame = value; }
    int getFirstVoiceSample() const { return firstVoiceSample; }
    void setFirstVoiceSample(int value) { firstVoiceSample = value; }
    int getLastVoiceFrame() const { return lastVoiceFrame; }
    void setLastVoiceFrame(int value) { lastVoiceFrame = value; }
    int getLastVoiceSample() const { return lastVoiceSample; }
    void setLastVoiceSample(int value) { lastVoiceSample = value; }
    int getAudioSamplesInMemory() const { return audioSamplesInMemory; }
    void setAudioSamplesInMemory(int value) { audioSamplesInMemory = value; }
    int getStopListeningFrame() const { return stopListeningFrame; }
    void setStopListeningFrame(int value) { stopListeningFrame = value; }
    int getStopListeningSample() const { return stopListeningSample; }
    void setStopListeningSample(int value) { stopListeningSample = value; }

    // The first voice label after the search start in the latest measurement, -1 when none. The
    // search start itself is a non-voice label or the last label of a segment given up, so
    // only a label after it shows that voice started (silence alone moves the search start).
    int getVoiceStartFrame() const { return voiceStartFrame; }
    // The label of a stream frame; frames older than the kept history read as they were left.
    int labelOfFrame(int frame) const;

    std::int32_t audioSamplesInMemory = 0;
    std::int32_t nonVoiceFrames = 0;
    std::int32_t longestVoiceRun = 0;
    std::int32_t prevNonVoiceFrames = 0;
    std::int32_t prevLongestVoiceRun = 0;
    std::int32_t framesAnalysed = 0;
    std::int32_t lastVoiceFrame = 0;
    std::int32_t endDelayFrames = 0;
    std::int32_t segmentFirstFrame = 0;
    std::int32_t segmentEndFrame = 0;
    std::int32_t firstVoiceFrame = 0;
    std::int32_t endDecisionCount = 0;
    std::int32_t searchStartFrame = 0;
    std::int32_t nonVoiceSamples = 0;
    std::int32_t lastVoiceSample = 0;
    std::int32_t firstVoiceSample = 0;
    std::int32_t stopListeningFrame = 0;
    std::int32_t totalFrames = 0;
    std::int32_t stopListeningSample = 0;
    std::int32_t nextFrameStart = 0;
    std::int32_t constructed = 1;
    std::int32_t decisionState = 0;
    float peakSnrDb = -999.0f;
    float maxLevelDb = 0.0f;
    float lastSnrDb = 0.0f;
    float chunkVoiceFraction = 0.0f;
    std::int32_t totalSamples = 0;
    std::int32_t queueStartSample = 0;
    std::int32_t queueEndSample = 0;
    std::vector<std::int16_t> audioBuffer;
    // The kept frame histories: entry i is stream frame historyStartFrame + i.
    std::vector<std::uint8_t> voiceLabels;
    std::vector<float> frameLevels;
    std::vector<float> frameSnrs;
    std::vector<float> noiseSpectrumIn;
    std::vector<float> noiseSpectrumOut;
    bool segmentRestarted = false;
    std::uint64_t checksumSum = 0;
    std::uint64_t checksumBytes = 0;
    std::int32_t historyStartFrame = 0;
    std::int32_t voiceStartFrame = -1;

private:
    void trimHistory();
};
