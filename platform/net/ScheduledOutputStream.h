#pragma once

#include "platform/foundation/BoundStreamPair.h"
#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// The write end of a bound stream pair, scheduled on a run loop as the platform's output
// streams are: while open it tells its delegate on that loop when it can take bytes again
// (once opened, after a write that left room, and when the reader frees a full buffer).
// One has-space event is pending at a time. Use it on the loop's thread.
class ScheduledOutputStream : public std::enable_shared_from_this<ScheduledOutputStream> {
public:
    enum Event : int {
        OpenCompleted = 1,
        HasBytesAvailable = 2,
        HasSpaceAvailable = 4,
        ErrorOccurred = 8,
        EndEncountered = 16,
    };
    using Delegate = std::function<void(ScheduledOutputStream&, Event)>;

    static std::shared_ptr<ScheduledOutputStream> make(std::shared_ptr<BoundStreamPair::OutputStream> output);
    ~ScheduledOutputStream();

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    void scheduleInRunLoop(std::shared_ptr<RunLoop> loop);
    void removeFromRunLoop();
    void open();
    void close(); // the reader sees the end once it has read what was written

    // Bytes taken (0 when full), or -1 when the stream is not open.
    long write(const std::uint8_t* bytes, std::size_t count);
    bool hasSpaceAvailable() const;
    bool isOpen() const { return open_; }

    struct Token {};
    ScheduledOutputStream(Token, std::shared_ptr<BoundStreamPair::OutputStream> output) : output_(std::move(output)) {}

private:
    void signalSpace();
    void deliverSpace();

    std::shared_ptr<BoundStreamPair::OutputStream> output_;
    std::shared_ptr<RunLoop> loop_;
    Delegate delegate_;
    bool open_ = false;
    bool closed_ = false;
    std::atomic<bool> spacePending_{false};
};

} // namespace platform
