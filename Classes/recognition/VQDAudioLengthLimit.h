#pragma once

#include "Classes/recognition/VQDAudioStage.h"

#include <cstdint>
#include <functional>

// Passes on at most a given length of 16-bit PCM, counted in audio time at its input rate, so
// a recording fed faster than real time (a file) still ends at its maximum length. Audio past
// the limit is dropped and the handler runs once, on the main queue. A maximum of 0 sets no
// limit: the stage only counts what passed. Its source calls it from one thread at a time;
// extend() and passedBytes() may come from another.
class VQDAudioLengthLimit : public VQDAudioStage {
public:
    // sampleRate: the input's, until the source announces another.
    VQDAudioLengthLimit(double maximumSeconds, unsigned sampleRate, std::function<void()> reachedHandler);

    // Allows this many more seconds (audio that led the recording in, which does not count);
    // nothing for a stage without a limit.
    void extend(double seconds);
    bool isReached() const { return reached_.load(); }
    // The bytes passed on so far.
    std::uint64_t passedBytes() const { return passed_.load(); }

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) override;
    void audioSourceWillBeginSending(VQDAudioSource* source) override;
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;

private:
    std::uint64_t allowedBytes() const;

    std::atomic<double> maximumSeconds_;
    std::atomic<unsigned> sampleRate_{0};
    bool began_ = false;
    std::atomic<std::uint64_t> passed_{0};
    std::atomic<bool> reached_{false};
    std::function<void()> reachedHandler_;
};
