/*
 * Feeds the buffered bytes to the Speex reader, created at the first decode with the skip set by
 * then.
 */
#include "Classes/recognition/VQDAudioDecoderSpeex.h"

void VQDAudioDecoderSpeex::decodeAvailable(bool final) {
    if (!reader_) {
        reader_ = std::make_unique<quillo::SpeexStreamReader>(skipSeconds());
    }
    std::size_t consumed = reader_->read(head(), available(), final, [this](const std::uint8_t* pcm, std::size_t length) {
        // The first send starts the destination with this rate, so it is set beforehand.
        setSampleRate(reader_->sampleRate());
        decodedBytesReadyToSend(pcm, length);
    });
    if (reader_->didReadHeader()) {
        setSampleRate(reader_->sampleRate());
    }
    consume(consumed);
    if (reader_->failed()) {
        failStream();
    }
}
