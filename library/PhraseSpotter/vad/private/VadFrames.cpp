/*
 * Validates the analysis parameters and edits per-frame voice labels (0 or 1) in place. Smoothing
 * judges a frame by the SNR at the same index, so labels and snrs have to run in parallel. The end
 * clean-up works on whole windows and needs just the labels and the stream's length.
 */
#include "library/PhraseSpotter/vad/private/VadFrames.h"

#include <cstdio>

namespace vadframes {

bool checkParams(const VoiceActivityDetectionParams& p, int startFrames, bool oneShot) {
    const int minimum = oneShot ? 6 : 1;
    // A power of two shares no bit with its predecessor: 32 & 31 is 0 and passes, 48 & 47 is 32
    // and fails. The smallest size accepted is therefore 32.
    if (p.NFFT <= 16 || (p.NFFT & (p.NFFT - 1)) != 0) {
        std::fprintf(stderr, "Wrong VAD Params: NFFT=(%d)\n", p.NFFT);
        return false;
    }
    if (p.MFFT <= 4) {
        std::fprintf(stderr, "Wrong VAD Params: MFFT=(%d)\n", p.MFFT);
        return false;
    }
    if (p.frameLength < minimum || p.frameLength <= 4) {
        std::fprintf(stderr, "Wrong VAD Params: frameLength=(%d)\n", p.frameLength);
        return false;
    }
    if (startFrames < minimum) {
        std::fprintf(stderr, "Wrong VAD Params: nStartFrames=(%d)\n", startFrames);
        return false;
    }
    return true;
}

void smoothLabels(std::vector<std::uint8_t>& labels, const std::vector<float>& snrs, float threshold, bool fill, int maxRun) {
    bool switches[7] = {fill, true, true, true, true, true, true};
    // Slot 0 is the fill, so run lengths up to maxRun need maxRun + 1 slots. The callee stops at
    // run length 6, which keeps a larger maxRun inside the table.
    smoothLabelsSwitched(labels, snrs, threshold, switches, maxRun + 1);
}

void smoothLabelsSwitched(std::vector<std::uint8_t>& labels, const std::vector<float>& snrs, float threshold,
                          const bool* switches, int count) {
    const long n = static_cast<long>(labels.size());
    if (count > 0 && switches[0]) {
        // Gaps of one frame close, so 1 0 1 0 1 becomes 1 1 1 1 1, while two zeros in a row stay.
        for (long i = 0; i + 2 < n; ++i) {
            if (labels[i] == 1 && labels[i + 1] == 0 && labels[i + 2] == 1) labels[i + 1] = 1;
        }
    }
    // Short runs go first, and a frame they clear can border a longer run later. With threshold 3,
    // labels 0 1 1 0 and inner SNRs 5 and 2, r = 2 gives 0 1 0 0.
    for (int r = 1; r < count && r <= 6; ++r) {
        if (!switches[r] || n < r + 2) continue;
        for (long i = 0; i + r + 1 < n; ++i) {
            if (labels[i] != 0 || labels[i + r + 1] != 0) continue;
            for (long j = i + 1; j <= i + r; ++j) {
                if (snrs[j] < threshold) labels[j] = 0;
            }
        }
    }
}

namespace {

// Clears labels [from, from + window) when fewer than the fraction of them are voice.
void clearSparseWindow(std::vector<std::uint8_t>& labels, std::size_t from, int window, float fraction) {
    int voice = 0;
    for (int i = 0; i < window; ++i) voice += labels[from + i];
    // The comparison is strict: with a window of 8 and a fraction of 0.5, 4 voice frames are kept
    // and 3 are cleared.
    if (static_cast<float>(voice) / static_cast<float>(window) < fraction) {
        std::fill(labels.begin() + static_cast<std::ptrdiff_t>(from), labels.begin() + static_cast<std::ptrdiff_t>(from) + window,
                  std::uint8_t{0});
    }
}

} // namespace

void cleanUpEnds(const VoiceActivityDetectionParams& p, std::vector<std::uint8_t>& labels, long streamFrames, bool withLeading) {
    if (static_cast<float>(streamFrames) * p.frameShiftSeconds < p.cleanupMinSeconds) return;
    const long n = static_cast<long>(labels.size());
    // A window must be shorter than the labels, which keeps the indices in range. Where the two
    // windows overlap, the trailing count sees what the leading pass cleared.
    if (withLeading && p.leadingCleanup > 0 && p.leadingWindowFrames > 0 && p.leadingWindowFrames < n) {
        clearSparseWindow(labels, 0, p.leadingWindowFrames, p.leadingMinVoiceFraction);
    }
    if (p.trailingCleanup > 0 && p.trailingWindowFrames > 0 && p.trailingWindowFrames < n) {
        clearSparseWindow(labels, static_cast<std::size_t>(n - p.trailingWindowFrames), p.trailingWindowFrames,
                          p.trailingMinVoiceFraction);
    }
}

} // namespace vadframes
