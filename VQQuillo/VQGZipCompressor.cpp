/*
 * Compresses bytes into one gzip member or inflates one, with the direction fixed at construction,
 * and hands the output to a callback in pieces. Compression takes the whole input in one call;
 * decompression may be fed over several calls until the member ends. Both directions share
 * outputComplete_ and error_, and once error_ is set, later calls return it without touching the
 * stream.
 */
#include "VQQuillo/VQGZipCompressor.h"

#include "library/StreamWire/ContentDecoder.h"

#include <zlib.h>

#include <algorithm>

VQGZipCompressor::VQGZipCompressor(bool compression) : compression_(compression) {
    if (compression_) {
        // Value-initialised to zeros, which zlib reads as a request for its default allocators.
        deflater_ = std::make_unique<z_stream>();
        // 31 is the largest window, 15, plus 16 to ask for a gzip header and trailer.
        initComplete_ = deflateInit2(deflater_.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    } else {
        inflater_ = std::make_unique<streamwire::ContentDecoder>(streamwire::ContentDecoder::Coding::Gzip, kMaxInflatedBytes);
        initComplete_ = true;
    }
    if (!initComplete_) {
        error_ = platform::Error(kErrorDomain, SetupFailed, "The gzip stream could not be set up");
    }
}

VQGZipCompressor::~VQGZipCompressor() {
    // deflateEnd may only follow a deflateInit2 that succeeded.
    if (compression_ && initComplete_) {
        deflateEnd(deflater_.get());
    }
}

// Keeps the first failure. Calls made in the wrong direction, or after the member is written,
// return an error without coming here, so they do not spoil the stream.
platform::Status VQGZipCompressor::fail(ErrorCode code, std::string description) {
    if (!error_) {
        error_ = platform::Error(kErrorDomain, code, std::move(description));
    }
    return *error_;
}

platform::Status VQGZipCompressor::compressData(const platform::Data& bytes, const DataHandler& handler) {
    if (error_) {
        return *error_;
    }
    if (!compression_) {
        return platform::Error(kErrorDomain, CompressionFailed, "This stream decompresses");
    }
    if (outputComplete_) {
        return platform::Error(kErrorDomain, AlreadyCompressed, "The gzip member was already written");
    }
    if (bytes.empty()) {
        return {}; // nothing at all, not even an empty member
    }
    deflater_->next_in = const_cast<Bytef*>(bytes.data());
    deflater_->avail_in = static_cast<uInt>(bytes.size());
    std::uint8_t buffer[kPieceSize];
    while (!outputComplete_) {
        deflater_->next_out = buffer;
        deflater_->avail_out = sizeof buffer;
        // Z_FINISH fits because all the input is already present. Z_OK means the buffer filled up
        // and another round is needed; Z_STREAM_END means the trailer is out.
        int result = deflate(deflater_.get(), Z_FINISH);
        if (result != Z_OK && result != Z_STREAM_END) {
            return fail(CompressionFailed, "deflate failed (" + std::to_string(result) + ")");
        }
        const std::size_t produced = sizeof buffer - deflater_->avail_out;
        if (handler && produced > 0) {
            handler(platform::Data(buffer, buffer + produced));
        }
        outputComplete_ = result == Z_STREAM_END;
    }
    return {};
}

platform::Status VQGZipCompressor::decompressData(const platform::Data& bytes, const DataHandler& handler) {
    if (error_) {
        return *error_;
    }
    if (compression_) {
        return platform::Error(kErrorDomain, DecompressionFailed, "This stream compresses");
    }
    if (bytes.empty() || outputComplete_) {
        return {}; // bytes after the member's end are ignored
    }
    platform::Data out;
    auto status = inflater_->decode(bytes, out);
    // What was inflated before an error still goes to the caller.
    for (std::size_t at = 0; handler && at < out.size(); at += kPieceSize) {
        const std::size_t n = std::min(kPieceSize, out.size() - at);
        handler(platform::Data(out.begin() + at, out.begin() + at + n));
    }
    if (!status) {
        return fail(DecompressionFailed, status.error().description);
    }
    inflatedTotal_ += out.size();
    // The total runs over all calls, and exactly the limit still passes. Pieces already handed
    // over are not withdrawn by this failure.
    if (inflatedTotal_ > kMaxInflatedBytes) {
        return fail(DecompressionFailed, "The inflated data is larger than allowed");
    }
    outputComplete_ = inflater_->streamEnded();
    return {};
}

// Empty input gives an empty string, not nullopt, since compressData succeeds without output.
std::optional<std::string> VQGZipCompressor::gzip(std::string_view bytes) {
    VQGZipCompressor compressor(true);
    std::string out;
    const auto status = compressor.compressData(platform::Data(bytes.begin(), bytes.end()),
                                                [&](const platform::Data& piece) { out.append(piece.begin(), piece.end()); });
    if (!status) return std::nullopt;
    return out;
}

std::optional<std::string> VQGZipCompressor::gunzip(std::string_view bytes) {
    VQGZipCompressor decompressor(false);
    std::string out;
    const auto status = decompressor.decompressData(platform::Data(bytes.begin(), bytes.end()),
                                                    [&](const platform::Data& piece) { out.append(piece.begin(), piece.end()); });
    // A member cut short can decode without an error, so its end must have been reached too; empty
    // input therefore gives nullopt.
    if (!status || !decompressor.outputComplete()) return std::nullopt;
    return out;
}
