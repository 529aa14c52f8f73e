#pragma once

#include "platform/foundation/Error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace streamwire {

// Undoes chunked transfer coding incrementally. Framing errors are final and reported;
// the last chunk and its trailer section end the body.
class ChunkDecoder {
public:
    enum class State { Size, SizeLF, Extension, Data, DataCR, DataLF, Trailer, TrailerLF, Done, Failed };
    using Sink = std::function<void(std::span<const std::uint8_t>)>;

    // Consumes bytes up to the end of the body, passing chunk data to the sink; returns how
    // many it took (fewer than given only when the body ended or framing failed).
    std::size_t consume(std::span<const std::uint8_t> input, const Sink& sink);

    bool isDone() const { return state_ == State::Done; }
    bool isFailed() const { return state_ == State::Failed; }
    const platform::Error& error() const { return error_; }

private:
    void fail(const char* why);
    void endSizeLine();

    State state_ = State::Size;
    std::uint64_t remaining_ = 0;
    int sizeDigits_ = 0;
    std::size_t lineBytes_ = 0;
    std::size_t trailerBytes_ = 0;
    bool trailerLineEmpty_ = true;
    platform::Error error_;
};

} // namespace streamwire
