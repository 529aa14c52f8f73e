#include "Classes/recognition/VQDAudioLevelMeter.h"

#include "Classes/recognition/VQDAudioStage.h"

#include <cmath>
#include <cstdlib>

double VQDAudioLevelMeter::takePeakDecibels() {
    const int peak = peak_.exchange(0);
    if (peak == 0) return kSilence;
    return std::max(kSilence, 20 * std::log10(peak / 32768.0));
}

void VQDAudioLevelMeter::audioSourceWillBeginSending(VQDAudioSource*) {
    headerLeft_ = kHeaderBytes;
    hasPendingByte_ = false;
}

void VQDAudioLevelMeter::audioSourceAvailableBytes(VQDAudioSource*, const std::uint8_t* bytes, std::size_t length) {
    const std::size_t skip = std::min(length, headerLeft_.load());
    headerLeft_ -= skip;
    bytes += skip;
    length -= skip;
    pcmBytes_ += length;
    int peak = 0;
    auto take = [&](std::uint8_t low, std::uint8_t high) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    };
    std::size_t at = 0;
    if (hasPendingByte_ && length > 0) {
        take(pendingByte_, bytes[0]);
        hasPendingByte_ = false;
        at = 1;
    }
    for (; at + 1 < length; at += 2) take(bytes[at], bytes[at + 1]);
    if (at < length) {
        pendingByte_ = bytes[at];
        hasPendingByte_ = true;
    }
    int seen = peak_.load();
    while (peak > seen && !peak_.compare_exchange_weak(seen, peak)) {}
}

void VQDAudioLevelMeter::audioSourceDidFinishSending(VQDAudioSource*, FinishHandler completion) {
    if (completion) VQDRunOnMainQueue([completion = std::move(completion)] { completion(true); });
}

void VQDAudioLevelMeter::audioSourceDidCancel(VQDAudioSource*, CancelHandler completion) {
    if (completion) VQDRunOnMainQueue(std::move(completion));
}

void VQDAudioLevelMeter::audioSourceRunBlockWhenCaughtUp(VQDAudioSource*, Block block) {
    if (block) VQDRunOnMainQueue(std::move(block));
}
