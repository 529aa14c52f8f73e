#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// A request body produced while the request is sent. read() runs on the network thread; a
// stream with nothing ready answers WouldBlock and later calls the ready handler (from any
// thread) to have the transfer resume. Without a length the body goes out chunked.
class URLBodyStream {
public:
    enum class Status { Bytes, End, WouldBlock, Failed };
    struct ReadResult {
        Status status = Status::End;
        std::size_t count = 0; // bytes written into the buffer when status is Bytes
    };

    virtual ~URLBodyStream() = default;

    virtual std::optional<std::uint64_t> length() const { return std::nullopt; }
    virtual ReadResult read(std::uint8_t* buffer, std::size_t capacity) = 0;

    // Installed by the transfer that reads the stream.
    void setReadyHandler(std::function<void()> handler) { ready_ = std::move(handler); }

protected:
    // Streams call this after answering WouldBlock, once bytes or the end are available.
    void signalReady() {
        if (ready_) ready_();
    }

private:
    std::function<void()> ready_;
};

} // namespace platform
