/*
 * Drives one request over one connection from a single poll loop. run() opens the connection and
 * enters loop(), which pumps out head and body, reads what has arrived into the response reader,
 * checks the deadlines and sleeps until the socket or the wake pipe stirs. Other threads reach it
 * in two ways: abort() stores an error and writes to the pipe, while wake() sends by itself where
 * it can and otherwise writes to the pipe. sendMutex_ guards the sending state that both sides
 * use, stopMutex_ the stored error.
 */
#include "library/StreamWire/Exchange.h"

#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/Clock.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace streamwire {

namespace {
double clockNow() { return platform::Clock::current()->uptime(); }
// A manual clock moves without waking anyone: its time-outs are looked at this often.
constexpr double kSlice = 0.1;
// With a 4096-byte buffer, 16 reads take at most 64 KiB before the loop turns back to sending,
// stop requests and deadlines.
constexpr int kReadsPerTurn = 16;
} // namespace

Exchange::Exchange(EndpointUrl url, std::string head, std::shared_ptr<BodySource> body, ExchangeOptions options,
                   ExchangeObserver* observer)
    : url_(std::move(url)), head_(std::move(head)), body_(std::move(body)), options_(std::move(options)), observer_(observer),
      reader_(options_.endTags, options_.limits) {
    // Non-blocking at both ends: signal() must not hang on a full pipe, and drainWake() reads
    // until nothing is left. A failure here is reported by run().
    if (::pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe_[0] = wakePipe_[1] = -1;
}

Exchange::~Exchange() {
    for (int fd : wakePipe_)
        if (fd >= 0) ::close(fd);
}

void Exchange::wake() {
    if (!sendInline()) signal();
}

// Sends from the calling thread; false when the exchange's thread has to take over: it is
// sending itself, the connection is not open or secure (TLS reads and writes share one
// state), the socket is full, or the body is complete.
bool Exchange::sendInline() {
    // Does not wait for the exchange's thread: when the lock is busy, wake() uses the pipe, so
    // that thread looks for new bytes again after its present round.
    std::unique_lock lock(sendMutex_, std::try_to_lock);
    if (!lock.owns_lock() || !inlineConnection_ || writeFailed_ || finishedSending_) return false;
    // mayFinish is false, so a complete body comes back as not drained and wake() hands the ending
    // to the exchange's thread, which tells the observer.
    const Pumped pumped = pump(*inlineConnection_, false);
    if (pumped.progressed) writeDeadline_ = clockNow() + options_.connectTimeout;
    return pumped.drained;
}

void Exchange::signal() {
    if (wakePipe_[1] >= 0) {
        const char byte = 1;
        // A full pipe refuses the byte, but the bytes already in it make poll() return just the
        // same.
        [[maybe_unused]] auto ignored = ::write(wakePipe_[1], &byte, 1);
    }
}

void Exchange::cancel() { abort(wireError(WireErrorCode::Cancelled)); }

void Exchange::abort(platform::Error error) {
    {
        std::lock_guard lock(stopMutex_);
        // The first error stays: abort(x) followed by cancel() still ends with x. It is stored
        // before the flag is raised, so whoever sees the flag finds the error.
        if (!stop_) stop_ = std::move(error);
    }
    stopRequested_.store(true);
    signal();
}

std::optional<platform::Error> Exchange::takeStop() {
    if (!stopRequested_.load()) return std::nullopt;
    std::lock_guard lock(stopMutex_);
    return stop_;
}

void Exchange::drainWake() {
    char buffer[64];
    while (wakePipe_[0] >= 0 && ::read(wakePipe_[0], buffer, sizeof buffer) > 0) {}
}

platform::Status Exchange::run() {
    if (auto stop = takeStop()) return *stop;
    if (wakePipe_[0] < 0) return wireError(WireErrorCode::SocketFailed, "no wake pipe");
    ConnectOptions connect{options_.connectTimeout, options_.trustedCertificatesPem};
    auto connection = Connection::open(url_, connect, [this] { return stopRequested_.load(); });
    // A stop raised while connecting wins over whatever open() returned.
    if (auto stop = takeStop()) return *stop;
    if (!connection) return connection.error();
    return loop(**connection);
}

Exchange::Pumped Exchange::pump(Connection& connection, bool mayFinish) {
    Pumped result;
    while (!finishedSending_) {
        std::span<const std::uint8_t> pending;
        bool isHead = headSent_ < head_.size();
        if (isHead) {
            pending = std::span(reinterpret_cast<const std::uint8_t*>(head_.data()) + headSent_, head_.size() - headSent_);
        } else {
            if (outOffset_ == outLength_) {
                // Ask for completeness first: a block appended before the close is then still seen.
                const bool complete = body_ ? body_->isBodyComplete() : true;
                // All fetched bytes are sent at this point, so bodySent_ is also the source offset
                // of the next block. If write() takes 1000 of 4096 bytes, the other 3096 go out
                // before this runs again.
                const std::uint64_t fetched = bodySent_.load();
                outLength_ = body_ ? body_->copyBody(fetched, out_, sizeof out_) : 0;
                outOffset_ = 0;
                if (outLength_ == 0) {
                    if (complete && mayFinish) {
                        finishedSending_ = true;
                        result.finished = true;
                    }
                    result.drained = !complete;
                    return result;
                }
            }
            pending = std::span<const std::uint8_t>(out_ + outOffset_, outLength_ - outOffset_);
        }
        const auto io = connection.write(pending);
        if (io.kind == Connection::Io::Kind::WouldBlock) return result;
        if (io.kind != Connection::Io::Kind::Done) {
            // The server may have answered and stopped reading: keep reading its answer.
            writeFailed_ = true;
            return result;
        }
        result.progressed = result.progressed || io.count > 0;
        if (isHead) {
            headSent_ += io.count;
        } else {
            outOffset_ += io.count;
            bodySent_ += io.count;
        }
    }
    return result;
}

platform::Status Exchange::loop(Connection& connection) {
    {
        std::lock_guard lock(sendMutex_);
        writeDeadline_ = clockNow() + options_.connectTimeout;
        if (!connection.isSecure()) inlineConnection_ = &connection;
    }
    // Runs on every return from loop(), before run() destroys the connection. Taking the lock
    // waits for a send under way in wake(), and later calls find no pointer.
    struct Unpublish {
        Exchange* exchange;
        ~Unpublish() {
            std::lock_guard lock(exchange->sendMutex_);
            exchange->inlineConnection_ = nullptr;
        }
    } unpublish{this};
    double readDeadline = clockNow() + options_.inactivityTimeout;
    const bool manualClock = platform::Clock::current()->isManual();
    std::uint8_t input[4096];

    const auto outcome = [&]() -> platform::Status {
        if (reader_.isFailed()) return *reader_.error();
        return {};
    };

    while (true) {
        if (auto stop = takeStop()) return *stop;

        bool wantWrite = false;
        double writeDeadline = 0;
        bool finished = false;
        {
            std::lock_guard lock(sendMutex_);
            if (!writeFailed_ && !finishedSending_) {
                const Pumped pumped = pump(connection, true);
                if (pumped.progressed) writeDeadline_ = clockNow() + options_.connectTimeout;
                finished = pumped.finished;
            }
            // Writability matters only while unsent bytes are at hand; asking for it with an idle
            // body would make poll() return at once, over and over.
            wantWrite = !writeFailed_ && !finishedSending_ && (headSent_ < head_.size() || outOffset_ < outLength_);
            writeDeadline = writeDeadline_;
        }
        // Called with sendMutex_ released, so the observer can call wake() from here.
        if (finished && observer_) observer_->exchangeDidFinishSending(*this);

        for (int turn = 0; turn < kReadsPerTurn; ++turn) {
            const auto io = connection.read(input);
            if (io.kind == Connection::Io::Kind::WouldBlock) break;
            if (io.kind == Connection::Io::Kind::Closed) {
                reader_.finishInput();
                return outcome();
            }
            if (io.kind == Connection::Io::Kind::Failed) {
                if (!reader_.isComplete() && !reader_.isFailed())
                    return wireError(WireErrorCode::SocketFailed, "connection reset");
                return outcome();
            }
            readDeadline = clockNow() + options_.inactivityTimeout;
            reader_.append(std::span(input, io.count));
            if (observer_) observer_->exchangeDidReceiveBytes(*this);
            if (reader_.isComplete() || reader_.isFailed()) return outcome();
        }

        const double t = clockNow();
        // Until the head is in, sending progress counts: with connectTimeout 30, a last successful
        // write at 100 s times out at 130 s. Afterwards only received bytes move the deadline.
        if (!reader_.hasHead() && t >= writeDeadline) return wireError(WireErrorCode::ConnectTimedOut);
        if (reader_.hasHead() && t >= readDeadline) return wireError(WireErrorCode::InactivityTimedOut);

        wantWrite = wantWrite || connection.wantsWritable();
        pollfd fds[2] = {
            {connection.fd(), static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0},
            {wakePipe_[0], POLLIN, 0},
        };
        // Sends from wake() move the write deadline later while this sleeps: it is looked at
        // again when the old one passes.
        const double deadline = reader_.hasHead() ? readDeadline : writeDeadline;
        const double longest = manualClock ? kSlice : std::max(options_.connectTimeout, options_.inactivityTimeout);
        // Rounded up, so a deadline 0.4 ms away sleeps 1 ms instead of spinning at 0. One already
        // past is clamped to 0.
        int ms = static_cast<int>(std::ceil(std::clamp(deadline - t, 0.0, longest) * 1000));
        // The reads above may stop at the turn limit with decrypted bytes left over, which poll()
        // cannot see.
        if (connection.hasBufferedInput()) ms = 0;
        ::poll(fds, 2, ms);
        // Emptied before the next pump, so a wake() that comes after this leaves a fresh byte and
        // is not lost.
        if (fds[1].revents) drainWake();
    }
}

} // namespace streamwire
