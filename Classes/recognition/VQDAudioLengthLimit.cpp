#include "Classes/recognition/VQDAudioLengthLimit.h"

#include <algorithm>
#include <cmath>
#include <utility>

VQDAudioLengthLimit::VQDAudioLengthLimit(double maximumSeconds, unsigned sampleRate, std::function<void()> reachedHandler)
    : maximumSeconds_(maximumSeconds), sampleRate_(sampleRate), reachedHandler_(std::move(reachedHandler)) {}

void VQDAudioLengthLimit::extend(double seconds) {
    if (seconds <= 0) return;
    double current = maximumSeconds_.load();
    while (current > 0 && !maximumSeconds_.compare_exchange_weak(current, current + seconds)) {}
}

std::uint64_t VQDAudioLengthLimit::allowedBytes() const {
    // Whole samples only, so a cut never splits one.
    return static_cast<std::uint64_t>(std::llround(maximumSeconds_.load() * sampleRate_.load())) * 2;
}

void VQDAudioLengthLimit::audioSourceSetInputSampleRate(VQDAudioSource*, unsigned sampleRate) {
    if (sampleRate == 0) return;
    sampleRate_ = sampleRate;
    auto destination = audioDestination();
    if (destination && destination->implementsSetInputSampleRate()) destination->audioSourceSetInputSampleRate(this, sampleRate);
}

void VQDAudioLengthLimit::audioSourceWillBeginSending(VQDAudioSource*) {
    if (std::exchange(began_, true)) return;
    // An unknown rate is not passed on: the stages after keep the one they were given.
    auto destination = audioDestination();
    if (!destination) return;
    const unsigned rate = sampleRate_.load();
    if (rate && destination->implementsSetInputSampleRate()) destination->audioSourceSetInputSampleRate(this, rate);
    destination->audioSourceWillBeginSending(this);
}

void VQDAudioLengthLimit::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) {
    if (refuseIfCancelled(source) || reached_.load()) return;
    // Without a limit, or without a rate to count audio time in, nothing is cut.
    if (maximumSeconds_.load() <= 0 || sampleRate_.load() == 0) {
        sendBytes(bytes, length);
        passed_ += length;
        return;
    }
    const std::uint64_t allowed = allowedBytes();
    const std::uint64_t passed = passed_.load();
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(length, allowed - std::min(allowed, passed)));
    sendBytes(bytes, take);
    passed_ += take;
    if (passed + take >= allowed && !reached_.exchange(true) && reachedHandler_) VQDRunOnMainQueue(reachedHandler_);
}

void VQDAudioLengthLimit::audioSourceDidFinishSending(VQDAudioSource*, FinishHandler completion) {
    sendFinish(std::move(completion));
}
