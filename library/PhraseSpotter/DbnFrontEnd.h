#pragma once

#include "library/PhraseSpotter/Fft.h"
#include "library/PhraseSpotter/Hamming.h"
#include "library/PhraseSpotter/MelFilterBank.h"
#include "library/PhraseSpotter/SpectralFeatures.h"
#include "library/PhraseSpotter/TemporalFeatures.h"

#include <array>
#include <cstdint>
#include <vector>

// 16 kHz PCM to one feature row per 10 ms frame: pre-emphasis, 410-sample Hamming frames every
// 160 samples, a 512-point power spectrum, then either the 257 powers or 40 mel energies
// (normalised per channel, or compressed by a logarithm).
//
// The row capacity is a limit, not an allocation: rows are grown as frames are made, since a
// restart rebuilds the whole pipeline and most runs hold only a few dozen rows at a time.
class DbnFrontEnd {
public:
    static constexpr unsigned SAMPLE_RATE = 16000;
    static constexpr int FRAME_LENGTH = 410;
    static constexpr int FRAME_SHIFT = 160;
    static constexpr unsigned FFT_SIZE = 512;
    static constexpr int POW_SPEC_SIZE = 257;
    static constexpr double PRE_EMPHASIS = 0.97;
    static constexpr int EXTRA_FEATURES = TemporalFeatures::numFeatures + SpectralFeatures::numFeatures;

    DbnFrontEnd(int capacity, bool fftEnergy, bool channelNormalization);

    // Whole utterance: begin, any number of process calls, end.
    void begin();
    void process(const std::int16_t* samples, unsigned count);
    void end();

    // Streaming: frames as many as the buffered samples allow and keeps the unframed tail, so
    // any cutting of the stream gives the same rows.
    void processStream(const std::int16_t* samples, unsigned count);
    // Drops the first count rows.
    void streamFreePastFrames(int count);

    void computeExtraFeat();
    void normalizeMelFrame(double* values, int n) const;

    int num_frames() const { return numFrames_; }
    int capacity() const { return capacity_; }
    int numFeat() const { return rowWidth_; }
    const float* row(int r) const { return features_.data() + static_cast<std::size_t>(r) * rowWidth_; }
    const float* extraFeatRow(int r) const { return extraFeat_.data() + static_cast<std::size_t>(r) * EXTRA_FEATURES; }

    bool channelNormalization() const { return channelNormalization_; }
    void setChannelNormalization(bool on) { channelNormalization_ = on; }
    MelFilterBank& filterBank() { return filterBank_; }

    // Buffered samples not yet released (pre-emphasised and raw).
    const std::vector<double>& audio() const { return audio_; }
    const std::vector<std::int16_t>& rawAudio() const { return rawAudio_; }

private:
    void append(const std::int16_t* samples, unsigned count, bool keepRaw);
    void computeFrame(std::size_t start, bool extra);
    float* mutableRow(int r);

    bool fftEnergy_;
    bool channelNormalization_;
    int rowWidth_;
    int capacity_;
    int numFrames_ = 0;
    std::vector<float> features_;
    double previousSample_ = 0.0;
    std::vector<double> audio_;
    std::vector<std::int16_t> rawAudio_;
    Hamming window_;
    Fft fft_;
    MelFilterBank filterBank_;
    bool computeExtra_ = false;
    std::vector<float> extraFeat_;
    TemporalFeatures temporal_;
    SpectralFeatures spectral_;
    std::array<double, FRAME_LENGTH> windowed_{};
    std::array<double, POW_SPEC_SIZE> power_{};
    std::array<double, MelFilterBank::NUM_FILTERS> mel_{};
};
