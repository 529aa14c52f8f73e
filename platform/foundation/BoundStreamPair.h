#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Two ends of one bounded byte pipe: what is written to the output end is read from the input
// end, with at most bufferSize bytes in between. Neither end blocks: a full pipe accepts no
// bytes and an empty one answers WouldBlock; each end's handler says when to try again. Safe to
// use from two threads, one per end.
class BoundStreamPair {
public:
    enum class ReadStatus { Bytes, End, WouldBlock };
    struct ReadResult {
        ReadStatus status = ReadStatus::End;
        std::size_t count = 0;
    };

    class InputStream {
    public:
        explicit InputStream(std::shared_ptr<BoundStreamPair> pipe) : pipe_(std::move(pipe)) {}
        ReadResult read(std::uint8_t* buffer, std::size_t capacity) { return pipe_->read(buffer, capacity); }
        bool hasBytesAvailable() const;
        void setBytesAvailableHandler(std::function<void()> handler);
        void close(); // the writer then sees no more space

    private:
        std::shared_ptr<BoundStreamPair> pipe_;
    };

    class OutputStream {
    public:
        explicit OutputStream(std::shared_ptr<BoundStreamPair> pipe) : pipe_(std::move(pipe)) {}
        ~OutputStream() { close(); }
        // Bytes taken, up to the free space; 0 when full or when the reader has gone.
        std::size_t write(const std::uint8_t* bytes, std::size_t count) { return pipe_->write(bytes, count); }
        bool hasSpaceAvailable() const;
        void setSpaceAvailableHandler(std::function<void()> handler);
        void close(); // the reader sees End once the buffered bytes are read

    private:
        std::shared_ptr<BoundStreamPair> pipe_;
    };

    // The platform's bound-pair call. bufferSize must not be 0.
    static void getBoundStreams(std::size_t bufferSize, std::shared_ptr<InputStream>* input,
                                std::shared_ptr<OutputStream>* output);

    explicit BoundStreamPair(std::size_t bufferSize) : capacity_(bufferSize) {}

private:
    ReadResult read(std::uint8_t* buffer, std::size_t capacity);
    std::size_t write(const std::uint8_t* bytes, std::size_t count);
    void notify(const std::function<void()>& handler);

    mutable std::mutex mutex_;
    std::deque<std::uint8_t> bytes_;
    std::size_t capacity_;
    bool writerClosed_ = false;
    bool readerClosed_ = false;
    std::function<void()> bytesAvailable_;
    std::function<void()> spaceAvailable_;
};

} // namespace platform
