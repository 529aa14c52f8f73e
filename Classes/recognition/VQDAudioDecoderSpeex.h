#pragma once

#include "Classes/recognition/VQDAudioDecoderBase.h"

#include <speex/speex_bits.h>

#include <vector>

// Decodes the Speex stream of VQDAudioEncoderSpeex: the 80-byte header packet, then
// length-prefixed frames. skipSeconds drops whole packets until less than half a frame is left.
class VQDAudioDecoderSpeex : public VQDAudioDecoderBase {
public:
    static constexpr std::size_t kHeaderLength = 80;
    static bool canDecodeAudioBytes(const std::uint8_t* bytes, std::size_t length);

    ~VQDAudioDecoderSpeex() override;

protected:
    void decodeAvailable(bool final) override;

private:
    bool readHeader();

    void* state_ = nullptr;
    SpeexBits bits_{};
    int frameSize_ = 0;
    float skipLeft_ = 0;
    std::vector<std::int16_t> frame_;
};
