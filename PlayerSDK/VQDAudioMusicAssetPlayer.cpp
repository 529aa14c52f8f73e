/*
 * Plays library songs and catalogue ids through the one application music player, adding the item,
 * the waiting completions and the played flag that each instance keeps for itself. Loading only
 * fills the system queue; play(), pause() and stop() then send a command and park its completion
 * until the system's state notification reaches baseStateHandler(). That handler acts only in the
 * instance whose type matches the coordinator's active player. Coordinator notifications
 * separately decide when the microphone's audio pipeline is brought back. Instances must be owned
 * by a shared pointer before start() runs.
 */
#include "PlayerSDK/VQDAudioMusicAssetPlayer.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/ui/LoggingManager.h"
#include "PlayerSDK/VQDAppleMusicPlayer.h"
#include "PlayerSDK/VQDAppleMusicPlayer11_3.h"
#include "PlayerSDK/VQDAudioMusicAssetPlayer11_3.h"
#include "PlayerSDK/VQDMediaLibrarySong.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/media/AudioSession.h"
#include "platform/system/Device.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

[[maybe_unused]] const bool registeredVQDAudioMusicAssetPlayer =
    platform::ResetRegistry::add(&VQDAudioMusicAssetPlayer::resetForTesting);

// Built on first use, so it is ready even when another static initializer asks for it.
VQDAudioMusicAssetPlayer::Hooks& musicAssetPlayerHooks() {
    static VQDAudioMusicAssetPlayer::Hooks hooks;
    return hooks;
}

std::map<std::pair<std::int64_t, bool>, std::shared_ptr<VQDAudioMusicAssetPlayer>>& sharedMusicAssetPlayers() {
    static std::map<std::pair<std::int64_t, bool>, std::shared_ptr<VQDAudioMusicAssetPlayer>> players;
    return players;
}

const char* musicAssetNowPlayingText(const platform::MusicPlayerController& player) {
    auto entry = player.nowPlayingItem();
    if (!entry) return "nil";
    if (entry->item && entry->item->title) return entry->item->title->c_str();
    return entry->storeID ? entry->storeID->c_str() : "item";
}

} // namespace

void VQDAudioMusicAssetPlayer::setHooks(Hooks hooks) { musicAssetPlayerHooks() = std::move(hooks); }
const VQDAudioMusicAssetPlayer::Hooks& VQDAudioMusicAssetPlayer::hooks() { return musicAssetPlayerHooks(); }
void VQDAudioMusicAssetPlayer::resetForTesting() {
    musicAssetPlayerHooks() = Hooks{};
    sharedMusicAssetPlayers().clear();
}

// "11.3.1" reads as 11 and 3 and passes, "11.2" fails, and "12" passes with minor left at 0. Text
// without a leading number leaves 0 and 0, which fails.
bool VQDAudioMusicAssetPlayer::systemVersionAtLeast11_3() {
    int major = 0, minor = 0;
    std::sscanf(platform::Device::systemVersion().c_str(), "%d.%d", &major, &minor);
    return major > 11 || (major == 11 && minor >= 3);
}

// Any type other than the catalogue one is folded into the library type, so it shares the library
// player instead of opening a slot of its own.
std::shared_ptr<VQDAudioMusicAssetPlayer> VQDAudioMusicAssetPlayer::sharedPlayer(std::int64_t type, bool systemVersion11_3) {
    const bool catalogue = type == VQDPlayerServiceTypeAppleMusic;
    // Indexing inserts an empty pointer for a new key. The reference stays valid while the player
    // is created, because std::map does not move its elements on insertion.
    auto& slot =
        sharedMusicAssetPlayers()[{catalogue ? VQDPlayerServiceTypeAppleMusic : VQDPlayerServiceTypeLibrary, systemVersion11_3}];
    if (slot) return slot;
    if (catalogue)
        slot = systemVersion11_3 ? std::shared_ptr<VQDAudioMusicAssetPlayer>(VQDAppleMusicPlayer11_3::create())
                                 : std::shared_ptr<VQDAudioMusicAssetPlayer>(VQDAppleMusicPlayer::create());
    else
        slot = systemVersion11_3 ? std::shared_ptr<VQDAudioMusicAssetPlayer>(VQDAudioMusicAssetPlayer11_3::create())
                                 : VQDAudioMusicAssetPlayer::create();
    return slot;
}

platform::MusicPlayerController& VQDAudioMusicAssetPlayer::systemPlayer() {
    return *platform::MusicPlayerController::applicationMusicPlayer();
}

std::shared_ptr<VQDAudioMusicAssetPlayer> VQDAudioMusicAssetPlayer::create() {
    std::shared_ptr<VQDAudioMusicAssetPlayer> player(new VQDAudioMusicAssetPlayer());
    player->start();
    return player;
}

// Cancels a pending microphone timer, which would otherwise fire and find the player gone.
VQDAudioMusicAssetPlayer::~VQDAudioMusicAssetPlayer() {
    if (reenableTimer_) reenableTimer_->cancel();
}

// Must follow construction: inside the constructor weak_from_this() would be empty and no observer
// would ever reach the player. The observers hold only weak references, so they do not keep it
// alive.
void VQDAudioMusicAssetPlayer::start() {
    auto& system = systemPlayer();
    system.setRepeatMode(platform::MusicPlayerController::RepeatMode::None);
    system.beginGeneratingPlaybackNotifications();
    std::weak_ptr<VQDAudioMusicAssetPlayer> weak = weak_from_this();
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.emplace_back(center, center.addObserver(platform::MusicPlayerControllerPlaybackStateDidChangeNotification, nullptr,
                                                       [weak](const platform::Notification&) {
                                                           if (auto self = weak.lock()) self->mpMusicPlayerStateChanged();
                                                       }));
    observers_.emplace_back(center, center.addObserver(kVQDNowPlayingIndexChangedNotification, nullptr,
                                                       [weak](const platform::Notification& notification) {
                                                           if (auto self = weak.lock())
                                                               self->nowPlayingIndexChanged(notification);
                                                       }));
    observers_.emplace_back(
        center, center.addObserver(kVQDPlayerStateChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->coordinatorPlayerStateChanged();
        }));
}

// A library song yields its media item directly, without the cache. A track is looked up through
// the media cache hook, and the first match wins; a missing hook, cache or match gives null.
std::shared_ptr<const platform::MediaItem> VQDAudioMusicAssetPlayer::mediaItemForItem(const std::optional<VQDPlayerItem>& item) {
    if (!item) return nullptr;
    if (auto song = VQDMediaLibrarySong::mediaItemOf(*item)) return song;
    auto track = VQDPlayerItemTrack(*item);
    if (!track || !hooks().mediaCache) return nullptr;
    auto cache = hooks().mediaCache();
    if (!cache) return nullptr;
    auto items = cache->mediaItemsFromPeravoTracks({track});
    return items.empty() ? nullptr : items.front();
}

// The result wraps the media item itself, so loading it later does not repeat the cache lookup for
// the track.
std::optional<VQDPlayerItem> VQDAudioMusicAssetPlayer::playableItemForItem(const VQDPlayerItem& item) const {
    auto media = mediaItemForItem(item);
    if (!media) return std::nullopt;
    return VQDPlayerItem(std::static_pointer_cast<VQDPlayerObject>(std::make_shared<VQDMediaLibrarySong>(media)));
}

// Without an item of its own the player is idle, even while the shared system player is playing
// for another instance. Seeking counts as loading, which lets pause() and stop() act during a
// seek.
std::int64_t VQDAudioMusicAssetPlayer::state() const {
    if (!item()) return VQDAudioPlayerStateIdle;
    switch (systemState()) {
    case SystemState::Stopped: return VQDAudioPlayerStateStopped;
    case SystemState::Playing: return VQDAudioPlayerStatePlaying;
    case SystemState::Paused:
    case SystemState::Interrupted: return VQDAudioPlayerStatePaused;
    case SystemState::SeekingForward:
    case SystemState::SeekingBackward: return VQDAudioPlayerStateLoading;
    }
    return VQDAudioPlayerStateIdle;
}

// Reading the time also latches the played flag: a reading of 0 leaves it false, 0.2 sets it, and
// it then stays set until loadItem() clears it.
double VQDAudioMusicAssetPlayer::currentPlaybackTime() const {
    const double time = systemPlayer().currentPlaybackTime();
    if (!songPlayedAtleastFor1Sec_) songPlayedAtleastFor1Sec_ = time > 0;
    return time;
}

void VQDAudioMusicAssetPlayer::setCurrentPlaybackTime(double seconds) { systemPlayer().setCurrentPlaybackTime(seconds); }

double VQDAudioMusicAssetPlayer::playbackDuration() const { return systemPlayer().nowPlayingDuration(); }

// A true completion means the song is queued, not that it plays. When no media item is found, the
// current item and the queue stay untouched.
void VQDAudioMusicAssetPlayer::loadItem(const VQDPlayerItem& item, LoadCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    auto media = mediaItemForItem(item);
    if (!media) {
        if (completion) completion(false);
        return;
    }
    songPlayedAtleastFor1Sec_ = false;
    // Set before the queue changes, so a state handler run by that change already sees the new
    // item.
    setItem(item);
    systemPlayer().setQueueWithItems({media});
    if (completion) completion(true);
}

// The id is resolved before anything changes, so an item without one reports false and leaves the
// current item and queue alone.
void VQDAudioMusicAssetPlayer::loadAppleMusicItem(const VQDPlayerItem& item, LoadCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    auto id = VQDAppleMusicPlayer::appleMusicIDForItem(item);
    if (!id) {
        if (completion) completion(false);
        return;
    }
    setItem(item);
    std::string line = "Playing Apple Music song ID: " + *id;
    if (auto track = VQDPlayerItemTrack(item))
        line += ", track name: " + track->title().value_or("") + ", track ID: " + track->trackId().value_or("");
    LoggingManager::userLog(line);
    systemPlayer().setQueueWithStoreIDs({*id});
    if (completion) completion(true);
}

// The slot is emptied before the block runs, so a block that calls play() or pause() again can
// park a new completion there without losing it.
void VQDAudioMusicAssetPlayer::runAndClear(Completion& slot) {
    if (auto block = std::exchange(slot, nullptr)) block();
}

// The completion is stored before the command goes out, so it is found even if the state change is
// reported during the command.
void VQDAudioMusicAssetPlayer::keepAndSend(Completion& slot, Completion completion,
                                           void (platform::MusicPlayerController::*command)()) {
    slot = std::move(completion); // an earlier one is dropped uncalled
    (systemPlayer().*command)();
}

// Sends the command only from paused or stopped. When idle, loading or already playing, the
// completion runs at once, so its call does not prove that playback began.
void VQDAudioMusicAssetPlayer::play(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    const auto now = state();
    if (now == VQDAudioPlayerStatePaused || now == VQDAudioPlayerStateStopped)
        keepAndSend(playCompletionBlock_, std::move(completion), &platform::MusicPlayerController::play);
    else if (completion)
        completion();
}

void VQDAudioMusicAssetPlayer::pause(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    const auto now = state();
    if (now == VQDAudioPlayerStateLoading || now == VQDAudioPlayerStatePlaying)
        keepAndSend(pauseCompletionBlock_, std::move(completion), &platform::MusicPlayerController::pause);
    else if (completion)
        completion();
}

// A completion left waiting here also tells baseStateHandler() that the coming stop was requested,
// which keeps it from being reported as the end of the song.
void VQDAudioMusicAssetPlayer::stop(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    const auto now = state();
    if (now == VQDAudioPlayerStateLoading || now == VQDAudioPlayerStatePlaying || now == VQDAudioPlayerStatePaused)
        keepAndSend(stopCompletionBlock_, std::move(completion), &platform::MusicPlayerController::stop);
    else if (completion)
        completion();
}

void VQDAudioMusicAssetPlayer::mpMusicPlayerStateChanged() { baseStateHandler(); }

// The system notification reaches every started instance, so those not matching the active type
// return here with their completions still parked. The delegate hears of the change before a
// waiting completion runs.
void VQDAudioMusicAssetPlayer::baseStateHandler() {
    auto active = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    if (!active || active->type() != type()) return;
    LoggingManager::userLog("Player state: " + std::to_string(static_cast<int>(systemState())) +
                            ", nowPlayingItem: " + musicAssetNowPlayingText(systemPlayer()));
    if (auto listener = delegate()) listener->audioPlayerStateChanged(type());
    switch (systemState()) {
    case SystemState::Paused:
    case SystemState::Interrupted: runAndClear(pauseCompletionBlock_); break;
    case SystemState::Playing:
        if (hooks().setIdleTimerDisabled) hooks().setIdleTimerDisabled(true);
        runAndClear(playCompletionBlock_);
        break;
    case SystemState::Stopped: {
        // A waiting completion consumes the stop. Otherwise a loaded item is taken to have ended,
        // and without an item there is nothing to report.
        if (stopCompletionBlock_) {
            runAndClear(stopCompletionBlock_);
            break;
        }
        if (!item()) break;
        std::weak_ptr<VQDAudioMusicAssetPlayer> weak = weak_from_this();
        // Captured now, so the report names the song that ended even if another is loaded during
        // the delay.
        auto ended = item();
        platform::DispatchQueue::main()->after(kFinishReportDelay, [weak, ended] {
            auto self = weak.lock();
            if (!self) return;
            // A song the engine played counts as played even when nobody read its time.
            const bool played = self->songPlayedAtleastFor1Sec_ || systemPlayer().lastSongEndedAfterPlaying();
            if (auto listener = self->delegate()) listener->audioPlayerDidFinishPlaying(ended, self->type(), !played);
        });
        break;
    }
    case SystemState::SeekingForward:
    case SystemState::SeekingBackward: break;
    }
}

// The two conditions exclude each other: the first needs a library or catalogue player to be
// active, the second needs neither to be. Both lead to the microphone coming back once system
// music is no longer in use.
void VQDAudioMusicAssetPlayer::nowPlayingIndexChanged(const platform::Notification& notification) {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& active = coordinator->activePlayer();
    const bool systemKind =
        active && (active->type() == VQDPlayerServiceTypeLibrary || active->type() == VQDPlayerServiceTypeAppleMusic);
    if (systemKind && coordinator->nowPlayingIndex() == VQDPlayerCoordinator::nowPlayingIndexUndefined) reenableMic();
    // Only the instance whose type was active before reacts. Going from the catalogue player (6)
    // to a player of another kind brings the microphone back, while going from 6 to the library
    // player does not.
    auto previous = notification.userInfo.find(kVQDPreviousActivePlayerUserInfo);
    if (previous != notification.userInfo.end() && previous->second.isNumber() && previous->second.integerValue() == type() &&
        !systemKind)
        reenableMic();
}

// Each coordinator state change drops the running timer, and only a pause of this type's active
// player starts a new one. The microphone therefore returns after a pause that lasts the whole
// delay; resuming earlier cancels it.
void VQDAudioMusicAssetPlayer::coordinatorPlayerStateChanged() {
    if (reenableTimer_) reenableTimer_->cancel();
    reenableTimer_.reset();
    auto active = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    if (!active || active->type() != type() || active->state() != VQDAudioPlayerStatePaused) return;
    std::weak_ptr<VQDAudioMusicAssetPlayer> weak = weak_from_this();
    reenableTimer_ = platform::DispatchQueue::main()->after(timeDelayBeforeDeactivatingAppleMusicAudioSession, [weak] {
        if (auto self = weak.lock()) self->reenableMic();
    });
}

// Undoes the idle timer setting made when playback started, even if the application is inactive.
// The rest needs an active application, and a missing isApplicationActive hook counts as inactive.
void VQDAudioMusicAssetPlayer::reenableMic() {
    if (hooks().setIdleTimerDisabled) hooks().setIdleTimerDisabled(false);
    if (!hooks().isApplicationActive || !hooks().isApplicationActive()) return;
    // An activation error leaves the pipeline as it is.
    if (!platform::AudioSession::sharedInstance().setActive(true)) return;
    // Comes last because the pipeline is rebuilt only on a session that was activated
    // successfully.
    if (hooks().reestablishAudioPipeline) hooks().reestablishAudioPipeline();
}
