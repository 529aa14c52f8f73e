/*
 * Wraps a stream player as the sound, and if asked the picture, of an embedded video. The end of
 * the stream can be learned from two notifications or from the item's failed status, and all of
 * them draw on one callback that is used up by the first. The observers hold a plain pointer to
 * this object, so they must not outlive it.
 */
#include "Classes/player/VQDEmbeddedVideoSound.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URL.h"

#include <utility>

std::unique_ptr<platform::EmbeddedVideoSound> VQDEmbeddedVideoSound::make(const std::string& url, bool picture,
                                                                          std::function<void(bool failed)> ended) {
    auto parsed = platform::URL::URLWithString(url);
    const bool web = parsed && (parsed->scheme() == "http" || parsed->scheme() == "https");
    std::shared_ptr<platform::StreamPlayer> player;
    if (web) player = picture ? platform::StreamPlayer::videoPlayerWithURL(url) : platform::StreamPlayer::playerWithURL(url);
    if (!player) return nullptr;
    return std::make_unique<VQDEmbeddedVideoSound>(std::move(player), std::move(ended));
}

VQDEmbeddedVideoSound::VQDEmbeddedVideoSound(std::shared_ptr<platform::StreamPlayer> player,
                                             std::function<void(bool failed)> ended)
    : player_(std::move(player)), ended_(std::move(ended)) {
    auto& center = platform::NotificationCenter::defaultCenter();
    // Every stream's end is posted; only this one's counts.
    for (auto [name, failed] : {std::pair{platform::StreamPlayerItemDidPlayToEndTimeNotification, false},
                                std::pair{platform::StreamPlayerItemFailedToPlayToEndTimeNotification, true}})
        observers_.emplace_back(
            center, center.addObserver(name, nullptr,
                                       [this, failed = failed](const platform::Notification& n) { streamEnded(n, failed); }));
    // A sound that cannot be loaded never plays: it ends as failed.
    statusObservation_ = player_->observeItemStatus([this] {
        if (player_->currentItem()->status() != platform::StreamItemStatus::Failed) return;
        // Told on the next turn: the view may let go of this sound, and its stream, when told.
        if (auto ended = std::exchange(ended_, nullptr))
            platform::DispatchQueue::main()->async([ended = std::move(ended)] { ended(true); });
    });
}

// The observations go first, so that nothing calls back into a half-destroyed object while the
// player is paused.
VQDEmbeddedVideoSound::~VQDEmbeddedVideoSound() {
    pictureObservation_.reset();
    statusObservation_.reset();
    observers_.clear();
    player_->pause();
}

void VQDEmbeddedVideoSound::play() { player_->play(); }
void VQDEmbeddedVideoSound::pause() { player_->pause(); }

// Rewinds as well, so the next play starts from the beginning; the end callback is kept.
void VQDEmbeddedVideoSound::stop() {
    player_->pause();
    player_->seekToTime(0);
}

double VQDEmbeddedVideoSound::currentTime() const { return player_->currentTime(); }
void VQDEmbeddedVideoSound::seek(double seconds) { player_->seekToTime(seconds); }

// Holds one observation at a time: a new callback takes the place of the earlier one.
void VQDEmbeddedVideoSound::observePicture(std::function<void()> changed) {
    pictureObservation_ = player_->observeVideoFrame(std::move(changed));
}

// The callback is moved into a local before the call, and no member is used afterwards, so it may
// destroy this object.
void VQDEmbeddedVideoSound::streamEnded(const platform::Notification& notification, bool failed) {
    if (notification.object != player_->currentItem().get()) return;
    if (auto ended = std::exchange(ended_, nullptr)) ended(failed);
}
