/*
 * Turns an upload that arrives in arbitrary pieces into decoded speech, a PCM digest and level
 * figures, without keeping the audio. push() fills pending_ up to want_ bytes, then moves between
 * three states: header, 2-byte length, packet body. readHeader() must succeed before a length is
 * read, because it creates the decoder and sets the packet limit. fail() latches the first error,
 * which later push() and finish() calls return again. finish() is to be called once the input has
 * ended.
 */
#include "tools/service/SpeexUploadParser.h"

#include "tools/service/ServiceError.h"

#include "platform/foundation/Hashing.h"

#include <speex/speex.h>
#include <speex/speex_header.h>

#include <cmath>
#include <cstring>

namespace service {

namespace {
// The bytes are widened to unsigned before shifting, so a high byte of 0x80 or more gives a
// negative result, which the range checks in readHeader() then refuse.
std::int32_t readLittle32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
} // namespace

SpeexUploadParser::SpeexUploadParser() : pcmDigest_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    pending_.reserve(kHeaderSize);
    EVP_DigestInit_ex(pcmDigest_.get(), EVP_sha1(), nullptr);
}

// Finalising ends a digest context, so the sum is taken from a copy and pcmDigest_ can go on
// taking frames. This allows a call in the middle of an upload.
std::string SpeexUploadParser::pcmSha1() const {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> copy(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_MD_CTX_copy_ex(copy.get(), pcmDigest_.get());
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_DigestFinal_ex(copy.get(), sum, &length);
    return platform::Hashing::hexString(platform::Data(sum, sum + length));
}

// Both pointers are still null when no valid header came. SpeexBits needs two steps: the library
// frees its buffer, then delete frees the struct allocated in readHeader().
SpeexUploadParser::~SpeexUploadParser() {
    if (bits_) {
        speex_bits_destroy(static_cast<SpeexBits*>(bits_));
        delete static_cast<SpeexBits*>(bits_);
    }
    if (decoder_) speex_decoder_destroy(decoder_);
}

platform::Status SpeexUploadParser::fail(std::string why) {
    failure_ = serviceError(ServiceErrorCode::MalformedAudio, std::move(why));
    return *failure_;
}

platform::Status SpeexUploadParser::push(std::span<const std::uint8_t> bytes) {
    if (failure_) return *failure_;
    received_ += bytes.size();
    while (!bytes.empty()) {
        // Never takes more than the current unit lacks, so one call may finish several units or
        // just part of one. The rest stays in pending_ for the next call.
        const std::size_t take = std::min(bytes.size(), want_ - pending_.size());
        pending_.insert(pending_.end(), bytes.begin(), bytes.begin() + take);
        bytes = bytes.subspan(take);
        if (pending_.size() < want_) break;
        platform::Status step;
        if (!hasHeader()) {
            step = readHeader();
            readingLength_ = true;
            want_ = 2;
        } else if (readingLength_) {
            // The bytes 0x01 0x02 give 1 * 256 + 2 = 258. Zero is refused, since want_ = 0 would
            // mean a packet without data.
            const std::size_t length = static_cast<std::size_t>(pending_[0]) << 8 | pending_[1];
            if (length == 0 || length > static_cast<std::size_t>(maxPacket_))
                return fail("frame length " + std::to_string(length) + " out of range");
            readingLength_ = false;
            want_ = length;
        } else {
            step = decodePacket();
            readingLength_ = true;
            want_ = 2;
        }
        if (!step) return step;
        pending_.clear();
    }
    return {};
}

platform::Status SpeexUploadParser::readHeader() {
    const std::uint8_t* h = pending_.data();
    if (std::memcmp(h, "Speex   ", 8) != 0) return fail("no Speex header");
    // Fields are checked from the bytes themselves: the library clamps some of them.
    const std::int32_t headerSize = readLittle32(h + 32);
    const std::int32_t rate = readLittle32(h + 36);
    const std::int32_t mode = readLittle32(h + 40);
    const std::int32_t channels = readLittle32(h + 48);
    const std::int32_t framesPerPacket = readLittle32(h + 64);
    static constexpr int kRates[] = {8000, 16000, 32000};
    // The mode range is tested before kRates[mode] is read; the order keeps the index inside the
    // table. Mode 1 thus demands a rate of 16000.
    if (headerSize != static_cast<std::int32_t>(kHeaderSize) || mode < 0 || mode >= SPEEX_NB_MODES || rate != kRates[mode] ||
        channels != 1 || framesPerPacket < 0 || framesPerPacket > 10)
        return fail("Speex header values not valid");
    // The parsed copy serves just as a second check by the library and is freed at once.
    SpeexHeader* parsed = speex_packet_to_header(reinterpret_cast<char*>(pending_.data()), static_cast<int>(pending_.size()));
    if (!parsed) return fail("Speex header refused by the library");
    speex_header_free(parsed);

    decoder_ = speex_decoder_init(speex_lib_get_mode(mode));
    if (!decoder_) return fail("no Speex decoder");
    int frameSize = 0;
    speex_decoder_ctl(decoder_, SPEEX_GET_FRAME_SIZE, &frameSize);
    auto* bits = new SpeexBits;
    speex_bits_init(bits);
    bits_ = bits;
    pcm_.assign(static_cast<std::size_t>(frameSize), 0);
    sampleRate_ = rate;
    mode_ = mode;
    framesPerPacket_ = framesPerPacket == 0 ? 1 : framesPerPacket;
    // At 16000 Hz with 2 frames per packet this allows 16000 / 40 * 2 = 800 bytes.
    maxPacket_ = rate / 40 * framesPerPacket_; // a 20 ms frame never needs more
    return {};
}

// Quiet before the first loud frame is not counted, and a loud frame resets the count. At 8000 Hz,
// 50 quiet frames of 160 samples after speech make 8000 samples, or one second.
void SpeexUploadParser::noteLevel() {
    double sum = 0;
    for (std::int16_t sample : pcm_) sum += static_cast<double>(sample) * sample;
    const double rms = pcm_.empty() ? 0 : std::sqrt(sum / static_cast<double>(pcm_.size()));
    if (rms >= kSpeechLevel) {
        speechHeard_ = true;
        silenceSamples_ = 0;
    } else if (speechHeard_) {
        silenceSamples_ += pcm_.size();
    }
}

platform::Status SpeexUploadParser::decodePacket() {
    auto* bits = static_cast<SpeexBits*>(bits_);
    speex_bits_read_from(bits, reinterpret_cast<const char*>(pending_.data()), static_cast<int>(pending_.size()));
    for (int i = 0; i < framesPerPacket_; ++i) {
        // A negative remainder means the decoder read past the packet's end, so a truncated packet
        // fails even when the decode call itself reports success.
        if (speex_decode_int(decoder_, bits, pcm_.data()) != 0 || speex_bits_remaining(bits) < 0)
            return fail("Speex frame " + std::to_string(packets_) + " does not decode");
        samples_ += pcm_.size();
        noteLevel();
        EVP_DigestUpdate(pcmDigest_.get(), pcm_.data(), pcm_.size() * sizeof(std::int16_t));
    }
    ++packets_;
    return {};
}

platform::Status SpeexUploadParser::finish() {
    if (failure_) return *failure_;
    if (!hasHeader()) return fail("upload ended inside the Speex header");
    // Between frames pending_ is empty and a length is due. After a length with no body yet,
    // pending_ is empty too, so readingLength_ has to be tested as well.
    if (!pending_.empty() || !readingLength_) return fail("upload ended inside a frame");
    if (packets_ == 0) return fail("upload holds no audio frames");
    return {};
}

} // namespace service
