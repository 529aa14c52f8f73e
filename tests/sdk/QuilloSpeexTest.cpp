#include "VQQuillo/QuilloSpeex.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::int32_t headerField(const char* packet, int offset) {
    std::int32_t value;
    std::memcpy(&value, packet + offset, 4);
    return value;
}

} // namespace

TEST(QuilloSpeex, ExportsTheCodecFromTheSharedLibrary) {
    for (const char* name : {"quillo_speex_encoder_init", "quillo_speex_decode_int", "quillo_speex_header_to_packet",
                             "quillo_speex_resampler_process_int"}) {
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    }
    EXPECT_EQ(quillo_speex_mode(-1), nullptr);
    EXPECT_EQ(quillo_speex_mode(SPEEX_NB_MODES), nullptr);
}

TEST(QuilloSpeex, HeaderPacketCarriesRateModeAndFrameSize) {
    struct Case {
        int rate;
        int mode;
        int frameSize;
    };
    for (Case c : {Case{8000, 0, 160}, Case{16000, 1, 320}}) {
        SpeexHeader header;
        quillo_speex_init_header(&header, c.rate, 1, quillo_speex_mode(c.mode));
        int size = 0;
        std::unique_ptr<char, void (*)(void*)> packet(quillo_speex_header_to_packet(&header, &size), quillo_speex_header_free);
        ASSERT_EQ(size, 80);
        EXPECT_EQ(std::memcmp(packet.get(), "Speex   ", 8), 0);
        EXPECT_EQ(headerField(packet.get(), 32), 80);
        EXPECT_EQ(headerField(packet.get(), 36), c.rate);
        EXPECT_EQ(headerField(packet.get(), 40), c.mode);
        EXPECT_EQ(headerField(packet.get(), 48), 1);
        EXPECT_EQ(headerField(packet.get(), 56), c.frameSize);

        std::unique_ptr<SpeexHeader, void (*)(void*)> parsed(quillo_speex_packet_to_header(packet.get(), size),
                                                             quillo_speex_header_free);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->rate, c.rate);
        EXPECT_EQ(parsed->mode, c.mode);
    }
    EXPECT_EQ(quillo_speex_packet_to_header("not a header", 12), nullptr);
}

TEST(QuilloSpeex, WidebandRoundTripKeepsATone) {
    auto input = testsupport::toneSamples(440, 16000, 1.0);
    void* encoder = quillo_speex_encoder_init(quillo_speex_mode(1));
    void* decoder = quillo_speex_decoder_init(quillo_speex_mode(1));
    int quality = 8;
    quillo_speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    quillo_speex_bits_init(&bits);
    std::vector<std::int16_t> output;
    for (std::size_t at = 0; at + 320 <= input.size(); at += 320) {
        quillo_speex_bits_reset(&bits);
        quillo_speex_encode_int(encoder, input.data() + at, &bits);
        char packet[400];
        int length = quillo_speex_bits_write(&bits, packet, sizeof packet);
        quillo_speex_bits_read_from(&bits, packet, length);
        std::int16_t frame[320];
        ASSERT_EQ(quillo_speex_decode_int(decoder, &bits, frame), 0);
        output.insert(output.end(), frame, frame + 320);
    }
    quillo_speex_bits_destroy(&bits);
    quillo_speex_encoder_destroy(encoder);
    quillo_speex_decoder_destroy(decoder);
    EXPECT_NEAR(testsupport::dominantFrequency(output, 16000), 440, 440 * 0.02);
}

TEST(QuilloSpeex, ResamplerConvertsRate) {
    auto input = testsupport::toneSamples(440, 44100, 1.0);
    int err = -1;
    SpeexResamplerState* state = quillo_speex_resampler_init(1, 44100, 16000, 2, &err);
    ASSERT_EQ(err, 0);
    std::vector<std::int16_t> output(17000);
    spx_uint32_t inLength = static_cast<spx_uint32_t>(input.size());
    spx_uint32_t outLength = static_cast<spx_uint32_t>(output.size());
    quillo_speex_resampler_process_int(state, 0, input.data(), &inLength, output.data(), &outLength);
    quillo_speex_resampler_destroy(state);
    EXPECT_EQ(inLength, input.size());
    EXPECT_NEAR(outLength, 16000, 2);
    output.resize(outLength);
    EXPECT_NEAR(testsupport::dominantFrequency(output, 16000), 440, 440 * 0.02);
}
