/*
 * Holds a growing upload twice, as plain bytes and as the chunk-framed body, both changed under
 * one mutex so that they describe the same content. Appending extends both, closing adds the last
 * chunk to the framed copy, and replacing leading bytes rebuilds the framed copy from the plain
 * one. Readers copy framed bytes by offset and consume nothing, so a resend can start at 0.
 */
#include "library/StreamWire/ChunkedUpload.h"

#include <algorithm>
#include <cstring>

namespace streamwire {

void ChunkedUpload::frameChunk(platform::Data& out, std::span<const std::uint8_t> block) {
    // Size 0 marks the end of a chunked body, and the digit loop below would write no digit for
    // it.
    if (block.empty()) return;
    // The size in hex, written backwards: this runs for every block of a live upload.
    char size[2 * sizeof(std::size_t) + 2];
    char* at = size + sizeof size;
    *--at = '\n';
    *--at = '\r';
    // The lowest digit is written first: 26 stores 'a', then '1' before it, which gives "1a\r\n".
    for (std::size_t n = block.size(); n != 0; n >>= 4) *--at = "0123456789abcdef"[n & 0xf];
    out.insert(out.end(), at, size + sizeof size);
    out.insert(out.end(), block.begin(), block.end());
    out.push_back('\r');
    out.push_back('\n');
}

bool ChunkedUpload::append(std::span<const std::uint8_t> block) {
    std::lock_guard lock(mutex_);
    // Checked under the lock, so no block can slip in behind the last chunk while close() runs.
    if (closed_.load()) return false;
    if (block.empty()) return true;
    streamed_.insert(streamed_.end(), block.begin(), block.end());
    frameChunk(framed_, block);
    return true;
}

bool ChunkedUpload::close() {
    std::lock_guard lock(mutex_);
    if (closed_.load()) return false;
    const char* last = kLastChunk;
    framed_.insert(framed_.end(), last, last + std::strlen(last));
    // Set after the last chunk is stored, because isClosed() reads the flag without the lock:
    // whoever sees true can then copy the complete body.
    closed_.store(true);
    return true;
}

// Framed offsets from before this call no longer fit the new body, so sending has to begin again
// at 0.
void ChunkedUpload::replaceByteLength(std::uint64_t length, std::span<const std::uint8_t> data) {
    if (length == 0) return;
    std::lock_guard lock(mutex_);
    platform::Data upload(data.begin(), data.end());
    // A length beyond the stored bytes replaces them entirely. With 300 bytes stored, a length of
    // 100 and 40 new bytes, 240 remain, framed as chunks of 128 and 112.
    if (streamed_.size() > length)
        upload.insert(upload.end(), streamed_.begin() + static_cast<std::ptrdiff_t>(length), streamed_.end());
    streamed_ = std::move(upload);
    framed_.clear();
    for (std::size_t at = 0; at < streamed_.size(); at += kRebuiltChunkSize) {
        const std::size_t n = std::min(kRebuiltChunkSize, streamed_.size() - at);
        frameChunk(framed_, std::span(streamed_.data() + at, n));
    }
    if (closed_.load()) framed_.insert(framed_.end(), kLastChunk, kLastChunk + std::strlen(kLastChunk));
}

platform::Data ChunkedUpload::framedData() const {
    std::lock_guard lock(mutex_);
    return framed_;
}

platform::Data ChunkedUpload::streamedData() const {
    std::lock_guard lock(mutex_);
    return streamed_;
}

std::uint64_t ChunkedUpload::framedSize() const {
    std::lock_guard lock(mutex_);
    return framed_.size();
}

std::size_t ChunkedUpload::copyBody(std::uint64_t offset, std::uint8_t* destination, std::size_t max) {
    std::lock_guard lock(mutex_);
    // 0 also comes back while the upload is still open and the reader has caught up, so
    // isBodyComplete() has to tell the two cases apart.
    if (offset >= framed_.size()) return 0;
    const std::size_t count = std::min<std::uint64_t>(max, framed_.size() - offset);
    std::memcpy(destination, framed_.data() + offset, count);
    return count;
}

} // namespace streamwire
