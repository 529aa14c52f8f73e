#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <span>

namespace streamwire {

// Undoes a response's content coding (identity, gzip or deflate) with zlib, appending the
// result to a body that may not grow beyond a cap.
class ContentDecoder {
public:
    enum class Coding { Identity, Gzip, Deflate };

    ContentDecoder(Coding coding, std::uint64_t maxOutput);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // Decodes the bytes onto the end of out. A corrupt stream or a body beyond the cap fails,
    // and every later call fails the same way. Bytes after the end of a compressed stream
    // are ignored.
    platform::Status decode(std::span<const std::uint8_t> input, platform::Data& out);
    // At the end of the body: a compressed stream that did not reach its end fails.
    platform::Status finish() const;

    Coding coding() const { return coding_; }
    bool streamEnded() const { return ended_; }

private:
    struct Stream;

    Coding coding_;
    std::uint64_t maxOutput_;
    std::unique_ptr<Stream> stream_;
    bool ended_ = false;
    std::optional<platform::Error> failure_;
};

} // namespace streamwire
