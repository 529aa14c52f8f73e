/*
 * Hands each frame to the SDK's Speex writer, which exists only after a successful setup; the base
 * class asks for no header or frames otherwise.
 */
#include "Classes/recognition/VQDAudioEncoderSpeex.h"

#include <vector>

platform::Status VQDAudioEncoderSpeex::setupEncoder() {
    auto writer = quillo::SpeexStreamWriter::create(sampleRate(), encodingOptions().speexQuality);
    if (!writer) {
        return platform::Error(kErrorDomain, UnsupportedSampleRate, writer.error().description);
    }
    writer_ = std::move(writer).value();
    return {};
}

void VQDAudioEncoderSpeex::writeHeaderData() {
    platform::Data header = writer_->headerPacket();
    sendBytes(header.data(), header.size());
}

void VQDAudioEncoderSpeex::encodeFrame(const std::uint8_t* bytes, std::size_t length) {
    std::uint8_t packet[2 + 16000 / 40];
    // The writer fills the local buffer first, then emit copies it before it goes out of scope.
    emit(packet, writer_->encodeFrame(bytes, length, packet));
}
