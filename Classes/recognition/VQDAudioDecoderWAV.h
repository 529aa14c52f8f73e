#pragma once

#include "Classes/recognition/VQDAudioDecoderBase.h"

#include <cstdint>
#include <optional>

// Reads a RIFF/WAVE stream of 16-bit PCM mono, chunk by chunk as it arrives; a data size of
// 0xFFFFFFFF (or one past the end) runs to the end of the stream. skipSeconds drops samples.
class VQDAudioDecoderWAV : public VQDAudioDecoderBase {
public:
    static bool canDecodeAudioBytes(const std::uint8_t* bytes, std::size_t length);
    // The rate of a "fmt " chunk body that describes 16-bit PCM mono, else nothing.
    static std::optional<unsigned> sampleRateOfFormat(const std::uint8_t* body, std::size_t length);

protected:
    void decodeAvailable(bool final) override;

private:
    enum class State { RiffHeader, ChunkHeader, Format, SkipChunk, Data };

    State state_ = State::RiffHeader;
    std::uint32_t chunkLeft_ = 0;
    bool streamingData_ = false;
    std::uint64_t skipBytes_ = 0;
};
