/*
 * Turns 16-bit samples into rows of float features. append pre-emphasises and buffers the samples,
 * then computeFrame windows a stretch of them, takes its power spectrum and writes the next row.
 * Whole-utterance use keeps the audio and finds each frame from numFrames_, and end pads the last
 * one with zeros. Streaming use also buffers the raw samples, frames from the front of the buffer
 * and erases what it has passed. The two uses must not be mixed on one object: they place frames
 * differently, and only streaming fills rawAudio_.
 */
#include "library/PhraseSpotter/DbnFrontEnd.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <algorithm>
#include <cmath>
#include <iostream>

DbnFrontEnd::DbnFrontEnd(int capacity, bool fftEnergy, bool channelNormalization)
    : fftEnergy_(fftEnergy), channelNormalization_(channelNormalization),
      rowWidth_(fftEnergy ? POW_SPEC_SIZE : MelFilterBank::NUM_FILTERS), capacity_(std::max(capacity, 0)), window_(FRAME_LENGTH),
      fft_(FFT_SIZE), filterBank_(FFT_SIZE, SAMPLE_RATE, 1.0f, channelNormalization) {}

void DbnFrontEnd::begin() { numFrames_ = 0; }

void DbnFrontEnd::computeExtraFeat() {
    computeExtra_ = true;
    extraFeat_.clear();
}

void DbnFrontEnd::normalizeMelFrame(double* values, int n) const {
    // With channel normalisation on, the values stay as they are. The added 1 keeps a zero energy
    // at 0 instead of minus infinity.
    if (channelNormalization_ || n <= 0) return;
    for (int i = 0; i < n; ++i) values[i] = std::log(values[i] + 1.0) * 0.05;
}

void DbnFrontEnd::append(const std::int16_t* samples, unsigned count, bool keepRaw) {
    const std::size_t start = audio_.size();
    if (keepRaw) SPOTTER_CHECK(start == rawAudio_.size());
    audio_.resize(start + count);
    double previous = previousSample_;
    for (unsigned i = 0; i < count; ++i) {
        const double x = samples[i];
        // Only the very first sample has no predecessor. Later calls carry it in previousSample_,
        // so 100, 200 gives 100, 103 however the input is cut.
        audio_[start + i] = (start == 0 && i == 0) ? x : x - PRE_EMPHASIS * previous;
        previous = x;
    }
    // Needs count > 0; both callers return early on an empty block.
    previousSample_ = samples[count - 1];
    if (keepRaw) {
        rawAudio_.insert(rawAudio_.end(), samples, samples + count);
        SPOTTER_CHECK(start + count == audio_.size());
    }
}

float* DbnFrontEnd::mutableRow(int r) {
    const std::size_t needed = static_cast<std::size_t>(r + 1) * rowWidth_;
    // At least doubles, so adding rows stays cheap: at width 40, row 2 needs 120 floats and gets
    // 160. Growth may move the storage, so pointers from row() do not survive a new frame.
    if (features_.size() < needed) features_.resize(std::max(needed, features_.size() * 2));
    return features_.data() + static_cast<std::size_t>(r) * rowWidth_;
}

void DbnFrontEnd::computeFrame(std::size_t start, bool extra) {
    const double* frame = audio_.data() + start;
    window_.apply(frame, windowed_.data());
    fft_.fft_sq_mag(windowed_.data(), FRAME_LENGTH, power_.data());

    float* out = mutableRow(numFrames_);
    if (fftEnergy_) {
        SPOTTER_CHECK(numFeat() == (int)POW_SPEC_SIZE);
        for (int k = 0; k < POW_SPEC_SIZE; ++k) out[k] = static_cast<float>(power_[k]);
    } else {
        filterBank_.mel_spectrum(power_.data(), mel_.data());
        if (!channelNormalization_) {
            for (double& e : mel_) e = std::log(e + 1.0) * 0.05;
        }
        SPOTTER_CHECK(numFeat() == (int)MelFilterBank::NUM_FILTERS);
        for (int k = 0; k < MelFilterBank::NUM_FILTERS; ++k) out[k] = static_cast<float>(mel_[k]);
    }

    if (extra) {
        const std::size_t needed = static_cast<std::size_t>(numFrames_ + 1) * EXTRA_FEATURES;
        SPOTTER_CHECK(numFrames_ < capacity_);
        if (extraFeat_.size() < needed) extraFeat_.resize(std::max(needed, extraFeat_.size() * 2));
        std::array<double, EXTRA_FEATURES> values{};
        // Temporal values come from the frame before windowing, spectral ones from its power
        // spectrum; they share one row, temporal first.
        temporal_.computeTemporalFeatures(frame, FRAME_LENGTH, values.data());
        spectral_.computeSpectralFeatures(power_.data(), POW_SPEC_SIZE, values.data() + TemporalFeatures::numFeatures);
        float* extraRow = extraFeat_.data() + static_cast<std::size_t>(numFrames_) * EXTRA_FEATURES;
        for (int i = 0; i < EXTRA_FEATURES; ++i) extraRow[i] = static_cast<float>(values[i]);
    }
    ++numFrames_;
}

void DbnFrontEnd::process(const std::int16_t* samples, unsigned count) {
    if (count == 0) return;
    append(samples, count, false);
    if (numFrames_ >= capacity_) return;
    for (;;) {
        // With 1000 samples, frames start at 0, 160, 320 and 480; 640 + 410 is past the end, so
        // that frame waits for more audio.
        const std::size_t p = static_cast<std::size_t>(FRAME_SHIFT) * numFrames_;
        if (p + FRAME_LENGTH > audio_.size()) return;
        computeFrame(p, computeExtra_);
        if (numFrames_ >= capacity_) {
            std::cerr << "Warning: DbnFrontEnd: reached max number of frames (" << capacity_ << "), truncating audio\n";
            return;
        }
    }
}

void DbnFrontEnd::processStream(const std::int16_t* samples, unsigned count) {
    if (count == 0) return;
    append(samples, count, true);
    const std::size_t total = audio_.size();
    std::size_t tail = 0;
    if (numFrames_ < capacity_ && total >= static_cast<std::size_t>(FRAME_LENGTH)) {
        SPOTTER_CHECK(!computeExtra_);
        std::size_t p = 0;
        for (; p + FRAME_LENGTH <= total; p += FRAME_SHIFT) {
            computeFrame(p, false);
            if (numFrames_ >= capacity_) {
                std::cerr << "ERROR: DbnFrontEnd::processStream: truncating audio\n";
                break;
            }
        }
        // The next frame's start. After 1000 samples it is 640 and 360 samples stay; a further 50
        // complete that frame.
        tail = p;
    }
    if (tail > 0) {
        audio_.erase(audio_.begin(), audio_.begin() + static_cast<std::ptrdiff_t>(std::min(tail, total)));
        rawAudio_.erase(rawAudio_.begin(), rawAudio_.begin() + static_cast<std::ptrdiff_t>(std::min(tail, total)));
    }
}

void DbnFrontEnd::end() {
    if (numFrames_ >= capacity_) return;
    const std::size_t p = static_cast<std::size_t>(FRAME_SHIFT) * numFrames_;
    if (p >= audio_.size()) return; // no sample at or after p
    // This only lengthens the buffer: process stops below capacity only when the frame at p is
    // incomplete.
    audio_.resize(p + FRAME_LENGTH, 0.0);
    computeFrame(p, false);
}

void DbnFrontEnd::streamFreePastFrames(int count) {
    SPOTTER_CHECK(count >= 0);
    if (count == 0) return;
    SPOTTER_CHECK(count <= numFrames_);
    const std::size_t offset = static_cast<std::size_t>(count) * rowWidth_;
    const std::size_t kept = static_cast<std::size_t>(numFrames_ - count) * rowWidth_;
    // The ranges may overlap, which std::copy allows because the destination starts before the
    // source. Remaining rows are renumbered: after dropping 3, old row 3 is row 0.
    std::copy(features_.begin() + offset, features_.begin() + offset + kept, features_.begin());
    numFrames_ -= count;
}
