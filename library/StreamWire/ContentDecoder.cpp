/*
 * Runs a body through zlib piece by piece, keeping the inflate state between calls. decode()
 * either copies its input or inflates it in steps of up to 16 KiB until the input is used up, and
 * finish() afterwards judges whether the compressed stream reached its end. A failure in the
 * constructor or in decode() is stored in failure_ and reported by the calls that follow.
 */
#include "library/StreamWire/ContentDecoder.h"

#include "library/StreamWire/StreamWireError.h"

#include <zlib.h>

namespace streamwire {

struct ContentDecoder::Stream {
    // inflateInit2 reads the allocator and input fields, so they start zeroed; ready keeps
    // inflateEnd away from a state that was never set up.
    z_stream z{};
    bool ready = false;
    ~Stream() {
        if (ready) inflateEnd(&z);
    }
};

ContentDecoder::ContentDecoder(Coding coding, std::uint64_t maxOutput) : coding_(coding), maxOutput_(maxOutput) {
    if (coding_ == Coding::Identity) return;
    stream_ = std::make_unique<Stream>();
    // gzip: gzip wrapper only; deflate: zlib wrapper, or gzip from servers that mislabel it.
    const int windowBits = coding_ == Coding::Gzip ? 15 + 16 : 15 + 32;
    if (inflateInit2(&stream_->z, windowBits) == Z_OK)
        stream_->ready = true;
    else
        failure_ = wireError(WireErrorCode::DecodeFailed, "inflate set-up failed");
}

ContentDecoder::~ContentDecoder() = default;

platform::Status ContentDecoder::decode(std::span<const std::uint8_t> input, platform::Data& out) {
    if (failure_) return *failure_;
    if (coding_ == Coding::Identity) {
        // The cap counts what out already holds. The min() keeps the subtraction from wrapping:
        // with a cap of 10, 7 bytes in out leave room for 3, and 12 leave 0.
        if (input.size() > maxOutput_ - std::min<std::uint64_t>(maxOutput_, out.size()))
            return *(failure_ = wireError(WireErrorCode::BodyTooLarge));
        out.insert(out.end(), input.begin(), input.end());
        return {};
    }
    if (ended_ || input.empty()) return {};

    z_stream& z = stream_->z;
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    constexpr std::size_t kStep = 16 * 1024;
    std::uint8_t step[kStep];
    while (true) {
        const std::size_t before = out.size();
        // A body of exactly the cap may still have its trailer to read, so inflate runs once more
        // with one spare byte; if it fills that byte, the body is too large.
        if (before >= maxOutput_) {
            // At the cap: only the end of the stream may follow, never another byte.
            std::uint8_t probe = 0;
            z.next_out = &probe;
            z.avail_out = 1;
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (z.avail_out == 0) return *(failure_ = wireError(WireErrorCode::BodyTooLarge));
            if (rc == Z_STREAM_END)
                ended_ = true;
            else if (rc != Z_OK && rc != Z_BUF_ERROR)
                return *(failure_ = wireError(WireErrorCode::DecodeFailed, z.msg ? z.msg : "inflate failed"));
            return {};
        }
        const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(kStep, maxOutput_ - before));
        z.next_out = step;
        z.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&z, Z_NO_FLUSH);
        // Appended before rc is judged, so bytes decoded ahead of a corrupt spot stay in out.
        out.insert(out.end(), step, step + (room - z.avail_out));
        if (rc == Z_STREAM_END) {
            ended_ = true;
            return {};
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            return *(failure_ = wireError(WireErrorCode::DecodeFailed, z.msg ? z.msg : "inflate failed"));
        if (z.avail_out != 0) return {}; // all input taken and no output pending
        // Output filled: either more output is pending or the cap was hit; loop decides.
        if (z.avail_in == 0 && rc == Z_BUF_ERROR) return {};
    }
}

// A compressed body that never got a byte counts as ended early too.
platform::Status ContentDecoder::finish() const {
    if (failure_) return *failure_;
    if (coding_ != Coding::Identity && !ended_) return wireError(WireErrorCode::Truncated, "compressed body ended early");
    return {};
}

} // namespace streamwire
