#pragma once

// The Speex codec and resampler as the SDK library exports them. The application's audio stages
// call these, so the process carries one copy of the codec, the one the SDK ships.

#include <cstddef>

#include <speex/speex.h>
#include <speex/speex_header.h>
#include <speex/speex_resampler.h>

#define QUILLO_EXPORT __attribute__((visibility("default")))

extern "C" {

// Modes: 0 narrowband, 1 wideband, 2 ultra-wideband; null for any other number.
QUILLO_EXPORT const SpeexMode* quillo_speex_mode(int modeID);

QUILLO_EXPORT void* quillo_speex_encoder_init(const SpeexMode* mode);
QUILLO_EXPORT void quillo_speex_encoder_destroy(void* state);
QUILLO_EXPORT int quillo_speex_encoder_ctl(void* state, int request, void* value);
QUILLO_EXPORT int quillo_speex_encode_int(void* state, spx_int16_t* samples, SpeexBits* bits);

QUILLO_EXPORT void* quillo_speex_decoder_init(const SpeexMode* mode);
QUILLO_EXPORT void quillo_speex_decoder_destroy(void* state);
QUILLO_EXPORT int quillo_speex_decoder_ctl(void* state, int request, void* value);
QUILLO_EXPORT int quillo_speex_decode_int(void* state, SpeexBits* bits, spx_int16_t* samples);

QUILLO_EXPORT void quillo_speex_bits_init(SpeexBits* bits);
QUILLO_EXPORT void quillo_speex_bits_destroy(SpeexBits* bits);
QUILLO_EXPORT void quillo_speex_bits_reset(SpeexBits* bits);
QUILLO_EXPORT int quillo_speex_bits_write(SpeexBits* bits, char* bytes, int maxLength);
QUILLO_EXPORT void quillo_speex_bits_read_from(SpeexBits* bits, const char* bytes, int length);

QUILLO_EXPORT void quillo_speex_init_header(SpeexHeader* header, int rate, int channels, const SpeexMode* mode);
QUILLO_EXPORT char* quillo_speex_header_to_packet(SpeexHeader* header, int* size);
QUILLO_EXPORT SpeexHeader* quillo_speex_packet_to_header(const char* packet, int size);
QUILLO_EXPORT void quillo_speex_header_free(void* ptr);

QUILLO_EXPORT SpeexResamplerState* quillo_speex_resampler_init(spx_uint32_t channels, spx_uint32_t inRate, spx_uint32_t outRate,
                                                               int quality, int* err);
QUILLO_EXPORT void quillo_speex_resampler_destroy(SpeexResamplerState* state);
QUILLO_EXPORT int quillo_speex_resampler_set_rate(SpeexResamplerState* state, spx_uint32_t inRate, spx_uint32_t outRate);
QUILLO_EXPORT int quillo_speex_resampler_process_int(SpeexResamplerState* state, spx_uint32_t channel, const spx_int16_t* in,
                                                     spx_uint32_t* inLength, spx_int16_t* out, spx_uint32_t* outLength);
}

namespace quillo {

// Samples in the longest frame the SDK codes: 20 ms at 16 kHz.
inline constexpr std::size_t kMaxFrameSamples = 320;

} // namespace quillo
