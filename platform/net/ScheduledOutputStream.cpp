/*
 * Turns the space signals of a bound stream pair's write end into delegate calls on a run loop.
 * open(), write() and the pair's own handler all go through signalSpace(), which queues one task,
 * and deliverSpace() runs it on the loop. A signal raised while no loop is set is dropped, so
 * schedule the stream before opening it.
 */
#include "platform/net/ScheduledOutputStream.h"

#include <mutex>

namespace platform {

namespace {

// Schedules go through one lock so the reader's thread sees a loop that is set or cleared whole.
std::mutex& loopMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::shared_ptr<ScheduledOutputStream> ScheduledOutputStream::make(std::shared_ptr<BoundStreamPair::OutputStream> output) {
    auto stream = std::make_shared<ScheduledOutputStream>(Token{}, std::move(output));
    std::weak_ptr<ScheduledOutputStream> weak = stream;
    // The handler holds the stream weakly: the stream owns output_, so a strong reference here
    // would keep both alive for good.
    stream->output_->setSpaceAvailableHandler([weak] {
        if (auto self = weak.lock()) self->signalSpace();
    });
    return stream;
}

ScheduledOutputStream::~ScheduledOutputStream() {
    output_->setSpaceAvailableHandler(nullptr);
    if (loop_) loop_->cancelPerforms(this);
}

void ScheduledOutputStream::scheduleInRunLoop(std::shared_ptr<RunLoop> loop) {
    std::lock_guard lock(loopMutex());
    loop_ = std::move(loop);
}

void ScheduledOutputStream::removeFromRunLoop() {
    std::shared_ptr<RunLoop> loop;
    {
        std::lock_guard lock(loopMutex());
        loop = std::move(loop_);
    }
    if (loop) loop->cancelPerforms(this);
    // A cancelled task can no longer clear the flag; left set, it would make signalSpace() return
    // early after the stream is scheduled again.
    spacePending_ = false;
}

void ScheduledOutputStream::open() {
    if (open_ || closed_) return;
    open_ = true;
    if (output_->hasSpaceAvailable()) signalSpace();
}

void ScheduledOutputStream::close() {
    if (closed_) return;
    closed_ = true;
    open_ = false;
    output_->close();
}

long ScheduledOutputStream::write(const std::uint8_t* bytes, std::size_t count) {
    if (!open_) return -1;
    std::size_t taken = output_->write(bytes, count);
    // A write that fills the buffer queues nothing; the next event then comes from the handler.
    if (taken > 0 && output_->hasSpaceAvailable()) signalSpace();
    return static_cast<long>(taken);
}

bool ScheduledOutputStream::hasSpaceAvailable() const { return open_ && output_->hasSpaceAvailable(); }

// Any thread: the reader frees room on the network thread.
void ScheduledOutputStream::signalSpace() {
    if (spacePending_.exchange(true)) return;
    std::lock_guard lock(loopMutex());
    if (!loop_) {
        spacePending_ = false;
        return;
    }
    std::weak_ptr<ScheduledOutputStream> weak = weak_from_this();
    loop_->perform(
        [weak] {
            if (auto self = weak.lock()) self->deliverSpace();
        },
        this);
}

void ScheduledOutputStream::deliverSpace() {
    // Cleared before the delegate runs, so a write made inside it can queue the next event.
    spacePending_ = false;
    if (!open_ || !delegate_) return;
    auto keep = shared_from_this();
    delegate_(*this, HasSpaceAvailable);
}

} // namespace platform
