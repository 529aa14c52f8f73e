#pragma once

#include "Classes/recognition/VQDAudioDestination.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// The loudness of what is being recorded, for progress displays: the last stage of a "wav"
// recording (a 44-byte header, then 16-bit little-endian PCM). Fed on the audio queue, read
// from any thread.
class VQDAudioLevelMeter : public VQDAudioDestination {
public:
    static constexpr double kSilence = -96; // dBFS reported when nothing arrived

    // The peak since the previous call, in dB below full scale.
    double takePeakDecibels();
    // PCM bytes received (the header excluded).
    std::size_t pcmBytes() const { return pcmBytes_.load(); }

    void audioSourceWillBeginSending(VQDAudioSource* source) override;
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;
    void audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) override;
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) override;

private:
    static constexpr std::size_t kHeaderBytes = 44;
    std::atomic<std::size_t> headerLeft_{kHeaderBytes};
    std::atomic<std::size_t> pcmBytes_{0};
    std::atomic<int> peak_{0};
    // A sample split between two deliveries.
    std::uint8_t pendingByte_ = 0;
    bool hasPendingByte_ = false;
};
