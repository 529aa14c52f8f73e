/*
 * Picks a decoder by probing the data, then runs the buffering that the decoders share. Incoming
 * bytes collect in buffer_, and the subclass's decodeAvailable reads them at head() and releases
 * them with consume(). The destination's begin is held back until the first decoded bytes, or the
 * finish, so that the stream can supply the rate first.
 */
#include "Classes/recognition/VQDAudioDecoderBase.h"

#include "Classes/recognition/VQDAudioDecoderSpeex.h"
#include "Classes/recognition/VQDAudioDecoderWAV.h"

#include <algorithm>

std::shared_ptr<VQDAudioDecoderBase> VQDAudioDecoderBase::decoderForAudioData(const platform::Data& data) {
    if (VQDAudioDecoderWAV::canDecodeAudioBytes(data.data(), data.size())) {
        return std::make_shared<VQDAudioDecoderWAV>();
    }
    if (VQDAudioDecoderSpeex::canDecodeAudioBytes(data.data(), data.size())) {
        return std::make_shared<VQDAudioDecoderSpeex>();
    }
    return nullptr;
}

void VQDAudioDecoderBase::audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) {
    if (!hasStartedSending_) {
        sampleRate_ = sampleRate;
    }
}

void VQDAudioDecoderBase::audioSourceWillBeginSending(VQDAudioSource* source) {
    buffer_.clear();
    position_ = 0;
}

void VQDAudioDecoderBase::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) {
    if (refuseIfCancelled(source) || length == 0 || failed_) {
        return;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + length);
    decodeAvailable(false);
}

// Moves the read position and erases only when over 65536 bytes are used up and they outweigh the
// rest: at position 70000 of 100000, the last 30000 bytes move to the front. Pointers from head()
// are stale afterwards.
void VQDAudioDecoderBase::consume(std::size_t count) {
    position_ += std::min(count, available()); // never past what is buffered
    // Keep the buffer from growing with what is already decoded.
    if (position_ > 65536 && position_ * 2 > buffer_.size()) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
        position_ = 0;
    }
}

void VQDAudioDecoderBase::sendDelayedStartIfNeeded() {
    if (!hasStartedSending_) {
        hasStartedSending_ = true;
        sendBegin(sampleRate_);
    }
}

void VQDAudioDecoderBase::decodedBytesReadyToSend(const std::uint8_t* bytes, std::size_t length) {
    sendDelayedStartIfNeeded();
    sendBytes(bytes, length);
}

void VQDAudioDecoderBase::audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) {
    if (!cancel_ && !failed_) {
        decodeAvailable(true);
    }
    // Neither source nor stream gave a rate, so the finish reports failure.
    if (sampleRate_ == 0) {
        markFailed();
    }
    if (!cancel_) {
        sendDelayedStartIfNeeded();
    }
    sendFinish(std::move(completion));
}
