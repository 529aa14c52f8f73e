#include "VQQuillo/SpeexStreamWriter.h"

#include "VQQuillo/QuilloSpeex.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace quillo {

namespace {
constexpr int kPrimingFrames = 13;
} // namespace

platform::Result<std::unique_ptr<SpeexStreamWriter>> SpeexStreamWriter::create(unsigned sampleRate, int quality) {
    if (!supportsSampleRate(sampleRate)) {
        return platform::Error(kErrorDomain, UnsupportedSampleRate,
                               "Speex takes 8000 or 16000 Hz, not " + std::to_string(sampleRate));
    }
    return std::unique_ptr<SpeexStreamWriter>(new SpeexStreamWriter(sampleRate, quality));
}

SpeexStreamWriter::SpeexStreamWriter(unsigned sampleRate, int quality) : sampleRate_(sampleRate) {
    state_ = quillo_speex_encoder_init(quillo_speex_mode(modeID()));
    int value = std::clamp(quality, 0, 10);
    quillo_speex_encoder_ctl(state_, SPEEX_SET_QUALITY, &value);
    quillo_speex_bits_init(&bits_);
    quillo_speex_bits_reset(&bits_);
    // Silence first, so the first real frame starts from a settled codec state.
    std::vector<spx_int16_t> silence(sampleRate_ / 50, 0);
    std::vector<char> scratch(sampleRate_ / 40);
    for (int i = 0; i < kPrimingFrames; ++i) {
        quillo_speex_encode_int(state_, silence.data(), &bits_);
        quillo_speex_bits_write(&bits_, scratch.data(), static_cast<int>(scratch.size()));
    }
}

SpeexStreamWriter::~SpeexStreamWriter() {
    quillo_speex_bits_destroy(&bits_);
    quillo_speex_encoder_destroy(state_);
}

platform::Data SpeexStreamWriter::headerPacket() const {
    SpeexHeader header;
    quillo_speex_init_header(&header, static_cast<int>(sampleRate_), 1, quillo_speex_mode(modeID()));
    // The stream names the codec release its peers know it by, whichever release is linked;
    // the rest of the header is the library's own.
    std::memset(header.speex_version, 0, sizeof header.speex_version);
    std::memcpy(header.speex_version, kHeaderVersionText, sizeof kHeaderVersionText - 1);
    int size = 0;
    char* packet = quillo_speex_header_to_packet(&header, &size);
    platform::Data bytes;
    if (packet) {
        bytes.assign(reinterpret_cast<const std::uint8_t*>(packet), reinterpret_cast<const std::uint8_t*>(packet) + size);
        quillo_speex_header_free(packet);
    }
    return bytes;
}

std::size_t SpeexStreamWriter::encodeFrame(const std::uint8_t* pcm, std::size_t length, std::uint8_t* out) {
    spx_int16_t samples[kMaxFrameSamples] = {};
    std::memcpy(samples, pcm, std::min(length, frameBytes()));
    quillo_speex_bits_reset(&bits_);
    quillo_speex_encode_int(state_, samples, &bits_);
    int written = quillo_speex_bits_write(&bits_, reinterpret_cast<char*>(out + 2), static_cast<int>(sampleRate_ / 40));
    out[0] = static_cast<std::uint8_t>((written >> 8) & 0xff);
    out[1] = static_cast<std::uint8_t>(written & 0xff);
    return static_cast<std::size_t>(written) + 2;
}

} // namespace quillo
