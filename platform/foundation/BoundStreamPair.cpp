/*
 * Passes bytes from a writer to a reader through one bounded queue that both stream ends share and
 * keep alive. A mutex guards the queue, the closed flags and the handlers. Each handler is copied
 * under the lock and called after it is released, when the pipe stops being empty or full, or when
 * the writer closes.
 */
#include "platform/foundation/BoundStreamPair.h"

#include <algorithm>
#include <cassert>

namespace platform {

void BoundStreamPair::getBoundStreams(std::size_t bufferSize, std::shared_ptr<InputStream>* input,
                                      std::shared_ptr<OutputStream>* output) {
    assert(bufferSize > 0 && (input || output));
    auto pipe = std::make_shared<BoundStreamPair>(bufferSize);
    if (input) *input = std::make_shared<InputStream>(pipe);
    if (output) *output = std::make_shared<OutputStream>(pipe);
}

void BoundStreamPair::notify(const std::function<void()>& handler) {
    if (handler) handler(); // called without the lock, so it may read or write at once
}

BoundStreamPair::ReadResult BoundStreamPair::read(std::uint8_t* buffer, std::size_t capacity) {
    std::function<void()> space;
    ReadResult result;
    {
        std::lock_guard lock(mutex_);
        // Buffered bytes are handed out before the end is reported, so closing the writer loses
        // nothing.
        if (bytes_.empty()) return {writerClosed_ || readerClosed_ ? ReadStatus::End : ReadStatus::WouldBlock, 0};
        bool wasFull = bytes_.size() >= capacity_;
        result.count = std::min(capacity, bytes_.size());
        std::copy_n(bytes_.begin(), result.count, buffer);
        bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(result.count));
        result.status = ReadStatus::Bytes;
        // Only a read that leaves the full state calls the handler, so a writer should write until
        // less is taken than it offered before waiting for it.
        if (wasFull && result.count > 0) space = spaceAvailable_;
    }
    notify(space);
    return result;
}

std::size_t BoundStreamPair::write(const std::uint8_t* bytes, std::size_t count) {
    std::function<void()> available;
    std::size_t taken = 0;
    {
        std::lock_guard lock(mutex_);
        if (writerClosed_ || readerClosed_) return 0;
        // With a capacity of 10 and 7 bytes buffered, a write of 5 takes 3; the caller must offer
        // the rest again.
        taken = std::min(count, capacity_ - bytes_.size());
        bool wasEmpty = bytes_.empty();
        bytes_.insert(bytes_.end(), bytes, bytes + taken);
        if (wasEmpty && taken > 0) available = bytesAvailable_;
    }
    notify(available);
    return taken;
}

bool BoundStreamPair::InputStream::hasBytesAvailable() const {
    std::lock_guard lock(pipe_->mutex_);
    return !pipe_->bytes_.empty();
}

void BoundStreamPair::InputStream::setBytesAvailableHandler(std::function<void()> handler) {
    // Setting a handler doesn't call it, even if bytes are already waiting.
    std::lock_guard lock(pipe_->mutex_);
    pipe_->bytesAvailable_ = std::move(handler);
}

void BoundStreamPair::InputStream::close() {
    std::lock_guard lock(pipe_->mutex_);
    pipe_->readerClosed_ = true;
    pipe_->bytes_.clear();
}

bool BoundStreamPair::OutputStream::hasSpaceAvailable() const {
    std::lock_guard lock(pipe_->mutex_);
    return !pipe_->writerClosed_ && !pipe_->readerClosed_ && pipe_->bytes_.size() < pipe_->capacity_;
}

void BoundStreamPair::OutputStream::setSpaceAvailableHandler(std::function<void()> handler) {
    std::lock_guard lock(pipe_->mutex_);
    pipe_->spaceAvailable_ = std::move(handler);
}

void BoundStreamPair::OutputStream::close() {
    std::function<void()> available;
    {
        std::lock_guard lock(pipe_->mutex_);
        // A repeated close, such as the destructor's after an explicit one, doesn't notify the
        // reader again.
        if (pipe_->writerClosed_) return;
        pipe_->writerClosed_ = true;
        available = pipe_->bytesAvailable_; // the reader learns of the end
    }
    pipe_->notify(available);
}

} // namespace platform
