/*
 * Plays a queue one stream at a time. play() has startStream() build a stream for the entry at
 * index_, and that stream's end notification leads to streamEnded(), which moves on or stops.
 * State changes pass through setState(), which applies them on a later main-queue turn; only the
 * queue setters write state_ directly. Queue and transport calls belong on one sequence, while the
 * mutex covers just the shared player and the store resolver.
 */
#include "platform/media/MusicPlayerController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/media/AudioSession.h"

#include <cmath>
#include <mutex>

namespace platform {

namespace {

[[maybe_unused]] const bool registeredMusicPlayerController = ResetRegistry::add(&MusicPlayerController::resetForTesting);

std::mutex& musicPlayerMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<MusicPlayerController>& musicPlayerSlot() {
    static std::shared_ptr<MusicPlayerController> slot;
    return slot;
}
MusicPlayerController::StoreResolver& musicStoreResolver() {
    static MusicPlayerController::StoreResolver resolver;
    return resolver;
}

} // namespace

std::shared_ptr<MusicPlayerController> MusicPlayerController::applicationMusicPlayer() {
    std::lock_guard lock(musicPlayerMutex());
    auto& slot = musicPlayerSlot();
    if (!slot) slot = std::make_shared<MusicPlayerController>();
    return slot;
}

void MusicPlayerController::resetForTesting() {
    // Declared outside the locked block so that the old player, if this was its last owner, is
    // destroyed after the mutex is released.
    std::shared_ptr<MusicPlayerController> old;
    {
        std::lock_guard lock(musicPlayerMutex());
        old = std::move(musicPlayerSlot());
        musicStoreResolver() = nullptr;
    }
}

void MusicPlayerController::setStoreResolver(StoreResolver resolver) {
    std::lock_guard lock(musicPlayerMutex());
    musicStoreResolver() = std::move(resolver);
}

MusicPlayerController::MusicPlayerController() {
    auto& center = NotificationCenter::defaultCenter();
    interruptionObserver_ =
        ScopedObserver(center, center.addObserver(AudioSession::kInterruptionNotification, nullptr,
                                                  [this](const Notification& notification) { interruption(notification); }));
}

MusicPlayerController::~MusicPlayerController() = default;

void MusicPlayerController::setQueueWithItems(std::vector<std::shared_ptr<const MediaItem>> items) {
    sequence_.checkCalledOnValidSequence();
    dropStream();
    queue_.clear();
    for (auto& item : items)
        if (item) queue_.push_back({std::move(item), std::nullopt});
    index_ = 0;
    pendingTime_ = 0;
    // A new queue waits for play; it reports nothing, as no song ended.
    ++generation_;
    // Written at once, not through setState(). With the generation raised, a Playing still waiting
    // on the main queue returns early and cannot overwrite this.
    state_ = PlaybackState::Stopped;
}

void MusicPlayerController::setQueueWithStoreIDs(std::vector<std::string> storeIDs) {
    sequence_.checkCalledOnValidSequence();
    dropStream();
    queue_.clear();
    // IDs are kept as given and resolved only when their entry starts, so a resolver installed
    // after this call still applies.
    for (auto& id : storeIDs) queue_.push_back({nullptr, std::move(id)});
    index_ = 0;
    pendingTime_ = 0;
    // A new queue waits for play; it reports nothing, as no song ended.
    ++generation_;
    state_ = PlaybackState::Stopped;
}

std::optional<MusicPlayerController::QueueEntry> MusicPlayerController::nowPlayingItem() const {
    // Also covers the empty queue, where index 0 is not below size 0.
    if (index_ >= queue_.size()) return std::nullopt;
    return queue_[index_];
}

double MusicPlayerController::nowPlayingDuration() const {
    // The stream's own length wins once it is finite; until then a library song falls back to its
    // stored duration and a store song gives 0.
    if (stream_ && stream_->currentItem() && std::isfinite(stream_->currentItem()->duration()))
        return stream_->currentItem()->duration();
    auto entry = nowPlayingItem();
    return entry && entry->item ? entry->item->playbackDuration : 0;
}

double MusicPlayerController::currentPlaybackTime() const { return stream_ ? stream_->currentTime() : pendingTime_; }

void MusicPlayerController::setCurrentPlaybackTime(double seconds) {
    sequence_.checkCalledOnValidSequence();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Kept even without a stream, so a position set before play() is where startStream() begins.
    // NaN, infinite and negative values have become 0 by now.
    pendingTime_ = seconds;
    if (stream_) stream_->seekToTime(seconds);
}

void MusicPlayerController::play() {
    sequence_.checkCalledOnValidSequence();
    commands_.push_back("play");
    // A paused stream is resumed, not rebuilt. Playing is not set here: it comes from the observer
    // in startStream() once the stream really plays.
    if (!stream_ && !startStream()) {
        // Nothing the device can open: the song ends at once.
        setState(PlaybackState::Stopped, true);
        return;
    }
    stream_->play();
}

void MusicPlayerController::pause() {
    sequence_.checkCalledOnValidSequence();
    commands_.push_back("pause");
    if (stream_) stream_->pause();
    if (state_ != PlaybackState::Stopped) setState(PlaybackState::Paused);
}

void MusicPlayerController::stop() {
    sequence_.checkCalledOnValidSequence();
    commands_.push_back("stop");
    pendingTime_ = 0;
    // Here the stream is kept and rewound, so the next play() resumes it from 0; otherwise it is
    // dropped and play() builds a new one. index_ stays put both ways.
    if (stopReportedAsPause_) {
        if (stream_) {
            stream_->pause();
            stream_->seekToTime(0);
        }
        setState(PlaybackState::Paused, true);
        return;
    }
    dropStream();
    setState(PlaybackState::Stopped, true);
}

// Builds the stream for the current entry but does not start it; callers call play() on it after
// true. An empty queue, a missing or empty URL, or no player for the URL gives false.
bool MusicPlayerController::startStream() {
    auto entry = nowPlayingItem();
    if (!entry) return false;
    std::optional<std::string> url;
    if (entry->item) {
        url = entry->item->assetURL;
    } else if (entry->storeID) {
        StoreResolver resolver;
        {
            // Copied under the lock and called outside it, so a resolver may itself call
            // setStoreResolver() without deadlock.
            std::lock_guard lock(musicPlayerMutex());
            resolver = musicStoreResolver();
        }
        if (resolver) url = resolver(*entry->storeID);
    }
    lastEndedAfterPlaying_ = false;
    if (!url || url->empty()) return false;
    stream_ = StreamPlayer::playerWithURL(*url);
    if (!stream_) return false;
    if (pendingTime_ > 0) stream_->seekToTime(pendingTime_);
    // The player owns the stream and its observers, so a strong pointer in these callbacks would
    // keep it alive in a cycle.
    std::weak_ptr<MusicPlayerController> weak = weak_from_this();
    timeObservation_ = stream_->observeTimeControlStatus([weak] {
        auto self = weak.lock();
        if (!self || !self->stream_) return;
        // Only Playing is passed on; pauses and stops are reported by the methods that cause them.
        if (self->stream_->timeControlStatus() == StreamTimeControlStatus::Playing) self->setState(PlaybackState::Playing);
    });
    auto& center = NotificationCenter::defaultCenter();
    // Passed as the notification's object, so that the end of another item does not advance this
    // queue.
    const void* item = stream_->currentItem().get();
    streamObservers_.emplace_back(
        center, center.addObserver(StreamPlayerItemDidPlayToEndTimeNotification, item, [weak](const Notification&) {
            if (auto self = weak.lock()) self->streamEnded(false);
        }));
    streamObservers_.emplace_back(
        center, center.addObserver(StreamPlayerItemFailedToPlayToEndTimeNotification, item, [weak](const Notification&) {
            if (auto self = weak.lock()) self->streamEnded(true);
        }));
    return true;
}

void MusicPlayerController::dropStream() {
    // Observers go first, so that pausing and releasing the stream cannot call back into the
    // player.
    timeObservation_.reset();
    streamObservers_.clear();
    if (stream_) stream_->pause();
    stream_.reset();
}

void MusicPlayerController::streamEnded(bool failed) {
    // Must be read before dropStream(), which discards the time. A failure at 12 seconds counts as
    // played, one at 0 does not. startStream() clears the flag, so true lasts only when no further
    // song is tried.
    lastEndedAfterPlaying_ = !failed || (stream_ && stream_->currentTime() > 0);
    dropStream();
    pendingTime_ = 0;
    // One replays the same entry; All comes here only at the last. With three songs, index 2 wraps
    // to 0, while index 0 takes the other branch to 1. If the chosen entry cannot start, playback
    // stops without trying another.
    if (repeatMode_ == RepeatMode::One || (repeatMode_ == RepeatMode::All && index_ + 1 >= queue_.size())) {
        if (repeatMode_ == RepeatMode::All) index_ = 0;
        if (startStream()) {
            // Called on the stream itself, so an automatic advance adds no "play" to commands_.
            stream_->play();
            return;
        }
    } else if (index_ + 1 < queue_.size()) {
        ++index_;
        if (startStream()) {
            stream_->play();
            return;
        }
    }
    setState(PlaybackState::Stopped, true);
}

void MusicPlayerController::interruption(const Notification& notification) {
    auto type = notification.userInfo.find(AudioSession::kInterruptionTypeKey);
    // A notification without the type key is handled as the end of an interruption.
    const bool began = type != notification.userInfo.end() && type->second.integerValue() == 1;
    if (began) {
        if (state_ != PlaybackState::Playing) return;
        if (stream_) stream_->pause();
        setState(PlaybackState::Interrupted);
    } else if (state_ == PlaybackState::Interrupted) {
        // The end leaves the player paused; resuming takes another play().
        setState(PlaybackState::Paused);
    }
}

void MusicPlayerController::setState(PlaybackState state, bool always) {
    // As the system does, the new state shows on a later turn of the main loop, with its report;
    // a change meant for an earlier queue is dropped.
    std::weak_ptr<MusicPlayerController> weak = weak_from_this();
    const auto generation = generation_;
    DispatchQueue::main()->async([weak, state, always, generation] {
        auto self = weak.lock();
        // The state is compared when the block runs, not when it is queued: two queued Playing
        // changes post once, while always makes a repeated Stopped post again.
        if (!self || self->generation_ != generation || (self->state_ == state && !always)) return;
        self->state_ = state;
        if (self->generating_)
            NotificationCenter::defaultCenter().post(MusicPlayerControllerPlaybackStateDidChangeNotification, self.get());
    });
}

} // namespace platform
