#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace streamwire {
class ContentDecoder;
}
struct z_stream_s;

// One gzip stream, compressing or decompressing, handing its output to the handler in pieces of
// at most 512 bytes on the caller's thread. Compression (zlib deflate, default level, window
// bits 31, memory level 8) writes one whole member on the first call; decompression goes
// through the wire core's content decoder and may be fed in any number of calls, with bytes
// after the member's end ignored. Errors are reported, and once one has occurred later calls
// fail the same way; inflated output is capped.
class VQ_EXPORT VQGZipCompressor {
public:
    static constexpr const char* kErrorDomain = "VQGZipCompressorErrorDomain";
    enum ErrorCode { SetupFailed = 1, CompressionFailed = 2, AlreadyCompressed = 3, DecompressionFailed = 4 };
    // Far above any answer object the SDK receives.
    static constexpr std::uint64_t kMaxInflatedBytes = 64 * 1024 * 1024;
    static constexpr std::size_t kPieceSize = 512;

    using DataHandler = std::function<void(const platform::Data& piece)>;

    explicit VQGZipCompressor(bool compression);
    ~VQGZipCompressor();
    VQGZipCompressor(const VQGZipCompressor&) = delete;
    VQGZipCompressor& operator=(const VQGZipCompressor&) = delete;

    bool isCompressing() const { return compression_; }
    bool outputComplete() const { return outputComplete_; }

    // One whole gzip member of the bytes, and one member inflated whole (capped as above); none
    // on any failure, a member cut short included.
    static std::optional<std::string> gzip(std::string_view bytes);
    static std::optional<std::string> gunzip(std::string_view bytes);

    [[nodiscard]] platform::Status compressData(const platform::Data& bytes, const DataHandler& handler);
    [[nodiscard]] platform::Status decompressData(const platform::Data& bytes, const DataHandler& handler);

private:
    platform::Status fail(ErrorCode code, std::string description);

    bool compression_;
    std::unique_ptr<z_stream_s> deflater_;
    std::unique_ptr<streamwire::ContentDecoder> inflater_;
    bool initComplete_ = false;
    bool outputComplete_ = false;
    std::uint64_t inflatedTotal_ = 0;
    std::optional<platform::Error> error_;
};
