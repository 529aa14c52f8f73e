#include "Classes/recognition/VQDAudioEncoderSpeex.h"

#include "VQQuillo/QuilloSpeex.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int kPrimingFrames = 13;
} // namespace

VQDAudioEncoderSpeex::~VQDAudioEncoderSpeex() {
    if (state_) {
        quillo_speex_bits_destroy(&bits_);
        quillo_speex_encoder_destroy(state_);
    }
}

platform::Status VQDAudioEncoderSpeex::setupEncoder() {
    if (sampleRate() != 8000 && sampleRate() != 16000) {
        return platform::Error(kErrorDomain, UnsupportedSampleRate,
                               "Speex takes 8000 or 16000 Hz, not " + std::to_string(sampleRate()));
    }
    state_ = quillo_speex_encoder_init(quillo_speex_mode(modeID()));
    int quality = std::clamp(encodingOptions().speexQuality, 0, 10);
    quillo_speex_encoder_ctl(state_, SPEEX_SET_QUALITY, &quality);
    quillo_speex_bits_init(&bits_);
    quillo_speex_bits_reset(&bits_);
    // Silence first, so the first real frame starts from a settled codec state.
    std::vector<spx_int16_t> silence(sampleRate() / 50, 0);
    std::vector<char> scratch(sampleRate() / 40);
    for (int i = 0; i < kPrimingFrames; ++i) {
        quillo_speex_encode_int(state_, silence.data(), &bits_);
        quillo_speex_bits_write(&bits_, scratch.data(), static_cast<int>(scratch.size()));
    }
    return {};
}

void VQDAudioEncoderSpeex::writeHeaderData() {
    SpeexHeader header;
    quillo_speex_init_header(&header, static_cast<int>(sampleRate()), 1, quillo_speex_mode(modeID()));
    int size = 0;
    char* packet = quillo_speex_header_to_packet(&header, &size);
    if (packet) {
        sendBytes(reinterpret_cast<const std::uint8_t*>(packet), static_cast<std::size_t>(size));
        quillo_speex_header_free(packet);
    }
}

void VQDAudioEncoderSpeex::encodeFrame(const std::uint8_t* bytes, std::size_t length) {
    spx_int16_t samples[320];
    std::size_t count = std::min(length / 2, sizeof samples / sizeof samples[0]);
    std::memcpy(samples, bytes, count * 2);
    char packet[2 + 16000 / 40];
    const int maxBytes = static_cast<int>(sampleRate() / 40);
    quillo_speex_bits_reset(&bits_);
    quillo_speex_encode_int(state_, samples, &bits_);
    int written = quillo_speex_bits_write(&bits_, packet + 2, maxBytes);
    packet[0] = static_cast<char>((written >> 8) & 0xff);
    packet[1] = static_cast<char>(written & 0xff);
    sendBytes(reinterpret_cast<const std::uint8_t*>(packet), static_cast<std::size_t>(written) + 2);
}
