/*
 * Chooses an encoder by codec name and cuts PCM blocks of any size into whole frames for it. Begin
 * fixes the rate, sets up the codec and sends the header; each block then gives its frames to
 * encodeFrame, whose output gathers in encoded_ and leaves in one send. Bytes short of a frame
 * wait in remainder_ for the next block or the finish.
 */
#include "Classes/recognition/VQDAudioEncoderBase.h"

#include "Classes/recognition/VQDAudioEncoderSpeex.h"
#include "Classes/recognition/VQDAudioEncoderWAV.h"

std::shared_ptr<VQDAudioEncoderBase> VQDAudioEncoderBase::encoderOfType(const std::string& codecName) {
    if (codecName == "wav") {
        return std::make_shared<VQDAudioEncoderWAV>();
    }
    return std::make_shared<VQDAudioEncoderSpeex>();
}

// Ignored after begin, since the codec setup and the frame size both depend on the rate.
void VQDAudioEncoderBase::audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) {
    if (!began_) {
        sampleRate_ = sampleRate;
    }
}

void VQDAudioEncoderBase::audioSourceWillBeginSending(VQDAudioSource* source) {
    if (began_) {
        return;
    }
    began_ = true;
    platform::Status status =
        sampleRate_ == 0
            ? platform::Status(platform::Error(kErrorDomain, UnsupportedSampleRate, "the sample rate must not be zero"))
            : setupEncoder();
    if (!status) {
        // A stream the codec cannot take is refused: no bytes go out and the finish reports failure.
        error_ = status.error();
        cancel_ = true;
        markFailed();
    }
    // Begin is passed on even for a refused stream, so the destination gets it before the finish.
    // The header must follow it, being sent as ordinary bytes.
    sendBegin(sampleRate_);
    if (status) {
        writeHeaderData();
    }
}

void VQDAudioEncoderBase::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) {
    if (refuseIfCancelled(source) || length == 0 || !began_) {
        return;
    }
    // Whole frames are encoded where they lie; only a frame cut by the block's edges is copied.
    const std::size_t frame = frameBytes();
    std::size_t offset = 0;
    // At 16000 Hz a frame is 640 bytes. With 200 held and 1500 arriving, 440 complete the held
    // frame, one frame is encoded in place and 420 are kept.
    if (!remainder_.empty() && remainder_.size() < frame) {
        offset = std::min(frame - remainder_.size(), length);
        remainder_.insert(remainder_.end(), bytes, bytes + offset);
        encodeRemainder();
    }
    // Requiring an empty remainder keeps the audio in order: new frames must not overtake held
    // bytes.
    while (remainder_.empty() && length - offset >= frame && !cancel_) {
        encodeFrame(bytes + offset, frame);
        offset += frame;
    }
    remainder_.insert(remainder_.end(), bytes + offset, bytes + length);
    sendEncoded();
}

void VQDAudioEncoderBase::sendEncoded() {
    sendBytes(encoded_.data(), encoded_.size());
    encoded_.clear();
}

void VQDAudioEncoderBase::encodeRemainder() {
    const std::size_t frame = frameBytes();
    std::size_t offset = 0;
    while (remainder_.size() - offset >= frame && !cancel_) {
        encodeFrame(remainder_.data() + offset, frame);
        offset += frame;
    }
    remainder_.erase(remainder_.begin(), remainder_.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The length must not exceed one frame, or the copy would overrun; the finish passes less than a
// frame.
void VQDAudioEncoderBase::encodeLastFrame(const std::uint8_t* bytes, std::size_t length) {
    std::vector<std::uint8_t> frame(frameBytes(), 0);
    std::copy(bytes, bytes + length, frame.begin());
    encodeFrame(frame.data(), frame.size());
}

void VQDAudioEncoderBase::audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) {
    if (began_ && !cancel_) {
        encodeRemainder();
        if (!remainder_.empty()) {
            encodeLastFrame(remainder_.data(), remainder_.size());
            remainder_.clear();
        }
        sendEncoded();
    }
    // Runs even when nothing was encoded or the stream was refused, so the completion is still
    // handed on.
    sendFinish(std::move(completion));
}
