#include "VQQuillo/VQAAudioDecoderSpeex.h"

#include "VQQuillo/SpeexStreamReader.h"

#include <cstring>

bool VQAAudioDecoderSpeex::canDecodeAudioBytes(const std::uint8_t* bytes, std::uint64_t length) {
    return quillo::SpeexStreamReader::canDecode(bytes, length);
}

bool VQAAudioDecoderSpeex::canDecodeAudioData(const platform::Data& data) {
    return data.size() >= headerLength() && canDecodeAudioBytes(data.data(), headerLength());
}

std::uint64_t VQAAudioDecoderSpeex::decodeAllBytes(const std::uint8_t* bytes, std::uint64_t length) {
    if (!canDecodeAudioBytes(bytes, length)) {
        return 0; // not Speex: nothing decoded; the finish fails unless the source gave a rate
    }
    quillo::SpeexStreamReader reader(skipSeconds());
    auto consumed = reader.read(bytes, length, true, [&](const std::uint8_t* pcm, std::size_t size) {
        setSampleRate(reader.sampleRate());
        decodedBytesReadyToSend(pcm, static_cast<std::uint32_t>(size));
    });
    if (reader.didReadHeader()) {
        setSampleRate(reader.sampleRate());
    }
    if (reader.failed()) {
        markFailed();
    }
    return consumed;
}

std::uint64_t VQAAudioDecoderSpeex::discardFirstFrameFromBlockList(VQLocklessBlockList& list) {
    if (list.length() < 2 * list.blockSize()) {
        return 0;
    }
    std::uint8_t prefix[2];
    list.getAndRemoveHeadBytes(prefix, 2);
    const std::uint32_t frameLength = (static_cast<std::uint32_t>(prefix[0]) << 8) | prefix[1];
    if (frameLength < list.length()) {
        list.getAndRemoveHeadBytes(nullptr, frameLength);
        return frameLength + 2;
    }
    return 2;
}
