/*
 * Keeps the running, lookup and alignment states of a song's lyrics and passes changes and timed
 * position updates to weakly held listeners. A state setter stores the new value and then tells
 * the listeners, and the live timer sends the alignment time along the same path. Subclasses
 * supply starting, stopping and the time through virtual methods. didCreate needs an object
 * already owned by a shared pointer, because the observers it registers hold weak references to
 * it.
 */
#include "Classes/Model/VQDPeravoLyricsAligner.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/ApplicationDelegate.h"

#include <algorithm>
#include <cstdio>

VQDPeravoLyricsAligner::VQDPeravoLyricsAligner(const std::shared_ptr<VQDMediaContainer>& container) {
    if (container) {
        track_ = container->track();
        item_ = container->mediaItem();
    }
}

VQDPeravoLyricsAligner::~VQDPeravoLyricsAligner() {
    if (liveTimer_) liveTimer_->cancel();
}

// Runs outside the constructor so that updateAlignmentState and didCreateAligner reach the
// subclass and weak_from_this has an owner to refer to. The captures are weak because the aligner
// stores the observers itself; a strong one could form a cycle and keep it alive.
void VQDPeravoLyricsAligner::didCreate() {
    updateAlignmentState();
    std::weak_ptr<VQDPeravoLyricsAligner> weak = weak_from_this();
    auto& center = platform::NotificationCenter::defaultCenter();
    activityObservers_.emplace_back(center, center.addObserver(platform::UIApplicationDidBecomeActiveNotification, nullptr,
                                                               [weak](const platform::Notification&) {
                                                                   if (auto self = weak.lock()) self->handleBecomeActive();
                                                               }));
    activityObservers_.emplace_back(center, center.addObserver(platform::UIApplicationWillResignActiveNotification, nullptr,
                                                               [weak](const platform::Notification&) {
                                                                   if (auto self = weak.lock()) self->handleResignActive();
                                                               }));
    didCreateAligner();
}

void VQDPeravoLyricsAligner::handleResignActive() {
    // Saved before stop, whose override may clear isRunning_; read afterwards, the flag could be
    // false and the aligner would not resume.
    savedState_ = isRunning_;
    stop();
}

void VQDPeravoLyricsAligner::handleBecomeActive() {
    if (savedState_) run();
}

// The returned copy lets a listener add or remove listeners while being told, without invalidating
// the loop, and its strong pointers keep the listeners alive until the round ends. A listener
// removed midway still gets that message.
std::vector<std::shared_ptr<VQDPeravoLyricsAlignerDelegate>> VQDPeravoLyricsAligner::liveListeners() {
    std::erase_if(listeners_, [](const auto& entry) { return entry.expired(); });
    std::vector<std::shared_ptr<VQDPeravoLyricsAlignerDelegate>> live;
    for (const auto& entry : listeners_)
        if (auto listener = entry.lock()) live.push_back(std::move(listener));
    return live;
}

void VQDPeravoLyricsAligner::tellListeners(const std::function<void(VQDPeravoLyricsAlignerDelegate&)>& message) {
    for (const auto& listener : liveListeners()) message(*listener);
}

void VQDPeravoLyricsAligner::addListener(const std::shared_ptr<VQDPeravoLyricsAlignerDelegate>& listener) {
    mainSequence_.checkCalledOnValidSequence();
    if (!listener) return;
    const auto live = liveListeners();
    if (std::find(live.begin(), live.end(), listener) == live.end()) listeners_.push_back(listener);
}

void VQDPeravoLyricsAligner::removeListener(const std::shared_ptr<VQDPeravoLyricsAlignerDelegate>& listener) {
    mainSequence_.checkCalledOnValidSequence();
    liveListeners();
    std::erase_if(listeners_, [&](const auto& entry) { return entry.lock() == listener; });
}

std::size_t VQDPeravoLyricsAligner::listenerCount() { return liveListeners().size(); }

void VQDPeravoLyricsAligner::setIsRunning(bool running) {
    // An unchanged value sends nothing, so a listener that sets the same state again from its
    // callback causes no recursion. The field is written before the message, so a listener that
    // reads it there finds the change made.
    if (running == isRunning_) return;
    isRunning_ = running;
    tellListeners([&](auto& listener) { listener.lyricsAlignerStateDidChange(*this, running); });
}

void VQDPeravoLyricsAligner::setLookupState(std::int32_t state) {
    if (state == lookupState_) return;
    lookupState_ = state;
    tellListeners([&](auto& listener) { listener.lyricsAlignerLookupStateDidChange(*this, state); });
}

void VQDPeravoLyricsAligner::setAlignmentState(std::int64_t state) {
    if (state == alignmentState_) return;
    alignmentState_ = state;
    tellListeners([&](auto& listener) { listener.lyricsAlignerAlignmentStateDidChange(*this, state); });
}

void VQDPeravoLyricsAligner::runLiveAlignment() {
    mainSequence_.checkCalledOnValidSequence();
    // A timer that already exists makes a second call do nothing, so ticks are not doubled.
    if (alignmentState_ != kAlignmentAligned || liveTimer_) return;
    std::weak_ptr<VQDPeravoLyricsAligner> weak = weak_from_this();
    liveTimer_ = platform::RunLoop::main().schedule(
        kLiveAlignmentInterval,
        [weak] {
            // The lock holds the aligner for the whole tick, even if a listener releases the last
            // other reference to it.
            auto self = weak.lock();
            if (!self) return;
            // Asked afresh for each listener: the time moves on while they draw.
            self->tellListeners(
                [&](auto& listener) { listener.lyricsAlignerAlignmentTimeDidChange(*self, self->alignmentTime()); });
        },
        kLiveAlignmentInterval);
}

void VQDPeravoLyricsAligner::stopLiveAlignment() {
    if (liveTimer_) liveTimer_->cancel();
    // Clearing the pointer matters as well as cancelling: runLiveAlignment does not start while it
    // is set.
    liveTimer_.reset();
}

// A track already held is updated in place, so others that share the object, such as the container
// it came from, see the new lyrics. A null track changes no lyrics but still derives the state
// again.
void VQDPeravoLyricsAligner::mergeWithVersefallTrack(const std::shared_ptr<PeravoTrack>& track) {
    if (track) {
        if (!track_)
            track_ = track;
        else
            track_->updateAlignedLyricsFromTrack(track.get());
    }
    updateAlignmentState();
}

// A value outside the known states gives nullopt, which description prints as (null).
std::optional<std::string> VQDPeravoLyricsAligner::alignmentStateString(std::int64_t state) {
    switch (state) {
    case kAlignmentUnknown: return "Unknown";
    case kAlignmentNoAlignmentDRM: return "NoAlignment:DRM";
    case kAlignmentNoAlignmentCloud: return "NoAlignment:Cloud";
    case kAlignmentNotFound: return "NoAlignment:NotFound";
    case kAlignmentAligned: return "Aligned";
    default: return std::nullopt;
    }
}

std::optional<std::string> VQDPeravoLyricsAligner::lookupStateString(std::int32_t state) {
    switch (state) {
    case kLookupIdle: return "Idle";
    case kLookupRecording: return "Recording";
    case kLookupSearching: return "Searching";
    default: return std::nullopt;
    }
}

std::string VQDPeravoLyricsAligner::description() const {
    char head[64], track[32], item[32];
    std::snprintf(head, sizeof head, "%p", static_cast<const void*>(this));
    std::snprintf(track, sizeof track, "%p", static_cast<const void*>(track_.get()));
    std::snprintf(item, sizeof item, "%p", static_cast<const void*>(item_.get()));
    return std::string("<VQDPeravoLyricsAligner: ") + head + ">\n\ttrack: " + track + "\n\titem: " + item +
           "\n\tisRunning: " + (isRunning_ ? "YES" : "NO") +
           "\n\talignmentState: " + alignmentStateString(alignmentState_).value_or("(null)") +
           "\n\tlookupState: " + lookupStateString(lookupState_).value_or("(null)") +
           "\n\ttrackDidFinish: " + (trackDidFinish_ ? "YES" : "NO");
}
