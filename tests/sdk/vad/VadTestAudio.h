#pragma once

// Synthetic speech-like audio and a feeder for the voice-activity tests (header-only: the
// benchmark and the event detector tests use it too).

#include "library/PhraseSpotter/vad/VoiceActivityDetection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace vadtest {

// A stretch of the signal: a voiced burst or the noise floor alone.
struct Segment {
    double seconds;
    bool voiced;
};

// A noise floor (Gaussian, standard deviation noise) with voiced bursts: harmonics of a slowly
// gliding 110-170 Hz fundamental under a syllable-rate envelope, peaking near voice.
inline std::vector<std::int16_t> synth(unsigned rate, const std::vector<Segment>& segments, unsigned seed = 7,
                                       double noise = 60.0, double voice = 8000.0) {
    std::mt19937 random(seed);
    std::normal_distribution<double> floor(0.0, noise);
    std::vector<std::int16_t> out;
    double phase = 0.0;
    for (const Segment& segment : segments) {
        const auto count = static_cast<std::size_t>(segment.seconds * rate);
        for (std::size_t i = 0; i < count; ++i) {
            double x = floor(random);
            if (segment.voiced) {
                const double t = static_cast<double>(i) / rate;
                const double f0 = 140.0 + 30.0 * std::sin(2.0 * std::numbers::pi * 1.3 * t);
                phase += 2.0 * std::numbers::pi * f0 / rate;
                double v = 0.0;
                for (int h = 1; h <= 12 && h * f0 < rate / 2.0; ++h) v += std::sin(h * phase) / h;
                // Syllables: 4 Hz modulation that never falls silent, with 20 ms ramps at the ends.
                const double envelope = 0.55 + 0.45 * std::sin(2.0 * std::numbers::pi * 4.0 * t);
                const double ramp = std::min({1.0, t / 0.02, (segment.seconds - t) / 0.02});
                x += voice * 0.5 * v * envelope * ramp;
            }
            out.push_back(static_cast<std::int16_t>(std::clamp(x, -32768.0, 32767.0)));
        }
    }
    return out;
}

// What a stream fed in 125 ms blocks showed: when the first voice sample turned positive
// (with a voice label behind it) and when speech was decided to have ended, both as the audio
// time at the end of the block, in seconds.
struct Outcome {
    std::optional<double> voiceSeenAt;
    double firstVoiceSeconds = 0;
    std::optional<double> endedAt;
};

inline Outcome feed(VoiceActivityDetection& vad, const VoiceActivityDetectionParams& params,
                    const std::vector<std::int16_t>& audio, unsigned rate) {
    Outcome outcome;
    const std::size_t block = rate / 8;
    for (std::size_t at = 0; at < audio.size(); at += block) {
        const int n = static_cast<int>(std::min(block, audio.size() - at));
        int voiceLength = 0;
        const bool ended = vad.SequentialEndPointDecisionWithBufferedAudio(params, audio.data() + at, n, voiceLength);
        const double now = static_cast<double>(at + n) / rate;
        if (!outcome.voiceSeenAt && vad.getFirstVoiceSample() > 0 && vad.getVoiceStartFrame() > 0) {
            outcome.voiceSeenAt = now;
            outcome.firstVoiceSeconds = static_cast<double>(vad.getVoiceStartFrame()) * params.frameLength / rate;
        }
        if (ended) {
            outcome.endedAt = now;
            break;
        }
    }
    return outcome;
}

// The event detector's parameter record: 1.5 s of non-voice ends speech.
inline VoiceActivityDetectionParams detectorParams(int rate) {
    VoiceActivityDetectionParams params{};
    params.init(rate);
    params.endSilenceFrames = 150;
    params.endFrameDelay = 150;
    return params;
}

} // namespace vadtest
