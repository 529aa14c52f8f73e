#pragma once

#include "Classes/recognition/VQDAudioDecoderBase.h"
#include "VQQuillo/SpeexStreamReader.h"

#include <memory>

// Decodes the Speex stream of VQDAudioEncoderSpeex through the SDK's stream reader: the 80-byte
// header packet, then length-prefixed frames. skipSeconds drops whole packets until less than
// half a frame is left.
class VQDAudioDecoderSpeex : public VQDAudioDecoderBase {
public:
    static constexpr std::size_t kHeaderLength = quillo::SpeexStreamReader::kHeaderLength;
    static bool canDecodeAudioBytes(const std::uint8_t* bytes, std::size_t length) {
        return quillo::SpeexStreamReader::canDecode(bytes, length);
    }

protected:
    void decodeAvailable(bool final) override;

private:
    std::unique_ptr<quillo::SpeexStreamReader> reader_;
};
