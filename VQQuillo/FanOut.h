#pragma once

#include "platform/foundation/DispatchQueue.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace quillo {

// Collects the callbacks of several destinations and calls the handler once, on the main
// queue, when every one has answered; it answers false when any reported failure. Each call
// enters the group before it is made; the group holds one extra entry that the caller leaves
// once every call is made, so an answer that comes back early cannot complete it.
class GroupedCompletion {
public:
    static std::shared_ptr<GroupedCompletion> make(std::function<void(bool)> done) {
        auto group = std::make_shared<GroupedCompletion>();
        group->pending_ = 1;
        group->done_ = std::move(done);
        return group;
    }
    void enter() { ++pending_; }
    void leave(bool ok = true) {
        if (!ok) {
            failed_ = true;
        }
        if (--pending_ == 0 && done_) {
            bool success = !failed_;
            platform::DispatchQueue::main()->async([done = std::move(done_), success] { done(success); });
        }
    }

private:
    std::atomic<long> pending_{0};
    std::atomic<bool> failed_{false};
    std::function<void(bool)> done_;
};

// The bookkeeping of a fan-out over one destination interface: the destinations in the order
// they joined, whether the stream has begun, the last announced rate, and the branches that gave
// up. It does not lock: the fan-out that owns it runs every call in one serial order (a queue or
// a lock), and may be re-entered from inside a forwarded call by a destination that gives up.
//
// A destination that gives up is dropped at once and no longer receives anything; it is sent
// its one terminal event (cancelBranch) when the forwarded call it refused is over, so neither
// the stage above nor the other branches notice.
template <class Destination>
class FanOut {
public:
    using Ptr = std::shared_ptr<Destination>;

    explicit FanOut(std::function<void(const Ptr&)> cancelBranch) : cancelBranch_(std::move(cancelBranch)) {}

    const std::vector<Ptr>& destinations() const { return destinations_; }
    bool contains(const Destination* destination) const { return find(destination) != destinations_.end(); }
    bool didBeginSending() const { return didBeginSending_; }
    bool didFail() const { return didFail_; }
    unsigned inputSampleRate() const { return inputSampleRate_; }
    void setInputSampleRate(unsigned rate) { inputSampleRate_ = rate; }

    // A late joiner is brought up to the stream with join (rate and start) before any data.
    template <class Join>
    void add(Ptr destination, Join&& join) {
        if (!destination) {
            return;
        }
        // Listed before it is brought up, so a joiner that gives up at once is dropped like any.
        destinations_.push_back(destination);
        if (didBeginSending_) {
            forwarding([&] { join(destination); });
        }
    }

    // Takes the destination off the list; null when it was not there.
    Ptr remove(const Destination* destination) {
        auto it = find(destination);
        if (it == destinations_.end()) {
            return nullptr;
        }
        Ptr found = *it;
        destinations_.erase(it);
        return found;
    }
    void removeAll() { destinations_.clear(); }

    // Calls fn for each destination in list order, over a copy so a branch may leave meanwhile.
    template <class Fn>
    void forEach(Fn&& fn) {
        forwarding([&] {
            for (auto destination : std::vector<Ptr>(destinations_)) {
                if (contains(destination.get())) {
                    fn(destination);
                }
            }
        });
    }

    // Passes a cancel from `source` to every branch; `completion` runs once all have answered.
    template <class Source, class Completion>
    void cancelAll(Source* source, Completion completion) {
        std::function<void(bool)> done;
        if (completion) {
            done = [completion = std::move(completion)](bool) { completion(); };
        }
        auto group = GroupedCompletion::make(std::move(done));
        forEach([&](const auto& destination) {
            group->enter();
            destination->audioSourceDidCancel(source, [group] { group->leave(); });
        });
        group->leave();
        reset();
    }

    // True for the first start of a stream; a second start is not passed on.
    bool beginStream() {
        if (didBeginSending_) {
            return false;
        }
        didBeginSending_ = true;
        return true;
    }
    void markFailed() { didFail_ = true; }
    // Ready for the next stream.
    void reset() {
        didBeginSending_ = false;
        didFail_ = false;
    }

    // A destination gave up: dropped now, cancelled once no forwarded call is running.
    void refuse(const Destination* destination) {
        Ptr dropped = remove(destination);
        if (!dropped) {
            return;
        }
        refused_.push_back(std::move(dropped));
        if (depth_ == 0) {
            cancelRefused();
        }
    }

private:
    typename std::vector<Ptr>::const_iterator find(const Destination* destination) const {
        return std::find_if(destinations_.begin(), destinations_.end(), [&](const Ptr& d) { return d.get() == destination; });
    }

    template <class Fn>
    void forwarding(Fn&& fn) {
        ++depth_;
        fn();
        --depth_;
        if (depth_ == 0) {
            cancelRefused();
        }
    }

    void cancelRefused() {
        while (!refused_.empty()) {
            auto refused = std::move(refused_);
            refused_.clear();
            for (auto& destination : refused) {
                cancelBranch_(destination);
            }
        }
    }

    std::function<void(const Ptr&)> cancelBranch_;
    std::vector<Ptr> destinations_;
    std::vector<Ptr> refused_;
    bool didBeginSending_ = false;
    bool didFail_ = false;
    unsigned inputSampleRate_ = 0;
    int depth_ = 0;
};

} // namespace quillo
