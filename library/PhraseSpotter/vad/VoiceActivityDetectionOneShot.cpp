// The analyses of a whole recording or of single blocks, beside the streaming detector.
#include "library/PhraseSpotter/vad/VoiceActivityDetection.h"

#include "library/PhraseSpotter/vad/VadSignal.h"
#include "library/PhraseSpotter/vad/private/VadFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Labels every frame of x: voice within the one-shot offset of the recording's peak SNR.
// snrs gets the median-filtered SNRs; threshold the voice threshold.
template <class Sample>
bool labelRecording(const VoiceActivityDetectionParams& p, const Sample* x, int count, std::vector<std::uint8_t>& labels,
                    std::vector<float>& snrs, float& threshold, const std::vector<float>& noiseIn, std::vector<float>* noiseOut) {
    // A null pointer or negative count is treated as an empty recording, so the frame count below
    // is taken from zero samples.
    if (!x || count < 0) count = 0;
    if (!vadframes::checkParams(p, p.nStartFramesOneShot, true)) return false;
    const int L = vadframes::frameCount(p, count);
    // The start frames are a hard minimum: with the default of 10, a recording of nine frames is
    // refused. Past this point raw holds at least the start frames, which raw.back() and
    // max_element rely on.
    if (L < p.nStartFramesOneShot) {
        std::fprintf(stderr, "Wrong VAD params: nTotalFrames=(%d)\n", L);
        return false;
    }
    vadframes::FrameSpectra spectra(p);
    std::vector<float> noise = spectra.initialNoise(x, noiseIn);
    std::vector<float> raw;
    std::vector<float> levels;
    raw.reserve(static_cast<std::size_t>(L));
    spectra.analyse(x, L, p.nStartFramesOneShot, 0, raw, levels, noise);
    // The filter reads L + 2 values for L results, so both ends are padded: zero in front, the
    // last SNR repeated behind. Raw SNRs 5, 9, 7 go in as 0, 5, 9, 7, 7.
    std::vector<float> window(static_cast<std::size_t>(L) + 2, 0.0f);
    std::copy(raw.begin(), raw.end(), window.begin() + 1);
    window.back() = raw.back();
    snrs.assign(static_cast<std::size_t>(L), 0.0f);
    medianFilter(window.data(), snrs.data(), L + 2);
    // The threshold hangs on the loudest filtered frame, so the whole recording must be analysed
    // before any frame is labelled. With a peak of 32 dB and the default offset of 20, frames at
    // 12 dB or more are voice. The peak frame itself passes for any non-negative offset, so even a
    // quiet recording has a voice label before smoothing.
    threshold = *std::max_element(snrs.begin(), snrs.end()) - p.oneShotPeakOffsetDb;
    labels.resize(static_cast<std::size_t>(L));
    for (int i = 0; i < L; ++i) labels[static_cast<std::size_t>(i)] = snrs[static_cast<std::size_t>(i)] >= threshold ? 1 : 0;
    // Handed over last, so a failed call leaves the caller's noise spectrum as it was.
    if (noiseOut) *noiseOut = std::move(noise);
    return true;
}

// The 16-bit variants' rules: every smoothing pass, then the clean-ups at both ends.
bool labelBlock(const VoiceActivityDetectionParams& p, const std::int16_t* x, int count, std::vector<std::uint8_t>& labels,
                const std::vector<float>& noiseIn, std::vector<float>* noiseOut) {
    std::vector<float> snrs;
    float threshold = 0.0f;
    if (!labelRecording(p, x, count, labels, snrs, threshold, noiseIn, noiseOut)) return false;
    // Smoothing comes first because it needs the SNRs and threshold that match the labels; the end
    // clean-up then judges the smoothed runs.
    vadframes::smoothLabels(labels, snrs, threshold, true, 6);
    vadframes::cleanUpEnds(p, labels, static_cast<long>(labels.size()), true);
    return true;
}

void copyLabels(const std::vector<std::uint8_t>& from, std::vector<std::int32_t>& to) { to.assign(from.begin(), from.end()); }

// First and last voice label, -1 when there is none.
std::pair<int, int> voiceSpan(const std::vector<std::uint8_t>& labels) {
    // Gaps inside the span are ignored: labels 0, 1, 0, 1, 0 give 1 and 3. A single voice frame
    // gives the same index twice.
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        if (labels[static_cast<std::size_t>(i)]) {
            if (first < 0) first = i;
            last = i;
        }
    }
    return {first, last};
}

} // namespace

// Labels are emptied before the analysis, so a failure returns false with no labels rather than
// those of an earlier call.
bool VoiceActivityDetection::FqSnrAdapt(const Params& params, const float* samples, int count,
                                        std::vector<std::int32_t>& labels) {
    std::vector<std::uint8_t> kept;
    std::vector<float> snrs;
    float threshold = 0.0f;
    labels.clear();
    if (!labelRecording(params, samples, count, kept, snrs, threshold, {}, nullptr)) return false;
    // Unlike the 16-bit overload, the smoothing passes here follow params.smoothingSwitches and no
    // end clean-up runs, so the same audio can be labelled differently by the two overloads.
    vadframes::smoothLabelsSwitched(kept, snrs, threshold, params.smoothingSwitches, 4);
    copyLabels(kept, labels);
    return true;
}

bool VoiceActivityDetection::FqSnrAdapt(const Params& params, const std::int16_t* samples, int count,
                                        std::vector<std::int32_t>& labels) {
    std::vector<std::uint8_t> kept;
    labels.clear();
    if (!labelBlock(params, samples, count, kept, {}, nullptr)) return false;
    copyLabels(kept, labels);
    return true;
}

// Chains blocks through the noise spectrum alone: the peak SNR, and with it the threshold, is
// found afresh in each block. On failure labels is empty and noiseOut is unchanged.
bool VoiceActivityDetection::FqSnrAdaptWithContext(const Params& params, const std::int16_t* samples, int count,
                                                   std::vector<std::int32_t>& labels, const std::vector<float>& noiseIn,
                                                   std::vector<float>& noiseOut) {
    std::vector<std::uint8_t> kept;
    labels.clear();
    if (!labelBlock(params, samples, count, kept, noiseIn, &noiseOut)) return false;
    copyLabels(kept, labels);
    return true;
}

bool VoiceActivityDetection::ComputeSubbandEnergy(const Params& params, const float* samples, int count,
                                                  std::vector<float>& energies) {
    energies.clear();
    const int window = params.subbandWindowLength;
    if (!samples || count < window || window <= 0) {
        std::fprintf(stderr, "Wrong number of samples (%d)\n", count);
        return false;
    }
    // Windows overlap, advancing by frameLength, and only whole windows count. With 1200 samples,
    // a window of 400 and a hop of 160 this gives 800 / 160 + 1 = 6 frames, the last one ending
    // exactly at sample 1200.
    const int frames = params.frameLength > 0 ? (count - window) / params.frameLength + 1 : 0;
    if (frames < 1 || params.nSubbands < 1) {
        std::fprintf(stderr, "Wrong number of frames (%d)\n", frames);
        return false;
    }
    // The window must fit the transform, whose length must be a power of two. Asking for at least
    // as many lower-half bins as bands keeps every band from being empty.
    if (window > params.NFFT || params.NFFT < 4 || (params.NFFT & (params.NFFT - 1)) != 0 || params.NFFT / 2 < params.nSubbands) {
        std::fprintf(stderr, "Wrong VAD Params: subbandWindowLength=(%d) NFFT=(%d)\n", window, params.NFFT);
        return false;
    }
    FftVAD fft(static_cast<unsigned>(params.NFFT));
    std::vector<float> shape(static_cast<std::size_t>(window));
    hamming(shape.data(), window);
    std::vector<float> frame(static_cast<std::size_t>(window));
    std::vector<float> power(static_cast<std::size_t>(params.NFFT / 2 + 1));
    const int half = params.NFFT / 2;
    energies.reserve(static_cast<std::size_t>(frames) * params.nSubbands);
    for (int f = 0; f < frames; ++f) {
        const float* x = samples + static_cast<std::ptrdiff_t>(f) * params.frameLength;
        for (int i = 0; i < window; ++i) frame[static_cast<std::size_t>(i)] = x[i] * shape[static_cast<std::size_t>(i)];
        fft.fft_sq_mag(frame.data(), static_cast<unsigned>(window), power.data());
        for (int b = 0; b < params.nSubbands; ++b) {
            double band = 0.0;
            // Computing both edges with the same integer formula leaves no gap or overlap when the
            // bands do not divide evenly: 256 bins in 3 bands split into 0-84, 85-169 and 170-255.
            // The bin at index half is left out.
            for (int k = b * half / params.nSubbands; k < (b + 1) * half / params.nSubbands; ++k)
                band += power[static_cast<std::size_t>(k)];
            // Results are stored frame after frame, so band b of frame f sits at f * nSubbands +
            // b. The logarithm is natural.
            energies.push_back(static_cast<float>(std::log(band * params.nSubbands / params.NFFT)));
        }
    }
    return true;
}

bool VoiceActivityDetection::OrderStatisticsFilterSubbandEnergy(const Params& params, const float* samples, int count) {
    std::vector<float> energies;
    if (!ComputeSubbandEnergy(params, samples, count, energies)) {
        std::fprintf(stderr, "VAD Error in computing sub-band energy...\n");
        return false;
    }
    return true;
}

namespace {

// Shared by both EndPointDetection overloads; label must fill the same labels vector that is
// passed in. The detector's fields and the output positions are written only once a segment is
// found, so after a false return they keep their old values.
template <class Labeller>
bool endPoints(VoiceActivityDetection& vad, const VoiceActivityDetectionParams& p, int count, std::vector<std::int32_t>& labels,
               int& voiceLength, int& firstSample, int& endSample, Labeller&& label) {
    if (!label()) {
        std::fprintf(stderr, "VAD failed for audio file, #Samples= (%d)\n", count);
        return false;
    }
    std::vector<std::uint8_t> kept(labels.begin(), labels.end());
    const auto [first, last] = voiceSpan(kept);
    // A segment needs two different voice frames: a lone one is refused just like silence, though
    // labels stays filled.
    if (first < 0 || first >= last) return false;
    vad.firstVoiceFrame = first;
    vad.lastVoiceFrame = last;
    vad.firstVoiceSample = first * p.frameLength;
    // The end is exclusive and capped at the recording. With 160-sample frames, voice from 12 to
    // 40 and 6500 samples, the segment runs from 1920 to 6500, not 6560, a length of 4580.
    vad.lastVoiceSample = std::min(count, (last + 1) * p.frameLength);
    firstSample = vad.firstVoiceSample;
    endSample = vad.lastVoiceSample;
    voiceLength = endSample - firstSample;
    return true;
}

} // namespace

bool VoiceActivityDetection::EndPointDetection(const Params& params, const std::int16_t* samples, int count,
                                               std::vector<std::int32_t>& labels, int& voiceLength, int& firstSample,
                                               int& endSample) {
    return endPoints(*this, params, count, labels, voiceLength, firstSample, endSample,
                     [&] { return FqSnrAdapt(params, samples, count, labels); });
}

bool VoiceActivityDetection::EndPointDetection(const Params& params, const float* samples, int count,
                                               std::vector<std::int32_t>& labels, int& voiceLength, int& firstSample,
                                               int& endSample) {
    return endPoints(*this, params, count, labels, voiceLength, firstSample, endSample,
                     [&] { return FqSnrAdapt(params, samples, count, labels); });
}

bool VoiceActivityDetection::VoiceSegmentDetection(const Params& params, const std::int16_t* samples, int count,
                                                   std::vector<std::int32_t>& labels, std::vector<std::int16_t>& voiceSamples,
                                                   int& voiceLength, int& firstSample, int& endSample) {
    voiceSamples.clear();
    if (!EndPointDetection(params, samples, count, labels, voiceLength, firstSample, endSample)) return false;
    // The bounds are the fields EndPointDetection has just set. Non-voice frames inside them are
    // skipped, so voiceSamples can be shorter than voiceLength: voice at frames 2, 3 and 5 copies
    // 480 samples while the length is 640.
    for (int g = firstVoiceFrame; g <= lastVoiceFrame; ++g) {
        if (!labels[static_cast<std::size_t>(g)]) continue;
        const int from = g * params.frameLength;
        const int to = std::min(count, from + params.frameLength);
        voiceSamples.insert(voiceSamples.end(), samples + from, samples + to);
    }
    return true;
}

bool VoiceActivityDetection::EndPointDetectionWithContext(const Params& params, const std::int16_t* samples, int count,
                                                          std::vector<std::int32_t>& labels, const std::vector<float>& noiseIn,
                                                          std::vector<float>& noiseOut, int& voiceLength, int& firstSample,
                                                          int& endSample) {
    if (!FqSnrAdaptWithContext(params, samples, count, labels, noiseIn, noiseOut)) return false;
    std::vector<std::uint8_t> kept(labels.begin(), labels.end());
    const auto [first, last] = voiceSpan(kept);
    const int frames = static_cast<int>(labels.size());
    // A block without voice extends the running silence by its full size and reports an empty
    // segment at its end, giving a voiceLength of 0.
    if (last < 0) {
        nonVoiceSamples += count;
        nonVoiceFrames += frames;
        firstSample = endSample = audioSamplesInMemory + count;
    } else {
        // Voice restarts the silence count, leaving only the frames after the last voice label: 50
        // frames with the last voice at 44 leave 5.
        nonVoiceFrames = frames - 1 - last;
        nonVoiceSamples = nonVoiceFrames * params.frameLength;
        firstSample = audioSamplesInMemory + first * params.frameLength;
        endSample = audioSamplesInMemory + std::min(count, (last + 1) * params.frameLength);
    }
    voiceLength = endSample - firstSample;
    // Advanced only after the positions are computed, since until here it is the stream offset of
    // this block's first sample. A failed block is not counted.
    audioSamplesInMemory += count;
    return true;
}

// Depends on state from earlier blocks, so blocks must arrive in stream order and init() must run
// before a new stream.
bool VoiceActivityDetection::SequentialEndPointDecision(const Params& params, const std::int16_t* samples, int count,
                                                        std::vector<std::int32_t>& labels, int& voiceLength) {
    int firstSample = 0;
    int endSample = 0;
    if (!EndPointDetectionWithContext(params, samples, count, labels, noiseSpectrumIn, noiseSpectrumOut, voiceLength, firstSample,
                                      endSample)) {
        std::fprintf(stderr, "Error in VoiceActivityDetection::EndPointDetectionWithContext \n");
        return false;
    }
    // The next block starts from the noise spectrum this one ended with.
    noiseSpectrumIn = noiseSpectrumOut;
    const int frameLength = std::max(params.frameLength, 1);
    totalFrames = audioSamplesInMemory / frameLength;
    if (voiceLength > 0) {
        // The start is fixed by the first block with voice; later blocks move only the end. As
        // endSample is exclusive, lastVoiceFrame here is one past the last voice frame, whereas
        // endPoints stores that frame's own index.
        if (voiceStartFrame < 0) voiceStartFrame = firstVoiceFrame = firstSample / frameLength;
        lastVoiceFrame = endSample / frameLength;
        lastVoiceSample = endSample;
    }
    // With the defaults of 100 and 60, listening stops 40 frames after the voice end, but never
    // beyond the audio received: an end at 45 gives 85, or 60 if only 60 frames have arrived.
    stopListeningFrame = std::min(totalFrames, lastVoiceFrame + params.endSilenceFrames - params.endFrameDelay);
    stopListeningSample = stopListeningFrame * frameLength;
    // Silence before any voice cannot end the speech. After a block leaving 5 silent frames, one
    // silent block of 50 makes 55, and a second makes 105, which reaches the default of 100.
    return voiceStartFrame >= 0 && nonVoiceFrames >= params.endSilenceFrames;
}
