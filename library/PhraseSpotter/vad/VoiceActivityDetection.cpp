#include "library/PhraseSpotter/vad/VoiceActivityDetection.h"

#include "library/PhraseSpotter/vad/VadSignal.h"
#include "library/PhraseSpotter/vad/private/VadFrames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Histories are cut back to kHistoryFrames once they hold this many more, so the cut is rare.
constexpr int kHistorySlack = 500;

} // namespace

VoiceActivityDetection::VoiceActivityDetection() = default;

void VoiceActivityDetection::init() {
    // Arrays keep their capacity.
    audioBuffer.clear();
    voiceLabels.clear();
    frameLevels.clear();
    frameSnrs.clear();
    noiseSpectrumIn.clear();
    noiseSpectrumOut.clear();
    audioSamplesInMemory = nonVoiceFrames = longestVoiceRun = prevNonVoiceFrames = prevLongestVoiceRun = 0;
    framesAnalysed = lastVoiceFrame = endDelayFrames = segmentFirstFrame = segmentEndFrame = firstVoiceFrame = 0;
    endDecisionCount = searchStartFrame = nonVoiceSamples = lastVoiceSample = firstVoiceSample = 0;
    stopListeningFrame = totalFrames = stopListeningSample = nextFrameStart = decisionState = 0;
    totalSamples = queueStartSample = queueEndSample = 0;
    constructed = 1;
    peakSnrDb = -999.0f;
    maxLevelDb = lastSnrDb = chunkVoiceFraction = 0.0f;
    segmentRestarted = false;
    checksumSum = checksumBytes = 0;
    historyStartFrame = 0;
    voiceStartFrame = -1;
}

int VoiceActivityDetection::labelOfFrame(int frame) const {
    const int at = frame - historyStartFrame;
    return at >= 0 && at < static_cast<int>(voiceLabels.size()) ? voiceLabels[static_cast<std::size_t>(at)] : 0;
}

bool VoiceActivityDetection::SequentialEndPointDecisionWithBufferedAudio(const Params& params, const std::int16_t* samples,
                                                                         int count, int& voiceLength) {
    if (count < 0 || (count > 0 && !samples)) count = 0;
    // The samples still needed start at the next frame; buffer positions start there again.
    const auto keepFrom = static_cast<std::size_t>(std::clamp(nextFrameStart, 0, static_cast<int>(audioBuffer.size())));
    audioBuffer.erase(audioBuffer.begin(), audioBuffer.begin() + static_cast<std::ptrdiff_t>(keepFrom));
    nextFrameStart = 0;
    totalSamples += count;
    totalFrames = params.frameLength > 0 ? totalSamples / params.frameLength : 0;
    const int frameLength = std::max(params.frameLength, 1);

    if (static_cast<long>(audioBuffer.size()) + count < params.chunkSamples) {
        audioBuffer.insert(audioBuffer.end(), samples, samples + count);
        queueStartSample = 0;
        queueEndSample = static_cast<int>(audioBuffer.size());
        if (decisionState == 2 || decisionState == 3) lastVoiceFrame += count / frameLength;
        if (std::abs(lastVoiceFrame - totalFrames) <= params.snapToleranceFrames) lastVoiceFrame = totalFrames;
        return false;
    }

    audioBuffer.insert(audioBuffer.end(), samples, samples + count);
    const int length = static_cast<int>(audioBuffer.size());
    queueStartSample = 0;
    queueEndSample = params.chunkSamples;
    bool ended = false;
    while (true) {
        ended = SequentialEDWithFixSizeBufferedAudio(params, audioBuffer, queueStartSample, queueEndSample, voiceLength);
        // A rejected chunk leaves the next frame where it was: deciding it again would never end.
        const bool advanced = nextFrameStart > queueStartSample;
        if (!advanced) break;
        queueStartSample = nextFrameStart;
        queueEndSample = queueStartSample + params.chunkSamples;
        if (ended || queueEndSample > length) break;
    }
    if (ended) return true;
    if (decisionState == 2 || decisionState == 3) lastVoiceFrame += (length - queueStartSample) / frameLength;
    lastVoiceFrame = std::min(lastVoiceFrame, totalFrames);
    return false;
}

bool VoiceActivityDetection::SequentialEDWithFixSizeBufferedAudio(const Params& params, const std::vector<std::int16_t>& buffer,
                                                                  int queueStart, int queueEnd, int& voiceLength) {
    if (queueStart < 0) {
        std::fprintf(stderr, "VAD Error: nQueueStartSample = %d\n", queueStart);
        return false;
    }
    if (queueEnd > static_cast<int>(buffer.size())) {
        std::fprintf(stderr, "VAD Error: nQueueEndSample (%d) > Audio Buffer size (%d)\n", queueEnd,
                     static_cast<int>(buffer.size()));
        return false;
    }
    prevNonVoiceFrames = nonVoiceFrames;
    prevLongestVoiceRun = longestVoiceRun;
    if (queueEnd - queueStart >= params.chunkSamples) {
        std::vector<std::int32_t> chunkLabels;
        int firstSample = 0;
        int endSample = 0;
        (void)EndPointDetectionWithMemory(params, buffer, queueStart, queueEnd, chunkLabels, noiseSpectrumIn, noiseSpectrumOut,
                                          voiceLength, firstSample, endSample);
        if (!noiseSpectrumOut.empty()) noiseSpectrumIn = noiseSpectrumOut;
    }

    const int n = framesAnalysed;
    const int frameLength = std::max(params.frameLength, 1);
    const int R = (params.chunkSamples - params.NFFT) / frameLength;
    bool recentVoice = false;
    if (R >= 1 && R < n) {
        int voice = 0;
        for (int g = n - R - 1; g < n; ++g) voice += labelOfFrame(g);
        recentVoice = static_cast<float>(voice) / static_cast<float>(R + 1) >= params.recentVoiceMinFraction;
    }
    const int growth = nonVoiceFrames - prevNonVoiceFrames;
    if (growth > params.maxNonVoiceGrowthFrames && params.minVoiceRunFrames < longestVoiceRun &&
        longestVoiceRun < params.longVoiceRunFrames) {
        searchStartFrame = segmentEndFrame;
        segmentFirstFrame = segmentEndFrame;
        segmentRestarted = true;
    }
    audioSamplesInMemory = totalSamples;
    const int F = totalSamples / frameLength;
    const int E = params.endSilenceFrames;
    const int D = params.endFrameDelay;
    const bool longRunEnd = nonVoiceFrames >= E && longestVoiceRun > params.endVoiceRunFrames;
    const bool delayedEnd = nonVoiceFrames >= D && lastVoiceFrame + E < n && longestVoiceRun > params.minVoiceRunFrames;
    const bool ended = (longRunEnd || delayedEnd) && growth <= params.maxNonVoiceGrowthFrames && !recentVoice &&
                       segmentEndFrame - segmentFirstFrame >= params.endVoiceRunFrames;
    if (ended) {
        stopListeningFrame = std::min(F, lastVoiceFrame + E - D);
        stopListeningSample = std::min(stopListeningFrame * frameLength, totalSamples);
        if (segmentFirstFrame - params.firstVoiceMarginFrames >= 0) {
            firstVoiceFrame = segmentFirstFrame - params.firstVoiceMarginFrames;
            ++endDecisionCount;
        } else {
            firstVoiceFrame = 0;
        }
        lastVoiceFrame = D + std::max(lastVoiceFrame, segmentEndFrame);
        lastVoiceSample = lastVoiceFrame * frameLength;
        decisionState = 1;
        return true;
    }
    stopListeningFrame = std::min(F, lastVoiceFrame + E - D);
    stopListeningSample = stopListeningFrame * frameLength;
    if (nonVoiceFrames >= 1) stopListeningSample = std::min(stopListeningSample, totalSamples);
    if (segmentFirstFrame - params.firstVoiceMarginFrames >= 0 && endDecisionCount == 0) {
        firstVoiceFrame = segmentFirstFrame - params.firstVoiceMarginFrames;
    } else {
        firstVoiceFrame = segmentFirstFrame;
    }
    if (nonVoiceFrames > prevNonVoiceFrames) {
        lastVoiceFrame = std::min(F, lastVoiceFrame + D);
    } else if (F - segmentEndFrame > D) {
        lastVoiceFrame = segmentEndFrame + D;
        endDelayFrames = D;
    } else {
        lastVoiceFrame = F;
        endDelayFrames = F - segmentEndFrame;
    }
    lastVoiceSample = lastVoiceFrame * frameLength;
    if (nonVoiceFrames == 0 && lastVoiceSample > totalSamples) {
        lastVoiceSample = totalSamples;
        lastVoiceFrame = F;
    }
    decisionState = nonVoiceFrames >= 1 ? 2 : 3;
    return false;
}

bool VoiceActivityDetection::EndPointDetectionWithMemory(const Params& params, const std::vector<std::int16_t>& buffer, int start,
                                                         int end, std::vector<std::int32_t>& chunkLabels,
                                                         const std::vector<float>& noiseIn, std::vector<float>& noiseOut,
                                                         int& voiceLength, int& firstSample, int& endSample) {
    if (!FqSnrAdaptWithMemory(params, buffer, start, end, chunkLabels, noiseIn, noiseOut)) {
        std::fprintf(stderr, "VAD failed for audio file, #Samples= (%d)\n", end - start);
        return false;
    }
    const int n = framesAnalysed;
    // Frames older than the kept history have left the measurement.
    const int s = std::max(searchStartFrame, historyStartFrame);
    int first = -1;
    int last = -1;
    voiceStartFrame = -1;
    for (int g = s; g < n; ++g) {
        if (labelOfFrame(g) == 1) {
            if (first < 0) first = g;
            if (voiceStartFrame < 0 && g > searchStartFrame) voiceStartFrame = g;
            last = g;
        }
    }
    int trailing = 0;
    if (first < 0) {
        first = s;
        last = n;
        trailing = s < n ? n - s : 0;
    } else {
        trailing = n - 1 - last;
    }
    nonVoiceFrames = trailing;
    longestVoiceRun = 0;
    int run = 0;
    int gap = trailing;
    int lastNonVoice = 0;
    for (int g = first; g <= std::min(last, n - 1); ++g) {
        if (labelOfFrame(g) == 1) {
            ++run;
            nonVoiceFrames = std::max(nonVoiceFrames, gap);
            gap = 0;
        } else {
            ++gap;
            longestVoiceRun = std::max(longestVoiceRun, run);
            run = 0;
            lastNonVoice = g;
        }
    }
    nonVoiceFrames = std::max(nonVoiceFrames, gap);
    longestVoiceRun = std::max(longestVoiceRun, run);

    const int frameLength = params.frameLength;
    nonVoiceSamples = nonVoiceFrames * frameLength;
    firstVoiceFrame = first;
    firstVoiceSample = first * frameLength;
    lastVoiceSample = (last + 1) * frameLength + std::max(0, end - nextFrameStart);
    lastVoiceFrame = lastVoiceSample / frameLength;
    firstSample = first * frameLength;
    endSample = std::min(end - start, (last + 1) * frameLength);
    voiceLength = endSample - firstSample;

    if (longestVoiceRun < params.minVoiceRunFrames && nonVoiceFrames >= params.restartGapFrames) {
        searchStartFrame = lastNonVoice > 0 ? lastNonVoice : last;
        segmentRestarted = true;
    }
    segmentFirstFrame = first;
    segmentEndFrame = lastVoiceFrame;
    return true;
}

bool VoiceActivityDetection::FqSnrAdaptWithMemory(const Params& params, const std::vector<std::int16_t>& buffer, int start,
                                                  int end, std::vector<std::int32_t>& chunkLabels,
                                                  const std::vector<float>& noiseIn, std::vector<float>& noiseOut) {
    const int size = static_cast<int>(buffer.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    const int w = end - start;
    if (w < params.chunkSamples) {
        std::fprintf(stderr, "Number of input audio samples (%d) is too small...\n", w);
        return false;
    }
    if (!vadframes::checkParams(params, params.nStartFrames, false)) return false;
    const int L = vadframes::frameCount(params, w);
    if (L < params.nStartFrames || L < 1) {
        std::fprintf(stderr, "Wrong VAD params: nTotalFrames=(%d)\n", L);
        return false;
    }
    chunkLabels.clear();

    vadframes::FrameSpectra spectra(params);
    const std::int16_t* x = buffer.data() + start;
    std::vector<float> noise = spectra.initialNoise(x, noiseIn);
    const float previousSnr = frameSnrs.empty() ? 0.0f : frameSnrs.back();
    const std::size_t chunkAt = frameSnrs.size();
    spectra.analyse(x, L, params.nStartFrames, framesAnalysed, frameSnrs, frameLevels, noise);
    const float lastRawSnr = frameSnrs.back();

    // Median over the chunk, with the previous frame's filtered SNR and the last frame repeated
    // as its ends.
    std::vector<float> window(static_cast<std::size_t>(L) + 2);
    window[0] = previousSnr;
    std::copy(frameSnrs.begin() + static_cast<std::ptrdiff_t>(chunkAt), frameSnrs.end(), window.begin() + 1);
    window[static_cast<std::size_t>(L) + 1] = lastRawSnr;
    maxLevelDb =
        std::max(maxLevelDb, *std::max_element(frameLevels.begin() + static_cast<std::ptrdiff_t>(chunkAt), frameLevels.end()));
    medianFilter(window.data(), frameSnrs.data() + chunkAt, L + 2);
    peakSnrDb = std::max(peakSnrDb, *std::max_element(frameSnrs.begin() + static_cast<std::ptrdiff_t>(chunkAt), frameSnrs.end()));
    noiseOut = std::move(noise);

    // Relabel the kept history against the thresholds of the loudest frame so far.
    std::fill(voiceLabels.begin(), voiceLabels.end(), std::uint8_t{0});
    voiceLabels.resize(voiceLabels.size() + static_cast<std::size_t>(L), 0);
    const float A = std::max(peakSnrDb - params.peakOffsetDb, params.peakThresholdFloorDb);
    const float B = std::max(peakSnrDb - params.secondaryPeakOffsetDb, 0.0f);
    const bool relaxed = chunkVoiceFraction >= params.relaxedRuleVoiceFraction && longestVoiceRun > params.longVoiceRunFrames;
    const bool secondaryAllowed = relaxed || nonVoiceFrames <= params.maxNonVoiceForSecondaryRule;
    for (std::size_t i = 0; i < voiceLabels.size(); ++i) {
        const float s = frameSnrs[i];
        const float e = frameLevels[i];
        const bool voice = s >= A || (s >= params.minSecondarySnrDb && s >= B && secondaryAllowed) ||
                           (s >= params.minSecondarySnrDb && maxLevelDb - e <= params.levelRangeDb && e >= params.minLevelDb);
        voiceLabels[i] = voice ? 1 : 0;
    }
    vadframes::smoothLabels(voiceLabels, frameSnrs, A, true, 6);
    vadframes::cleanUpEnds(params, voiceLabels, framesAnalysed + L, historyStartFrame == 0);

    chunkLabels.resize(static_cast<std::size_t>(L));
    int voice = 0;
    for (int m = 0; m < L; ++m) {
        chunkLabels[static_cast<std::size_t>(m)] = voiceLabels[chunkAt + static_cast<std::size_t>(m)];
        voice += chunkLabels[static_cast<std::size_t>(m)];
    }
    chunkVoiceFraction = static_cast<float>(voice) / static_cast<float>(L);
    framesAnalysed += L;
    lastSnrDb = lastRawSnr;
    nextFrameStart = start + L * params.frameLength;
    trimHistory();
    return true;
}

void VoiceActivityDetection::trimHistory() {
    const int kept = static_cast<int>(voiceLabels.size());
    if (kept <= kHistoryFrames + kHistorySlack) return;
    const auto drop = static_cast<std::ptrdiff_t>(kept - kHistoryFrames);
    voiceLabels.erase(voiceLabels.begin(), voiceLabels.begin() + drop);
    frameSnrs.erase(frameSnrs.begin(), frameSnrs.begin() + drop);
    frameLevels.erase(frameLevels.begin(), frameLevels.begin() + drop);
    historyStartFrame += static_cast<int>(drop);
}

void VoiceActivityDetection::CheckSum(const std::int16_t* data, unsigned byteCount) {
    if (!data) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    std::uint64_t sum = checksumSum;
    const unsigned words = byteCount / 2;
    for (unsigned i = 0; i < words; ++i) {
        std::int16_t word;
        std::memcpy(&word, bytes + 2 * i, 2);
        sum += static_cast<std::uint16_t>(word);
    }
    if (byteCount % 2) sum += bytes[byteCount - 1];
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    checksumSum = sum;
    std::uint64_t total = checksumBytes + byteCount;
    while (total >> 16) total = (total & 0xffff) + (total >> 16);
    checksumBytes = total;
}

bool VoiceActivityDetection::debug_finish(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wx");
    if (!file) return false;
    const bool ok =
        std::fprintf(file, "%lld\n%lld\n", static_cast<long long>(~checksumSum), static_cast<long long>(~checksumBytes)) > 0;
    return std::fclose(file) == 0 && ok;
}
