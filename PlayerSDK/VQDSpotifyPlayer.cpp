/*
 * Drives the shared streaming client as one audio player and turns the client's callbacks into
 * completions and delegate reports. A load asks for a session, logs in and completes at the login
 * callback; play, pause and stop keep their completion until the playback status changes. One
 * completion of each kind is held, the latest. Two flags steer the rest: one marks the player as
 * stopped, the other decides whether play resumes the current track or starts the URI afresh.
 */
#include "PlayerSDK/VQDSpotifyPlayer.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/net/VQServerHosts.h"
#include "PlayerSDK/VQDSpotifyTrack.h"
#include "library/StreamingClient/StreamingController.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"

namespace {

// The hooks are reset with the player, also when no test made one.
[[maybe_unused]] const bool registeredVQDSpotifyPlayer = platform::ResetRegistry::add(&VQDSpotifyPlayer::resetForTesting);

// A function-local static is built at its first use, so the hooks can be reached whatever order
// static objects are initialised in.
VQDSpotifyPlayer::Hooks& spotifyPlayerHooks() {
    static VQDSpotifyPlayer::Hooks hooks;
    return hooks;
}

// Hosts come from the settings, which may change between loads.
void startClient() {
    (void)VQDSpotifyPlayer::client()->start({VQDSpotifyPlayer::clientID(), VQServerHosts::streamingWebAPIBaseURL()});
}

} // namespace

VQDSpotifyPlayer::Hooks& VQDSpotifyPlayer::hooks() { return spotifyPlayerHooks(); }

std::string VQDSpotifyPlayer::clientID() {
    auto stored = platform::UserDefaults::standardUserDefaults().stringForKey(kClientIDDefaultsKey);
    // A setting stored as an empty text counts as not set.
    return stored && !stored->empty() ? *stored : std::string(kDefaultClientID);
}

std::shared_ptr<StreamingController> VQDSpotifyPlayer::client() { return StreamingController::sharedInstance(); }

std::shared_ptr<VQDSpotifyPlayer> VQDSpotifyPlayer::sharedInstance() {
    return platform::SharedInstance<VQDSpotifyPlayer>::get([] { return create(); });
}

void VQDSpotifyPlayer::resetForTesting() {
    spotifyPlayerHooks() = {};
    platform::SharedInstance<VQDSpotifyPlayer>::reset();
}

std::shared_ptr<VQDSpotifyPlayer> VQDSpotifyPlayer::create() {
    auto player = std::make_shared<VQDSpotifyPlayer>();
    // Both delegates are set before the client starts, so that a callback raised during the start
    // already finds the player.
    client()->setStreamingDelegate(std::static_pointer_cast<StreamingStreamingDelegate>(player));
    client()->setPlaybackDelegate(std::static_pointer_cast<StreamingPlaybackDelegate>(player));
    // A failed start is not reported: the next load signs in again, and the client's errors
    // reach the player through its error callback.
    startClient();
    return player;
}

std::optional<std::string> VQDSpotifyPlayer::spotifyURIForItem(const std::optional<VQDPlayerItem>& item) {
    if (!item) return std::nullopt;
    std::optional<std::string> text;
    if (auto track = VQDSpotifyTrack::of(*item)) {
        // A streaming track without a URI ends the search here and is not looked up as a catalogue
        // track.
        if (!track->track() || !track->track()->playableURI) return std::nullopt;
        text = track->track()->playableURI;
    } else if (auto string = std::get_if<std::string>(&*item)) {
        text = *string;
    }
    if (text) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. A text with another beginning yields none.
        if (text->rfind("spotify:", 0) == 0) return text;
        return std::nullopt;
    }
    if (auto track = VQDPlayerItemTrack(*item)) {
        auto id = track->attributeValueForPlayerType(VQDPlayerServiceTypeSpotify, "id");
        if (!id.empty()) return id;
    }
    return std::nullopt;
}

std::optional<StreamingImage> VQDSpotifyPlayer::spotifyImageForSize(const std::vector<StreamingImage>& images, double points) {
    if (images.empty()) return std::nullopt;
    // At 60 points and a scale of 2 the limit is 120 pixels. Widths listed as 64, 300, 640 give
    // the 300 image; listed the other way round they give 640, since the first match wins. A width
    // of exactly 120 is not enough.
    const double pixels = points * platform::Screen::scale();
    for (const auto& image : images)
        if (static_cast<double>(image.width) > pixels) return image;
    return images.back();
}

std::optional<VQDPlayerItem> VQDSpotifyPlayer::playableItemForItem(const VQDPlayerItem& item) const {
    auto uri = spotifyURIForItem(item);
    if (!uri) return std::nullopt;
    return VQDPlayerItem(*uri);
}

std::int64_t VQDSpotifyPlayer::state() const {
    // Stopped is tested first, so a player stopped in the middle of a load reports stopped
    // although the load's completion is still held.
    if (stopped_) return VQDAudioPlayerStateStopped;
    if (loadItemCompletionBlock_) return VQDAudioPlayerStateLoading;
    auto playback = client()->playbackState();
    if (!playback) return VQDAudioPlayerStatePaused;
    return playback->isPlaying ? VQDAudioPlayerStatePlaying : VQDAudioPlayerStatePaused;
}

double VQDSpotifyPlayer::currentPlaybackTime() const {
    auto playback = client()->playbackState();
    return playback ? playback->position : 0;
}

void VQDSpotifyPlayer::setCurrentPlaybackTime(double seconds) { client()->seekTo(seconds); }

double VQDSpotifyPlayer::playbackDuration() const {
    auto metadata = client()->metadata();
    return metadata && metadata->currentTrack ? metadata->currentTrack->duration : 0;
}

void VQDSpotifyPlayer::loadItem(const VQDPlayerItem& item, LoadCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    stopped_ = false;
    // Makes the next play() start the new URI instead of resuming.
    startedPlayingTrack_ = false;
    if (!spotifyURIForItem(item)) {
        if (completion) completion(false);
        return;
    }
    setItem(item);
    loadItemCompletionBlock_ = std::move(completion);
    // Load A takes generation 1 and load B takes 2. If A's session arrives after that, 1 no longer
    // equals 2 and the answer is dropped, so only B logs in.
    const auto generation = ++loadGeneration_;
    startClient();
    // A weak reference keeps a pending session request from holding the player alive.
    std::weak_ptr<VQDSpotifyPlayer> weak = weak_from_this();
    auto signIn = [weak, generation](std::optional<Session> session) {
        auto self = weak.lock();
        if (!self || generation != self->loadGeneration_) return;
        std::optional<platform::Secret> token;
        // A session with an empty token logs in the same way as no session.
        if (session && !session->accessToken.empty()) token = session->accessToken;
        client()->login(std::move(token));
    };
    // Without a session hook the client signs in with no token, here and now.
    if (hooks().validSession)
        hooks().validSession(std::move(signIn));
    else
        client()->login(std::nullopt);
}

void VQDSpotifyPlayer::play(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    auto uri = spotifyURIForItem(item());
    if (!uri) {
        if (completion) completion();
        return;
    }
    // Once the track has started, play() only resumes it. If it is already playing, or the client
    // has no playback state, there is no change to wait for and the completion runs at once.
    if (startedPlayingTrack_) {
        auto playback = client()->playbackState();
        if (!playback || playback->isPlaying) {
            if (completion) completion();
            return;
        }
        playCompletionBlock_ = std::move(completion);
        client()->setIsPlaying(true);
        return;
    }
    // Stored before the client is called, so that a status callback raised inside the call finds
    // it.
    playCompletionBlock_ = std::move(completion);
    client()->playURI(*uri, 0, 0);
}

void VQDSpotifyPlayer::pause(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    pauseCompletionBlock_ = std::move(completion);
    client()->setIsPlaying(false);
}

void VQDSpotifyPlayer::stop(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    // Must be set before the client is told to halt: the status callback runs the stop completion
    // only while this flag is true.
    stopped_ = true;
    stopCompletionBlock_ = std::move(completion);
    client()->setIsPlaying(false);
}

void VQDSpotifyPlayer::reportStateChanged() {
    if (auto d = delegate()) d->audioPlayerStateChanged(VQDPlayerServiceTypeSpotify);
}

void VQDSpotifyPlayer::reportFinished(bool failed) {
    if (!item()) return;
    if (auto d = delegate()) d->audioPlayerDidFinishPlaying(item(), VQDPlayerServiceTypeSpotify, failed);
}

void VQDSpotifyPlayer::streamingDidLogin() {
    sequence_.checkCalledOnValidSequence();
    // The slot is emptied before the completion runs, so state() no longer says loading, and a new
    // load begun inside the completion keeps the completion it stores.
    if (auto completion = std::exchange(loadItemCompletionBlock_, nullptr)) completion(true);
}

void VQDSpotifyPlayer::streamingDidReceiveError(const platform::Error&) {
    sequence_.checkCalledOnValidSequence();
    stopped_ = true;
    // A sign-in that failed ends its load, which the caller hears as not loaded: the item never
    // started, so it is not also reported as ended.
    if (auto completion = std::exchange(loadItemCompletionBlock_, nullptr)) return completion(false);
    reportFinished(true);
}

void VQDSpotifyPlayer::streamingDidStartPlayingTrack(const std::string&) {
    sequence_.checkCalledOnValidSequence();
    // Set before the report, so a delegate that calls play() in response gets the resume path.
    startedPlayingTrack_ = true;
    reportStateChanged();
}

void VQDSpotifyPlayer::streamingDidStopPlayingTrack(const std::string&) {
    sequence_.checkCalledOnValidSequence();
    reportStateChanged();
    reportFinished(false);
}

void VQDSpotifyPlayer::streamingDidChangePlaybackStatus(bool isPlaying) {
    sequence_.checkCalledOnValidSequence();
    reportStateChanged();
    if (isPlaying) {
        if (auto completion = std::exchange(playCompletionBlock_, nullptr)) completion();
        return;
    }
    // One "not playing" status can settle both a waiting pause and a waiting stop, the pause
    // first. A plain pause leaves stopped_ false and so does not touch the stop completion.
    if (auto completion = std::exchange(pauseCompletionBlock_, nullptr)) completion();
    if (stopped_)
        if (auto completion = std::exchange(stopCompletionBlock_, nullptr)) completion();
}
