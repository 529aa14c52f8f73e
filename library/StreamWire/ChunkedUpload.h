#pragma once

#include "library/StreamWire/BodySource.h"
#include "platform/foundation/Value.h"

#include <atomic>
#include <mutex>
#include <span>

namespace streamwire {

// A request body sent with chunked transfer coding while it is still being produced. Keeps
// the whole framed body, so a new connection can send it again from its first byte.
// Any thread may append; the exchange reads.
class ChunkedUpload : public BodySource {
public:
    // Appends "%x\r\n", the bytes, "\r\n" to out; nothing for an empty block.
    static void frameChunk(platform::Data& out, std::span<const std::uint8_t> block);
    static constexpr const char* kLastChunk = "0\r\n\r\n";

    // False (and nothing stored) once the upload is closed: no block may follow the last chunk.
    bool append(std::span<const std::uint8_t> block);
    // Writes the last chunk; true only for the call that wrote it.
    bool close();
    bool isClosed() const { return closed_.load(); }
    // Replaces the first `length` unframed bytes with `data` and frames the whole upload anew
    // in chunks of at most kRebuiltChunkSize bytes (then the last chunk again when closed), so
    // a new connection sends a query with new leading bytes. A length of 0 changes nothing.
    void replaceByteLength(std::uint64_t length, std::span<const std::uint8_t> data);
    static constexpr std::size_t kRebuiltChunkSize = 128;

    platform::Data framedData() const;   // the body as it goes on the wire
    platform::Data streamedData() const; // the blocks without framing
    std::uint64_t framedSize() const;

    std::size_t copyBody(std::uint64_t offset, std::uint8_t* destination, std::size_t max) override;
    bool isBodyComplete() override { return isClosed(); }

private:
    mutable std::mutex mutex_;
    platform::Data streamed_;
    platform::Data framed_;
    std::atomic<bool> closed_{false};
};

} // namespace streamwire
