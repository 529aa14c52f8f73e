#pragma once

#include "platform/foundation/Result.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace service {

// Reads a recognition upload as it arrives: the 80-byte Speex header packet, then frames each
// behind a 2-byte big-endian length, decoded with libspeex. Any fault is final.
class SpeexUploadParser {
public:
    static constexpr std::size_t kHeaderSize = 80;

    SpeexUploadParser();
    ~SpeexUploadParser();
    SpeexUploadParser(const SpeexUploadParser&) = delete;
    SpeexUploadParser& operator=(const SpeexUploadParser&) = delete;

    platform::Status push(std::span<const std::uint8_t> bytes);
    // The upload ended: it must hold the header and at least one frame, and end between frames.
    platform::Status finish();

    bool hasHeader() const { return decoder_ != nullptr; }
    int sampleRate() const { return sampleRate_; }
    int mode() const { return mode_; }
    std::uint64_t packets() const { return packets_; }
    std::uint64_t samples() const { return samples_; }
    double seconds() const { return sampleRate_ ? static_cast<double>(samples_) / sampleRate_ : 0; }
    std::uint64_t bytesReceived() const { return received_; }
    // Seconds of quiet decoded since the last frame loud enough to be speech (0 before any).
    double silenceAfterSpeechSeconds() const {
        return sampleRate_ && speechHeard_ ? static_cast<double>(silenceSamples_) / sampleRate_ : 0;
    }
    bool speechHeard() const { return speechHeard_; }
    // The SHA-1 of the decoded PCM so far (16-bit native order), in hexadecimal.
    std::string pcmSha1() const;

private:
    platform::Status fail(std::string why);
    platform::Status readHeader();
    platform::Status decodePacket();
    void noteLevel();

    // A frame's RMS level from which it counts as speech (about -36 dBFS).
    static constexpr double kSpeechLevel = 500.0;

    std::vector<std::uint8_t> pending_; // the header or the current frame, as far as received
    std::size_t want_ = kHeaderSize;
    bool readingLength_ = false;
    void* decoder_ = nullptr;
    void* bits_ = nullptr;
    std::vector<std::int16_t> pcm_;
    int sampleRate_ = 0;
    int mode_ = -1;
    int framesPerPacket_ = 1;
    int maxPacket_ = 0;
    std::uint64_t packets_ = 0;
    std::uint64_t samples_ = 0;
    std::uint64_t received_ = 0;
    bool speechHeard_ = false;
    std::uint64_t silenceSamples_ = 0;
    std::optional<platform::Error> failure_;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> pcmDigest_;
};

} // namespace service
