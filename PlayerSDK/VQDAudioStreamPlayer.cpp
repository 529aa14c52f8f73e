/*
 * Plays one network stream at a time and turns the engine's reports into completions and delegate
 * calls. loadItem() drops the old stream, opens a new one and watches its time control and item
 * status; play() and pause() park their completions until the matching status arrives. Ends and
 * break-offs come through the notification center and leave by reportFinished(). Callbacks may
 * re-enter the player, so slots are emptied before they are called and player_ is checked again
 * afterwards.
 */
#include "PlayerSDK/VQDAudioStreamPlayer.h"

#include "Classes/Model/PeravoTrack.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/URL.h"
#include "platform/media/StreamPlayer.h"

#include <cmath>

namespace {

// Preview URLs come from servers: only web streams reach the engine, never files or devices.
bool isWebStream(const std::string& text) {
    auto url = platform::URL::URLWithString(text);
    if (!url) return false;
    const auto scheme = url->scheme();
    return scheme == "http" || scheme == "https";
}

} // namespace

std::shared_ptr<VQDAudioStreamPlayer> VQDAudioStreamPlayer::sharedInstance() {
    return platform::SharedInstance<VQDAudioStreamPlayer>::get();
}

void VQDAudioStreamPlayer::resetForTesting() { platform::SharedInstance<VQDAudioStreamPlayer>::reset(); }

std::optional<std::string> VQDAudioStreamPlayer::previewURLForItem(const std::optional<VQDPlayerItem>& item) {
    if (!item) return std::nullopt;
    std::optional<std::string> text;
    // A track's preview text is returned unchecked, while a text item needs a scheme to count as a
    // URL. Schemes other than http and https still pass here; loadItem() and playableItemForItem()
    // turn them away through isWebStream().
    if (auto track = VQDPlayerItemTrack(*item)) {
        text = track->previewUrl();
    } else if (const auto* string = std::get_if<std::string>(&*item)) {
        auto url = platform::URL::URLWithString(*string);
        if (url && !url->scheme().empty()) text = *string;
    }
    if (!text || text->empty()) return std::nullopt;
    return text;
}

VQDAudioStreamPlayer::VQDAudioStreamPlayer() {
    auto& center = platform::NotificationCenter::defaultCenter();
    // Any stream's end arrives here; streamEnded keeps only the own stream's.
    auto observe = [&](const char* name, bool failed) {
        // Registered for every sender, because the stream item changes with each load while these
        // two observers last as long as the player. The callbacks hold a bare this, so they must
        // be gone before the members they use.
        notifications_.emplace_back(center, center.addObserver(name, nullptr, [this, failed](const platform::Notification& n) {
            streamEnded(n, failed);
        }));
    };
    observe(platform::StreamPlayerItemDidPlayToEndTimeNotification, false);
    observe(platform::StreamPlayerItemFailedToPlayToEndTimeNotification, true);
}

VQDAudioStreamPlayer::~VQDAudioStreamPlayer() {
    notifications_.clear();
    observers_.clear();
}

std::int64_t VQDAudioStreamPlayer::type() const { return VQDPlayerServiceTypePreview; }

std::int64_t VQDAudioStreamPlayer::state() const {
    sequence_.checkCalledOnValidSequence();
    if (!player_ || !player_->currentItem()) return VQDAudioPlayerStateIdle;
    // The engine has no status for played to the end, so it is worked out from whole seconds: 30.2
    // of 30.4 both round to 30 and give Stopped. Time must round above 0, or a fresh stream with a
    // duration near zero would look finished. A duration that is not finite never matches, which
    // leaves the answer to the time control status.
    const double time = std::round(player_->currentTime());
    const double duration = player_->currentItem()->duration();
    if (time > 0 && std::isfinite(duration) && time == std::round(duration)) return VQDAudioPlayerStateStopped;
    switch (player_->timeControlStatus()) {
    case platform::StreamTimeControlStatus::Paused: return VQDAudioPlayerStatePaused;
    case platform::StreamTimeControlStatus::WaitingToPlayAtSpecifiedRate: return VQDAudioPlayerStateLoading;
    case platform::StreamTimeControlStatus::Playing: return VQDAudioPlayerStatePlaying;
    }
    return VQDAudioPlayerStateIdle;
}

void VQDAudioStreamPlayer::loadItem(const VQDPlayerItem& item, LoadCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    auto url = previewURLForItem(item);
    // Checked before dropStream(), so a refused item leaves the current stream playing and item()
    // unchanged.
    if (!url || !isWebStream(*url)) {
        if (completion) completion(false);
        return;
    }
    dropStream();
    setItem(item);
    player_ = platform::StreamPlayer::playerWithURL(*url);
    // Stored before the observers and the direct status check below, since either may answer the
    // load.
    loadCompletionBlock_ = std::move(completion);
    observers_.push_back(player_->observeTimeControlStatus([this] { timeControlStatusChanged(); }));
    if (player_->currentItem()) observers_.push_back(player_->observeItemStatus([this] { itemStatusChanged(); }));
    itemStatusChanged(); // an engine may know at once
}

void VQDAudioStreamPlayer::timeControlStatusChanged() {
    // A delegate or completion may release the last outside reference; this one keeps the object
    // alive until the function returns.
    auto keep = shared_from_this();
    if (auto delegate = this->delegate()) delegate->audioPlayerStateChanged(type());
    // The delegate may have stopped the player or loaded another item, so the status is read from
    // whatever stream is there now.
    if (!player_) return;
    switch (player_->timeControlStatus()) {
    case platform::StreamTimeControlStatus::Playing:
        if (auto completion = std::exchange(playCompletionBlock_, nullptr)) completion();
        break;
    case platform::StreamTimeControlStatus::Paused:
        if (auto completion = std::exchange(pauseCompletionBlock_, nullptr)) completion();
        break;
    case platform::StreamTimeControlStatus::WaitingToPlayAtSpecifiedRate: break;
    }
}

void VQDAudioStreamPlayer::itemStatusChanged() {
    if (!player_ || !player_->currentItem()) return;
    auto keep = shared_from_this();
    switch (player_->currentItem()->status()) {
    case platform::StreamItemStatus::Unknown: return;
    case platform::StreamItemStatus::ReadyToPlay:
        // The slot is empty after the first answer, so a repeated ready report does nothing.
        if (auto completion = std::exchange(loadCompletionBlock_, nullptr)) completion(true);
        return;
    case platform::StreamItemStatus::Failed: {
        // Sound nothing can decode never plays: the load fails, and that is the only report.
        const auto& error = player_->currentItem()->error();
        noteFailure(error ? error->localizedDescription() : std::string("the stream failed"));
        if (error && error->code == platform::StreamPlayer::kErrorUndecodable) {
            if (auto completion = std::exchange(loadCompletionBlock_, nullptr)) completion(false);
            return;
        }
        // A stream that cannot be reached loads and then ends failed, once, after the loader
        // has taken the load's answer.
        auto completion = std::exchange(loadCompletionBlock_, nullptr);
        // No load is waiting: it was answered earlier or came without a completion. The failure
        // then goes straight to the delegate.
        if (!completion) {
            if (item()) reportFinished(true);
            return;
        }
        completion(true);
        std::weak_ptr<VQDAudioStreamPlayer> weak = shared_from_this();
        // The weak pointer lets the player go away before the block runs. Comparing streams drops
        // the report if the loader has meanwhile stopped or loaded something else; holding the old
        // stream also means its address cannot be reused by a new one.
        platform::DispatchQueue::main()->async([weak, stream = player_] {
            auto self = weak.lock();
            if (self && self->player_ == stream && self->item()) self->reportFinished(true);
        });
        return;
    }
    }
}

void VQDAudioStreamPlayer::streamEnded(const platform::Notification& notification, bool failed) {
    // Another stream's end (a replaced one, another player's) is not the loaded item's.
    if (!player_ || notification.object != player_->currentItem().get() || !item()) return;
    if (failed) {
        const auto found = notification.userInfo.find("error");
        noteFailure(found != notification.userInfo.end() && found->second.isString() ? found->second.string()
                                                                                     : std::string("the stream broke off"));
    }
    reportFinished(failed);
}

void VQDAudioStreamPlayer::noteFailure(std::string why) {
    lastFailure_ = std::move(why);
    ++failureCount_;
}

void VQDAudioStreamPlayer::reportFinished(bool failed) {
    auto keep = shared_from_this();
    // Copied first, because the delegate may load another item during the state call and the
    // finish must still name the one that ended. The delegate is fetched again for the second
    // call, as the first may have replaced it.
    auto finished = item();
    if (auto delegate = this->delegate()) delegate->audioPlayerStateChanged(type());
    if (auto delegate = this->delegate()) delegate->audioPlayerDidFinishPlaying(finished, type(), failed);
}

void VQDAudioStreamPlayer::play(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    if (!player_) {
        if (completion) completion();
        return;
    }
    // Kept before play(), in case the engine reports Playing during the call. The local pointer
    // holds the stream through that call even if a callback drops it.
    playCompletionBlock_ = std::move(completion);
    auto player = player_;
    player->play();
}

void VQDAudioStreamPlayer::pause(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    // A stream already paused (loaded and never played, or played to its end) tells no change:
    // its pause is done at once, or the caller would wait for ever.
    if (!player_ || player_->timeControlStatus() == platform::StreamTimeControlStatus::Paused) {
        if (completion) completion();
        return;
    }
    pauseCompletionBlock_ = std::move(completion);
    auto player = player_;
    player->pause();
}

void VQDAudioStreamPlayer::stop(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    // item() keeps its value after a stop, but state() reads Idle because there is no stream.
    dropStream();
    if (completion) completion();
}

void VQDAudioStreamPlayer::dropStream() {
    // Observers go first, so closing the old stream cannot call back into the player.
    observers_.clear();
    // The old stream goes down before a new one opens the output.
    player_.reset();
    // Runs last, when the player is already empty, so a waiting loader hears false and finds no
    // stream.
    if (auto completion = std::exchange(loadCompletionBlock_, nullptr)) completion(false);
}

double VQDAudioStreamPlayer::currentPlaybackTime() const {
    sequence_.checkCalledOnValidSequence();
    return player_ ? player_->currentTime() : 0;
}

void VQDAudioStreamPlayer::setCurrentPlaybackTime(double seconds) {
    sequence_.checkCalledOnValidSequence();
    // 12.6 seeks to 13; NaN and infinity are ignored.
    if (player_ && std::isfinite(seconds)) player_->seekToTime(std::round(seconds));
}

double VQDAudioStreamPlayer::playbackDuration() const {
    sequence_.checkCalledOnValidSequence();
    if (!player_ || !player_->currentItem()) return 0;
    const double duration = player_->currentItem()->duration();
    // An unknown or endless duration reads as 0.
    return std::isfinite(duration) ? duration : 0;
}

std::optional<VQDPlayerItem> VQDAudioStreamPlayer::playableItemForItem(const VQDPlayerItem& item) const {
    auto url = previewURLForItem(item);
    if (!url || !isWebStream(*url)) return std::nullopt;
    // The playable form is the URL text, so a track comes back as a string item that loadItem()
    // accepts as well.
    return VQDPlayerItem(*url);
}
