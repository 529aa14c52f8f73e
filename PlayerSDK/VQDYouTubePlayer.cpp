/*
 * Drives one embedded video view and translates its callbacks into player states, completions and
 * log events. Playback state is read from the view instead of being stored. loadItem sets the item
 * and starts the view's load; play, pause and stop then park their completions in slots, which
 * playerViewDidChangeToState empties once the view reports the matching state. A play that comes
 * before the view is ready waits for playerViewDidBecomeReady. Application and network
 * notifications adjust the remote controls and the deferred pause.
 */
#include "PlayerSDK/VQDYouTubePlayer.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/ApplicationHost.h"
#include "platform/ui/Color.h"

using platform::EmbeddedVideoPlayerState;

namespace {

// The variable exists for its initialiser, which registers the reset before main runs.
[[maybe_unused]] const bool registeredVQDYouTubePlayer = platform::ResetRegistry::add(&VQDYouTubePlayer::resetForTesting);

VQDYouTubePlayer::Hooks& youTubePlayerHooks() {
    // Built on the first call, so start-up code in another source file can fill the hooks in
    // whatever the order of static initialisation.
    static VQDYouTubePlayer::Hooks hooks;
    return hooks;
}

platform::ApplicationState youTubeApplicationState() { return platform::ApplicationHost::sharedApplicationState(); }
bool youTubeApplicationActive() { return youTubeApplicationState() == platform::ApplicationState::Active; }

std::shared_ptr<PeravoVideo> youTubeVideoOf(const std::optional<VQDPlayerItem>& item) {
    if (!item) return nullptr;
    const auto* object = std::get_if<std::shared_ptr<PeravoItem>>(&*item);
    return object ? std::dynamic_pointer_cast<PeravoVideo>(*object) : nullptr;
}

void callOnce(VQDAudioPlayer::Completion& slot) {
    // The slot is emptied before the call, so a completion that starts another play or pause can
    // park a new one there without losing it, and none runs twice.
    if (auto completion = std::exchange(slot, nullptr)) completion();
}

} // namespace

VQDYouTubePlayer::Hooks& VQDYouTubePlayer::hooks() { return youTubePlayerHooks(); }

void VQDYouTubePlayer::resetForTesting() {
    youTubePlayerHooks() = {};
    platform::SharedInstance<VQDYouTubePlayer>::reset();
}

std::shared_ptr<VQDYouTubePlayer> VQDYouTubePlayer::sharedInstance() { return platform::SharedInstance<VQDYouTubePlayer>::get(); }

std::shared_ptr<VQDYouTubePlayer> VQDYouTubePlayer::create() { return std::make_shared<VQDYouTubePlayer>(); }

VQDYouTubePlayer::VQDYouTubePlayer() { observeApplication(); }

void VQDYouTubePlayer::observeApplication() {
    auto& center = platform::NotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (VQDYouTubePlayer::*handler)()) {
        // The handlers capture a bare this. The observers are members so that the registrations
        // last no longer than the player.
        observers_.emplace_back(
            center, center.addObserver(name, nullptr, [this, handler](const platform::Notification&) { (this->*handler)(); }));
    };
    observe(platform::UIApplicationWillResignActiveNotification, &VQDYouTubePlayer::appWillResignActive);
    observe(platform::UIApplicationDidBecomeActiveNotification, &VQDYouTubePlayer::appDidBecomeActive);
    observe(kVQDNetworkCenterReachabilityChangedNotification, &VQDYouTubePlayer::reachabilityChanged);
}

bool VQDYouTubePlayer::isWellFormedVideoID(const std::string& videoID) {
    if (videoID.empty() || videoID.size() > kMaximumVideoIDLength) return false;
    // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence unsigned char. "ab-1_c" passes; "ab&c" fails at the "&".
    for (unsigned char c : videoID)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

std::optional<std::string> VQDYouTubePlayer::videoIDForItem(const std::optional<VQDPlayerItem>& item) {
    // Because of the activity test, loadItem refuses and playableItemForItem finds nothing while
    // the application is inactive or in the background.
    if (!item || !youTubeApplicationActive()) return std::nullopt;
    std::optional<std::string> id;
    if (const auto* text = std::get_if<std::string>(&*item)) {
        id = *text;
    } else if (auto track = VQDPlayerItemTrack(*item)) {
        id = track->attributeValueForPlayerType(VQDPlayerServiceTypeYouTube, "id");
    } else if (auto video = youTubeVideoOf(item)) {
        id = video->videoID();
    }
    // The ID comes from server data and goes into the player's address: nothing else passes.
    if (!id || !isWellFormedVideoID(*id)) return std::nullopt;
    return id;
}

platform::Dictionary VQDYouTubePlayer::playerVariables() {
    return {{"showinfo", platform::Value("1")},
            {"playsinline", platform::Value("1")},
            {"modestbranding", platform::Value("1")},
            {"controls", platform::Value("0")},
            {"rel", platform::Value("0")},
            {"iv_load_policy", platform::Value(static_cast<std::int64_t>(3))},
            {"origin", platform::Value(kOrigin)}};
}

std::shared_ptr<VQUYouTubePlayerHoverView> VQDYouTubePlayer::playerView() {
    sequence_.checkCalledOnValidSequence();
    if (!playerView_) {
        playerView_ = VQUYouTubePlayerHoverView::create();
        // shared_from_this needs a player already owned by a shared_ptr, so the view cannot be
        // made in the constructor.
        playerView_->ytPlayerView()->setDelegate(
            std::static_pointer_cast<platform::EmbeddedVideoPlayerViewDelegate>(shared_from_this()));
    }
    return playerView_;
}

EmbeddedVideoPlayerState VQDYouTubePlayer::viewState() const {
    // Reading the state must not create the view, so this avoids embeddedView(), which would.
    // Without a view the answer is Unstarted, which state() turns into Stopped.
    return playerView_ ? playerView_->ytPlayerView()->playerState() : EmbeddedVideoPlayerState::Unstarted;
}

std::int64_t VQDYouTubePlayer::state() const {
    sequence_.checkCalledOnValidSequence();
    // Outside the active state the view is not asked: holding an item counts as paused, whatever
    // the video was doing.
    if (!youTubeApplicationActive()) return item() ? VQDAudioPlayerStatePaused : VQDAudioPlayerStateStopped;
    switch (viewState()) {
    case EmbeddedVideoPlayerState::Playing: return VQDAudioPlayerStatePlaying;
    case EmbeddedVideoPlayerState::Paused: return VQDAudioPlayerStatePaused;
    case EmbeddedVideoPlayerState::Buffering: return VQDAudioPlayerStateLoading;
    // The view answers Unknown both before it is ready and when it has nothing to tell;
    // loadingItem_ separates the two.
    case EmbeddedVideoPlayerState::Unknown: return loadingItem_ ? VQDAudioPlayerStateLoading : VQDAudioPlayerStateStopped;
    default: return VQDAudioPlayerStateStopped;
    }
}

double VQDYouTubePlayer::currentPlaybackTime() const {
    return playerView_ ? static_cast<double>(playerView_->ytPlayerView()->currentTime()) : 0;
}

void VQDYouTubePlayer::setCurrentPlaybackTime(double seconds) { embeddedView().seekToSeconds(static_cast<float>(seconds), true); }

double VQDYouTubePlayer::playbackDuration() const { return playerView_ ? playerView_->ytPlayerView()->duration() : 0; }

std::optional<VQDPlayerItem> VQDYouTubePlayer::playableItemForItem(const VQDPlayerItem& item) const {
    auto id = videoIDForItem(item);
    if (!id) return std::nullopt;
    // The result is the bare ID, not the track or video it came from. Loading it gives the same
    // video, but the wake-phrase choice and the logged track ID need the original item.
    return VQDPlayerItem(*id);
}

void VQDYouTubePlayer::loadItem(const VQDPlayerItem& item, LoadCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    auto id = videoIDForItem(item);
    // Checked before anything changes, so an unusable item leaves the current video untouched.
    if (!id) {
        if (completion) completion(false);
        return;
    }
    if (this->item()) {
        // The next use makes a fresh host: the old one leaves the screen first.
        if (playerView_) playerView_->removeFromSuperview();
        playerView_.reset();
        // With the view gone the state reads Stopped, so the delegate hears of the old video's end
        // before the new load begins.
        reportStateChanged();
    }
    auto previousItem = this->item();
    auto previousID = videoId_;
    const bool previousLoading = loadingItem_;
    setItem(item);
    videoId_ = id;
    // Set before the load call, so that a ready callback arriving during it clears the flag and is
    // not overwritten afterwards.
    loadingItem_ = true;
    const bool accepted = embeddedView().loadWithVideoId(*id, playerVariables());
    if (!accepted) {
        // A refused load leaves the player as it was.
        setItem(previousItem);
        videoId_ = previousID;
        loadingItem_ = previousLoading;
    } else {
        logVideoAction("videoStarted");
    }
    if (completion) completion(accepted);
}

void VQDYouTubePlayer::play(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    // A video already playing would send no new Playing report, so a parked completion would be
    // left waiting; it runs at once instead.
    if (!youTubeApplicationActive() || viewState() == EmbeddedVideoPlayerState::Playing) {
        if (completion) completion();
        return;
    }
    // Parked before playVideo, in case the view reports Playing within that call.
    playCompletionBlock_ = std::move(completion);
    // The view is not ready for commands yet. The flag hands the play to playerViewDidBecomeReady,
    // and the completion stays parked until Playing is reported.
    if (viewState() == EmbeddedVideoPlayerState::Unknown) {
        shouldPlayItemAfterReady_ = true;
        return;
    }
    embeddedView().playVideo();
}

void VQDYouTubePlayer::pause(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    switch (youTubeApplicationState()) {
    case platform::ApplicationState::Inactive:
        // The view gets no command here, so the caller is released at once and the flag carries
        // the request to the next Playing report.
        shouldPauseAfterForegrounding_ = true;
        if (completion) completion();
        return;
    case platform::ApplicationState::Active:
        // The only case that waits: the completion runs when the view reports Paused.
        pauseCompletionBlock_ = std::move(completion);
        embeddedView().pauseVideo();
        return;
    case platform::ApplicationState::Background:
        if (completion) completion();
        return;
    }
}

void VQDYouTubePlayer::stop(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    const auto current = viewState();
    // In these three states there is nothing playing to stop, so no report is awaited and the rest
    // is settled directly below.
    if (current != EmbeddedVideoPlayerState::Unstarted && current != EmbeddedVideoPlayerState::Ended &&
        current != EmbeddedVideoPlayerState::Unknown) {
        stopCompletionBlock_ = std::move(completion);
        embeddedView().stopVideo();
        return;
    }
    loadingItem_ = false;
    // Cancels a play still waiting for the view, which would otherwise start after the stop.
    shouldPlayItemAfterReady_ = false;
    reportStateChanged();
    if (completion) completion();
}

void VQDYouTubePlayer::playerViewDidBecomeReady(platform::EmbeddedVideoPlayerView& view) {
    sequence_.checkCalledOnValidSequence();
    loadingItem_ = false;
    if (shouldPlayItemAfterReady_) {
        shouldPlayItemAfterReady_ = false;
        view.playVideo();
    }
}

void VQDYouTubePlayer::playerViewDidChangeToState(platform::EmbeddedVideoPlayerView& view, EmbeddedVideoPlayerState state) {
    sequence_.checkCalledOnValidSequence();
    switch (state) {
    case EmbeddedVideoPlayerState::Playing:
        // Only a video item carries the wish about the wake phrase; for a track or a bare ID the
        // setting stays as it was.
        if (auto video = youTubeVideoOf(item())) setHotPhrase(!video->disableOKQuillo());
        platform::ApplicationHost::setIdleTimerDisabled(true);
        callOnce(playCompletionBlock_);
        // Cleared as it is read, so one request pauses one start. The play completion has already
        // run: the play did succeed, and the pause follows as a separate Paused report.
        if (std::exchange(shouldPauseAfterForegrounding_, false)) view.pauseVideo();
        reportStateChanged();
        return;
    case EmbeddedVideoPlayerState::Paused:
        setHotPhrase(true);
        platform::ApplicationHost::setIdleTimerDisabled(false);
        callOnce(pauseCompletionBlock_);
        reportStateChanged();
        return;
    case EmbeddedVideoPlayerState::Buffering:
    // Passing states: the screen setting, the wake phrase and the parked completions wait for a
    // settled one.
    case EmbeddedVideoPlayerState::Unknown: reportStateChanged(); return;
    case EmbeddedVideoPlayerState::Unstarted:
    case EmbeddedVideoPlayerState::Ended:
    case EmbeddedVideoPlayerState::Queued: break;
    }
    // Unstarted, Ended and Queued all count as stopped, so what Playing switched is put back and a
    // waiting stop completes.
    platform::ApplicationHost::setIdleTimerDisabled(false);
    setHotPhrase(true);
    callOnce(stopCompletionBlock_);
    reportStateChanged();
    // Only a video that ran to its end counts as finished; a stop that leads to Unstarted must not
    // be taken for one. The item is read after the callbacks above, which may have changed it.
    if (state == EmbeddedVideoPlayerState::Ended && item()) {
        if (auto d = delegate()) d->audioPlayerDidFinishPlaying(item(), VQDPlayerServiceTypeYouTube, false);
        logVideoAction("videoComplete");
    }
}

void VQDYouTubePlayer::playerViewReceivedError(platform::EmbeddedVideoPlayerView&, long) {
    sequence_.checkCalledOnValidSequence();
    loadingItem_ = false;
    // Still the state before the error: a video that stops while playing is a failure too.
    const bool wasPlaying =
        viewState() == EmbeddedVideoPlayerState::Playing || viewState() == EmbeddedVideoPlayerState::Buffering;
    // The exchange stands first because || stops at the first true operand; placed later, it could
    // be skipped and leave the flag set for the next video.
    const bool playAsked = std::exchange(shouldPlayItemAfterReady_, false) || playCompletionBlock_ || wasPlaying;
    reportStateChanged();
    // A video that failed while merely loaded shows no message, since nobody was waiting to hear
    // it.
    if (!playAsked) return;
    if (auto d = VQDPlayerCoordinator::sharedInstance()->delegate()) d->showUnableToPlaySongToast();
    callOnce(playCompletionBlock_);
}

void VQDYouTubePlayer::playerViewDidPlayTime(platform::EmbeddedVideoPlayerView&, float) {
    // An object with several bases has a different address for each, so the cast fixes which one
    // names the sender: the VQDAudioPlayer.
    platform::NotificationCenter::defaultCenter().post(kVQDPlayerPlaybackTimeChangedNotification,
                                                       static_cast<const VQDAudioPlayer*>(this));
}

platform::ColorPtr VQDYouTubePlayer::playerViewPreferredWebViewBackgroundColor() { return platform::Color::blackColor(); }

bool VQDYouTubePlayer::isActivePlayer() const {
    const auto& active = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    return active.get() == static_cast<const VQDAudioPlayer*>(this);
}

void VQDYouTubePlayer::appWillResignActive() {
    // The remote controls are shared by the whole application, so a player that is not the active
    // one leaves them alone.
    if (!isActivePlayer()) return;
    reportStateChanged();
    platform::ApplicationHost::endReceivingRemoteControlEvents();
}

void VQDYouTubePlayer::appDidBecomeActive() {
    if (isActivePlayer()) platform::ApplicationHost::beginReceivingRemoteControlEvents();
}

void VQDYouTubePlayer::reachabilityChanged() {
    const long status = VQDNetworkCenter::sharedVQDNetworkCenter().defaultHostReachabilityStatus();
    const bool offline = status == VQDReachabilityStatusNotReachable || status == VQDReachabilityStatusUnknown;
    // Assigned, not merely set: going offline as the active player arms the pause, and a later
    // change to a reachable network disarms it if no Playing report has used it yet.
    shouldPauseAfterForegrounding_ = offline && isActivePlayer();
}

void VQDYouTubePlayer::reportStateChanged() {
    if (auto d = delegate()) d->audioPlayerStateChanged(VQDPlayerServiceTypeYouTube);
}

void VQDYouTubePlayer::setHotPhrase(bool enable) {
    // An unfilled hook makes this a no-op.
    if (const auto& hook = youTubePlayerHooks().setEnableHotPhrase) hook(enable);
}

void VQDYouTubePlayer::logVideoAction(const std::string& action) {
    if (!item()) return;
    const auto& hook = youTubePlayerHooks().topScreen;
    auto screen = hook ? hook() : std::nullopt;
    // Without a hook or a top screen there is no page to attribute the event to, so nothing is
    // logged.
    if (!screen) return;
    auto optional = [](const std::optional<std::string>& text) { return text ? platform::Value(*text) : platform::Value(); };
    auto track = VQDPlayerItemTrack(*item());
    const platform::Dictionary extra{{"streamingService", platform::Value("youTube")},
                                     {"videoID", platform::Value(videoId_.value_or(""))},
                                     {"videoSource", platform::Value("youTube")},
                                     {"videoAction", platform::Value(action)}};
    // A bare ID has no track, so its track ID goes out as an empty value and only videoID in the
    // extra fields identifies what was played.
    LOG_GAEvent_UiEvent::logPageName(optional(screen->pageIdentity), platform::Value("videoFloatyPlayer"),
                                     platform::Value("display"), platform::Value("track"),
                                     track && track->trackId() ? platform::Value(*track->trackId()) : platform::Value(), {}, {},
                                     {}, {}, {}, {}, {}, {}, {}, optional(screen->layoutID), &extra);
}
