#include "VQQuillo/VQAudioEncoderSpeex.h"

#include "VQQuillo/VQLog.h"

platform::Status VQAudioEncoderSpeex::setupEncoder() {
    auto writer = quillo::SpeexStreamWriter::create(sampleRate(), encodingOptions().speexQuality);
    if (!writer) {
        return writer.error();
    }
    writer_ = std::move(writer).value();
    return {};
}

void VQAudioEncoderSpeex::writeHeaderData() { sendData(std::make_shared<const platform::Data>(writer_->headerPacket())); }

void VQAudioEncoderSpeex::encodeFrame(const std::uint8_t* bytes, std::uint32_t length) {
    VQAssert(length == writer_->frameBytes(), "Bad frame size in speex encoder");
    auto packet = std::make_shared<platform::Data>(writer_->maxFrameOutput());
    packet->resize(writer_->encodeFrame(bytes, length, packet->data()));
    sendData(std::move(packet));
}
