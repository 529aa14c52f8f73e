/*
 * Writes the 44-byte header that opens a WAV stream, with the numbers in little-endian order
 * whatever the host.
 */
#include "Classes/recognition/VQDAudioEncoderWAV.h"

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

std::vector<std::uint8_t> VQDAudioEncoderWAV::headerForSampleRate(unsigned sampleRate, std::uint32_t dataSize) {
    std::vector<std::uint8_t> header;
    header.reserve(44);
    putTag(header, "RIFF");
    // The RIFF size counts what follows it, so 32000 data bytes give 32036. The streaming marker
    // is kept as it is, because adding 36 would wrap it.
    put32(header, dataSize == kStreamingSize ? kStreamingSize : dataSize + 36);
    putTag(header, "WAVE");
    putTag(header, "fmt ");
    put32(header, 16);
    put16(header, 1); // PCM
    put16(header, 1); // mono
    put32(header, sampleRate);
    // Bytes per second: 16000 Hz gives 32000.
    put32(header, sampleRate * 2);
    put16(header, 2);
    put16(header, 16);
    putTag(header, "data");
    put32(header, dataSize);
    return header;
}

void VQDAudioEncoderWAV::writeHeaderData() {
    // The header leaves before the audio's length is known, so it carries the marker that makes
    // the WAV decoder read to the stream's end.
    auto header = headerForSampleRate(sampleRate(), kStreamingSize);
    sendBytes(header.data(), header.size());
}
