/*
 * Forwards plain C functions to the Speex codec, its bit packing, its stream header and its
 * resampler. States, headers and bit buffers belong to the caller: what an init function sets up
 * must go to the matching destroy function, and encoder, decoder and resampler states are not
 * interchangeable. Results and error codes come back exactly as the library gives them.
 */
#include "VQQuillo/QuilloSpeex.h"

extern "C" {

const SpeexMode* quillo_speex_mode(int modeID) {
    // The range is tested before the library sees the number, so -1 or SPEEX_NB_MODES itself
    // yields null.
    if (modeID < 0 || modeID >= SPEEX_NB_MODES) {
        return nullptr;
    }
    return speex_lib_get_mode(modeID);
}

void* quillo_speex_encoder_init(const SpeexMode* mode) { return speex_encoder_init(mode); }
void quillo_speex_encoder_destroy(void* state) { speex_encoder_destroy(state); }
int quillo_speex_encoder_ctl(void* state, int request, void* value) { return speex_encoder_ctl(state, request, value); }
// The samples are not const because the encoder may change them in place; keep a copy if they are
// needed afterwards.
int quillo_speex_encode_int(void* state, spx_int16_t* samples, SpeexBits* bits) { return speex_encode_int(state, samples, bits); }

void* quillo_speex_decoder_init(const SpeexMode* mode) { return speex_decoder_init(mode); }
void quillo_speex_decoder_destroy(void* state) { speex_decoder_destroy(state); }
int quillo_speex_decoder_ctl(void* state, int request, void* value) { return speex_decoder_ctl(state, request, value); }
int quillo_speex_decode_int(void* state, SpeexBits* bits, spx_int16_t* samples) { return speex_decode_int(state, bits, samples); }

void quillo_speex_bits_init(SpeexBits* bits) { speex_bits_init(bits); }
void quillo_speex_bits_destroy(SpeexBits* bits) { speex_bits_destroy(bits); }
void quillo_speex_bits_reset(SpeexBits* bits) { speex_bits_reset(bits); }
// Returns the number of bytes written, which maxLength bounds.
int quillo_speex_bits_write(SpeexBits* bits, char* bytes, int maxLength) { return speex_bits_write(bits, bytes, maxLength); }
void quillo_speex_bits_read_from(SpeexBits* bits, const char* bytes, int length) {
    // The library only reads the bytes; its signature predates const.
    speex_bits_read_from(bits, const_cast<char*>(bytes), length);
}

void quillo_speex_init_header(SpeexHeader* header, int rate, int channels, const SpeexMode* mode) {
    speex_init_header(header, rate, channels, mode);
}
// The packet is allocated by the library and its length stored in size; release it with
// quillo_speex_header_free.
char* quillo_speex_header_to_packet(SpeexHeader* header, int* size) { return speex_header_to_packet(header, size); }
// Gives null when the packet is not a valid Speex header; otherwise the caller frees the result
// with quillo_speex_header_free.
SpeexHeader* quillo_speex_packet_to_header(const char* packet, int size) {
    return speex_packet_to_header(const_cast<char*>(packet), size);
}
void quillo_speex_header_free(void* ptr) { speex_header_free(ptr); }

SpeexResamplerState* quillo_speex_resampler_init(spx_uint32_t channels, spx_uint32_t inRate, spx_uint32_t outRate, int quality,
                                                 int* err) {
    return speex_resampler_init(channels, inRate, outRate, quality, err);
}
void quillo_speex_resampler_destroy(SpeexResamplerState* state) { speex_resampler_destroy(state); }
int quillo_speex_resampler_set_rate(SpeexResamplerState* state, spx_uint32_t inRate, spx_uint32_t outRate) {
    return speex_resampler_set_rate(state, inRate, outRate);
}
// Both lengths work in two directions: they go in as the samples available and the room for
// output, and come back as the samples consumed and written. Input left over must be offered
// again.
int quillo_speex_resampler_process_int(SpeexResamplerState* state, spx_uint32_t channel, const spx_int16_t* in,
                                       spx_uint32_t* inLength, spx_int16_t* out, spx_uint32_t* outLength) {
    return speex_resampler_process_int(state, channel, in, inLength, out, outLength);
}
}
