#pragma once

#include "library/PhraseSpotter/vad/FftVAD.h"
#include "library/PhraseSpotter/vad/VoiceActivityDetectionParams.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The steps the voice-activity analyses share: frame spectra, the noise estimate, the first
// speech/noise decision, label smoothing and the clean-ups at the stream's ends.
namespace vadframes {

// The smallest noise power (625 x 2^-26): no bin of the estimate reaches zero.
inline constexpr float kEpsilon = 9.3132257e-6f;

// Frames of w samples at the parameters' size and hop (0 when w is shorter than one frame).
inline int frameCount(const VoiceActivityDetectionParams& p, int w) { return w < p.NFFT ? 0 : (w - p.NFFT) / p.frameLength + 1; }

// The parameter checks of every analysis, each failure printed as its own line. The one-shot
// analyses need at least 6 start frames and 6 samples a frame, the streaming one 1 and 5.
bool checkParams(const VoiceActivityDetectionParams& p, int startFrames, bool oneShot);

// The frame buffers of one analysis call.
class FrameSpectra {
public:
    explicit FrameSpectra(const VoiceActivityDetectionParams& p)
        : params_(p), fft_(static_cast<unsigned>(p.NFFT)), y_(p.NFFT), power_(p.NFFT / 2 + 1) {}

    // Power spectrum of the recursively filtered frame starting at x.
    template <class Sample>
    const std::vector<float>& spectrum(const Sample* x) {
        const float c = params_.frameFilterCoefficient;
        float previous = static_cast<float>(x[0]);
        y_[0] = previous;
        for (int i = 1; i < params_.NFFT; ++i) {
            previous = static_cast<float>(x[i]) + c * previous;
            y_[i] = previous;
        }
        fft_.fft_sq_mag(y_.data(), static_cast<unsigned>(params_.NFFT), power_.data());
        return power_;
    }

    // The noise at the start of an analysis: the input where it has values, the first frame's
    // power (plus the floor) elsewhere.
    template <class Sample>
    std::vector<float> initialNoise(const Sample* firstFrame, const std::vector<float>& noiseIn) {
        const std::vector<float>& p = spectrum(firstFrame);
        std::vector<float> noise(p.size());
        for (std::size_t k = 0; k < p.size(); ++k) noise[k] = k < noiseIn.size() ? noiseIn[k] : p[k] + kEpsilon;
        return noise;
    }

    // Analyses frames frame 0 .. L-1 of x (hop frameLength): appends each frame's raw SNR to snrs
    // and level to levels, and adapts the noise on frames first decided as noise. The first
    // startFrames frames of the stream (firstFrame: the stream number of frame 0) count as
    // speech; the look-back reads the earlier entries of snrs.
    template <class Sample>
    void analyse(const Sample* x, int L, int startFrames, int firstFrame, std::vector<float>& snrs, std::vector<float>& levels,
                 std::vector<float>& noise);

private:
    const VoiceActivityDetectionParams& params_;
    FftVAD fft_;
    std::vector<float> y_;
    std::vector<float> power_;
};

template <class Sample>
void FrameSpectra::analyse(const Sample* x, int L, int startFrames, int firstFrame, std::vector<float>& snrs,
                           std::vector<float>& levels, std::vector<float>& noise) {
    const float T = params_.snrThresholdDb;
    const int K = startFrames;
    const double log10N = std::log10(static_cast<double>(params_.NFFT));
    bool previousSpeech = false;
    for (int m = 0; m < L; ++m) {
        const std::vector<float>& p = spectrum(x + static_cast<std::ptrdiff_t>(m) * params_.frameLength);
        const float level = static_cast<float>(10.0 * std::log10(1.0 + p[0]));
        double sum = 0.0;
        for (std::size_t k = 0; k < p.size(); ++k) sum += (k == 0 ? 1.0 : 2.0) * std::fabs((p[k] + kEpsilon) / noise[k]);
        const float snr = static_cast<float>(10.0 * (std::log10(sum) - log10N));
        snrs.push_back(snr);
        levels.push_back(level);
        const std::size_t at = snrs.size() - 1; // this frame's entry
        const int g = firstFrame + m;
        bool speech;
        if (g < K) {
            speech = true;
        } else if (m == 0 || !previousSpeech) {
            speech = snr > T && at >= 1 && snrs[at - 1] > T;
        } else if (snr > T) {
            speech = true;
        } else {
            int above = 0;
            for (int back = K; back >= 2; --back) {
                if (at >= static_cast<std::size_t>(back) && snrs[at - back] > T) ++above;
            }
            speech = above >= params_.hangoverCount;
        }
        if (!speech && snr > 0.0f) {
            const float rate = std::min(1.0f / (1.0f + params_.noiseUpdateSlope * snr), 0.1f);
            for (std::size_t k = 0; k < p.size(); ++k) noise[k] = std::max(rate * p[k] + (1.0f - rate) * noise[k], kEpsilon);
        }
        previousSpeech = speech;
    }
}

// The run-length smoothing, in place: a single non-voice label between voice labels becomes
// voice (when fill), and for run lengths 1 .. maxRun a run between two non-voice labels loses
// its frames whose SNR is below threshold.
void smoothLabels(std::vector<std::uint8_t>& labels, const std::vector<float>& snrs, float threshold, bool fill, int maxRun);
// The same with each pass switched: switches[0] the fill, switches[r] run length r.
void smoothLabelsSwitched(std::vector<std::uint8_t>& labels, const std::vector<float>& snrs, float threshold,
                          const bool* switches, int count);
// Clears a stream's first and last window of labels when too few of them are voice, once the
// stream is long enough; withLeading: the kept labels still begin at the stream's first frame.
void cleanUpEnds(const VoiceActivityDetectionParams& p, std::vector<std::uint8_t>& labels, long streamFrames, bool withLeading);

} // namespace vadframes
