#include "Classes/recognition/VQDAudioDecoderSpeex.h"

#include "VQQuillo/QuilloSpeex.h"

#include <cstring>
#include <memory>

namespace {
constexpr unsigned kMaxSampleRate = 192000;
constexpr int kMaxFrameSize = 2048;
} // namespace

bool VQDAudioDecoderSpeex::canDecodeAudioBytes(const std::uint8_t* bytes, std::size_t length) {
    return length >= kHeaderLength && std::memcmp(bytes, "Speex   ", 8) == 0;
}

VQDAudioDecoderSpeex::~VQDAudioDecoderSpeex() {
    if (state_) {
        quillo_speex_bits_destroy(&bits_);
        quillo_speex_decoder_destroy(state_);
    }
}

bool VQDAudioDecoderSpeex::readHeader() {
    std::unique_ptr<SpeexHeader, void (*)(void*)> header(
        quillo_speex_packet_to_header(reinterpret_cast<const char*>(head()), static_cast<int>(kHeaderLength)),
        quillo_speex_header_free);
    // The stream may come from storage or the network: take only what the codec can honour.
    const SpeexMode* mode = header ? quillo_speex_mode(header->mode) : nullptr;
    if (!mode || header->rate <= 0 || static_cast<unsigned>(header->rate) > kMaxSampleRate) {
        return false;
    }
    state_ = quillo_speex_decoder_init(mode);
    quillo_speex_bits_init(&bits_);
    quillo_speex_decoder_ctl(state_, SPEEX_GET_FRAME_SIZE, &frameSize_);
    if (frameSize_ <= 0 || frameSize_ > kMaxFrameSize) {
        return false;
    }
    frame_.resize(static_cast<std::size_t>(frameSize_));
    setSampleRate(static_cast<unsigned>(header->rate));
    skipLeft_ = skipSeconds();
    consume(kHeaderLength);
    return true;
}

void VQDAudioDecoderSpeex::decodeAvailable(bool final) {
    if (!state_) {
        if (available() < kHeaderLength) {
            if (final) {
                failStream();
            }
            return;
        }
        if (!canDecodeAudioBytes(head(), available()) || !readHeader()) {
            failStream();
            return;
        }
    }
    while (available() >= 2 && !cancel_) {
        const std::size_t length = (static_cast<std::size_t>(head()[0]) << 8) | head()[1];
        if (available() < 2 + length) {
            if (final) {
                failStream(); // a truncated last frame is dropped
            }
            return;
        }
        if (skipLeft_ > 0.01f) {
            skipLeft_ = static_cast<float>(skipLeft_ - 0.02);
            consume(2 + length);
            continue;
        }
        quillo_speex_bits_read_from(&bits_, reinterpret_cast<const char*>(head() + 2), static_cast<int>(length));
        int result = quillo_speex_decode_int(state_, &bits_, frame_.data());
        consume(2 + length);
        if (result != 0) {
            failStream(); // a corrupt packet: what came before stays delivered
            return;
        }
        decodedBytesReadyToSend(reinterpret_cast<const std::uint8_t*>(frame_.data()), frame_.size() * 2);
    }
}
