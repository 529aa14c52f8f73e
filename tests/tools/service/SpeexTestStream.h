/*
 * Builds a complete Speex upload in memory for the parser tests. The encoder is set up for the
 * given rate, and its own frame size decides how many samples go into each packet, so the stream's
 * length follows from the frame count alone.
 */
#pragma once

#include <speex/speex.h>
#include <speex/speex_header.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace service::test {

// An upload as the recognition chain sends it: the Speex header packet, then each 20 ms
// frame behind its 2-byte big-endian length. The audio is a tone.
inline std::string speexUpload(int rate, int frames) {
    // A rate of 8000 selects narrowband and any other wideband, so callers should pass 8000 or
    // 16000.
    const SpeexMode* mode = speex_lib_get_mode(rate == 8000 ? SPEEX_MODEID_NB : SPEEX_MODEID_WB);
    SpeexHeader header;
    speex_init_header(&header, rate, 1, mode);
    int headerSize = 0;
    char* packet = speex_header_to_packet(&header, &headerSize);
    std::string out(packet, static_cast<std::size_t>(headerSize));
    // The library allocated the packet; it can go now that the string holds a copy.
    speex_header_free(packet);

    void* encoder = speex_encoder_init(mode);
    int frameSize = 0;
    speex_encoder_ctl(encoder, SPEEX_GET_FRAME_SIZE, &frameSize);
    SpeexBits bits;
    speex_bits_init(&bits);
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frameSize));
    char encoded[2048];
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < frameSize; ++i)
            pcm[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440.0 * (f * frameSize + i) / rate));
        // Without the reset, each packet would also carry the frames before it.
        speex_bits_reset(&bits);
        speex_encode_int(encoder, pcm.data(), &bits);
        const int n = speex_bits_write(&bits, encoded, sizeof encoded);
        // High byte first: a packet of 300 bytes is preceded by 0x01 0x2C.
        out += static_cast<char>((n >> 8) & 0xff);
        out += static_cast<char>(n & 0xff);
        out.append(encoded, static_cast<std::size_t>(n));
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(encoder);
    return out;
}

} // namespace service::test
