/*
 * Keeps the play queue and drives one active audio player through it, choosing among several
 * back-end services. A play goes from playItemAtIndex through playOnce, startOfPlayback,
 * resolveItem, choosePlayer and prepareAudioSession to activateAndLoad, and several of these
 * stages can finish later. A generation number taken at the start makes an older play give up once
 * a newer one has begun. An unplayable item moves the run on by one index until something plays or
 * the queue ends. The active player reports back to the coordinator, which then advances by loop
 * mode and refreshes the lock screen.
 */
#include "PlayerSDK/VQDPlayerCoordinator.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPlayerTypeNames.h"
#include "Classes/net/VQDGenericServerResponseGrabberOperation.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlayerStubService.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "PlayerSDK/VQDReverseLookupID.h"
#include "PlayerSDK/VQDSpotifyTrack.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/system/BackgroundTasks.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// These texts are keys into the stored user defaults, so changing one loses sight of the value
// saved under it.
constexpr const char* kLoopModeKey = "player_loop_mode";
constexpr const char* kDefaultPlayerKey = "song_playback_default_player";
constexpr const char* kLastTrackPlayedKey = "last_track_played";
constexpr const char* kFullSongShownOnceKey = "listen_full_song_selection_shown_once";
constexpr const char* kYouTubeEnabledKey = "youtube_enabled";
constexpr const char* kStreamingServicesKey = "streamingServicesUserDefaultsKey";
constexpr const char* kTotalPlaysKey = "total plays";
constexpr const char* kLastTrackPlayedDateKey = "Last Track Played Date";
// Switching the audio session away from mixing takes the route a moment; library and
// subscription playback wait that long before they start.
constexpr double kMixOverrideSettleSeconds = 1.5;

platform::UserDefaults& coordinatorDefaults() { return platform::UserDefaults::standardUserDefaults(); }

// Relies on the service types being consecutive numbers from preview to Apple Music.
// playerTypeFromString walks the same range, so a new type has to fit both.
bool validType(std::int64_t type) { return type >= VQDPlayerServiceTypePreview && type <= VQDPlayerServiceTypeAppleMusic; }

std::string lowercased(std::string text) {
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

[[noreturn]] void abortWith(const char* message) {
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// The map is created on first use and not destroyed, so makers can be installed from other static
// initialisers whatever their order.
std::map<std::int64_t, VQDPlayerCoordinator::ServiceMaker>& serviceMakers() {
    static auto* makers = new std::map<std::int64_t, VQDPlayerCoordinator::ServiceMaker>;
    [[maybe_unused]] static const bool registered = platform::ResetRegistry::add([] { serviceMakers().clear(); });
    return *makers;
}

std::uint32_t defaultRandomUniform(std::uint32_t upperBound) {
    // A bound of 0 would make upperBound - 1 wrap to the largest number, and a bound of 1 leaves 0
    // as its one answer.
    if (upperBound < 2) return 0;
    static thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<std::uint32_t>(0, upperBound - 1)(engine);
}

// The media container's lookup merges the catalogue's details into the same track object. A
// failed lookup calls nothing back, so the play goes on with the track as it is once the
// container has stopped updating.
void lookUpTrack(const std::shared_ptr<PeravoTrack>& track, std::function<void()> completion) {
    auto container = VQDMediaContainer::initWithItem(track);
    // The completion sits in a shared holder that both the lookup's callback and the timer can
    // reach. Whichever comes first takes it out, so it runs once and the other finds the holder
    // empty.
    auto pending = std::make_shared<std::function<void()>>(std::move(completion));
    auto finish = [pending] {
        if (auto c = std::exchange(*pending, nullptr)) c();
    };
    container->runWithLookupCompletionBlock(true, finish);
    // A lookup that answered before returning has already emptied the holder, so no timer is
    // needed.
    if (!*pending) return;
    // The timer's block captures the holder of its own timer, which keeps the timer alive while
    // the container is updating. Taking the timer out before cancelling it breaks that cycle.
    auto timer = std::make_shared<std::shared_ptr<platform::Timer>>();
    *timer = platform::DispatchQueue::main()->timer(0.25, [container, finish, timer, pending] {
        // A tick does nothing while the completion is still waiting and the container is updating.
        // Once either has changed, the timer is cancelled, and finish does nothing if the callback
        // came first.
        if (*pending && container->isUpdating()) return;
        if (auto t = std::exchange(*timer, nullptr)) t->cancel();
        finish();
    });
}

// Unwraps the variant, so the result holds the text or the artwork pointer itself and a reader
// casts to that type, not to the variant.
std::any anyValue(const VQDNowPlayingValue& value) {
    return std::visit([](const auto& v) { return std::any(v); }, value);
}

} // namespace

// One play asked for from outside, with the skips it makes past unplayable items.
struct VQDPlayerCoordinator::PlayRun {
    // The index being tried now; attemptFinished raises it by one for an item that cannot be
    // played.
    std::int64_t index = 0;
    PlayCompletion completion;
    // The value of playGeneration_ when this run began. Once the two differ, a newer play has
    // taken over.
    std::uint64_t generation = 0;
    bool checkNetwork = true;
    // Set once the outcome has been handed over; it also ends the attempt loop and makes late
    // reports from a player harmless to the queue.
    bool completed = false;
    // Attempts that fail at once continue in the loop rather than nesting deeper.
    bool looping = false;
    // Set when an attempt fails while the loop is still on the stack, to ask that loop for another
    // pass.
    bool again = false;
};

struct VQDPlayerCoordinator::TrackLogValues {
    VQDPlayerEventLog::TrackEvent event;
};

// --- construction

std::shared_ptr<VQDPlayerCoordinator> VQDPlayerCoordinator::sharedInstance() {
    auto coordinator = platform::SharedInstance<VQDPlayerCoordinator>::get();
    // Set up outside the instance lock: setting up posts, and observers may ask for the coordinator.
    if (!coordinator->setUpDone_) {
        // Set before setUp runs, so an observer that asks for the coordinator during set-up gets
        // this object instead of starting the set-up again.
        coordinator->setUpDone_ = true;
        coordinator->setUp();
    }
    return coordinator;
}

void VQDPlayerCoordinator::resetForTesting() { platform::SharedInstance<VQDPlayerCoordinator>::reset(); }

void VQDPlayerCoordinator::setPlayerServiceMaker(std::int64_t type, ServiceMaker maker) {
    // A service that was already made stays as it is, because playerServiceOfType keeps the first
    // one it gets for a type. Install makers before the type is first used.
    serviceMakers()[type] = std::move(maker);
}

// An empty set of hooks fills in the defaults, so the hooks can be called without a null test from
// the start.
VQDPlayerCoordinator::VQDPlayerCoordinator() { setHooks({}); }

VQDPlayerCoordinator::~VQDPlayerCoordinator() { unregisterRemoteCommands(); }

// Kept apart from the constructor because shared_from_this works only once a shared pointer owns
// the object.
void VQDPlayerCoordinator::setUp() {
    // The coordinator is its own delegate until another is set. The delegate is held weakly, so
    // this does not keep the coordinator alive.
    delegate_ = std::static_pointer_cast<VQDPlayerCoordinatorDelegate>(shared_from_this());
    std::int64_t stored = coordinatorDefaults().integerForKey(kDefaultPlayerKey);
    // A stored value is outside data: one that names no service reads as the preview stream.
    // Applied quietly: nobody can observe a coordinator that is being made.
    storeDefaultPlayer(validType(stored) ? stored : VQDPlayerServiceTypePreview, false);
    if (takeoverLockScreen_) registerRemoteCommands();
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    // The observers hold the coordinator weakly, so a notification that arrives after it has gone
    // does nothing.
    observers_.emplace_back(center, center.addObserver(kVQDPlaylistItemNowPlayingInfoChangedNotification, nullptr,
                                                       [weak](const platform::Notification& n) {
                                                           if (auto self = weak.lock())
                                                               self->playlistItemNowPlayingInfoChanged(n);
                                                       }));
    observers_.emplace_back(center, center.addObserver(kVQDNetworkCenterReachabilityChangedNotification, nullptr,
                                                       [weak](const platform::Notification&) {
                                                           if (auto self = weak.lock()) self->reachabilityChanged();
                                                       }));
}

// Replaces the whole set: a hook left out here goes back to its default even if an earlier call
// had given one.
void VQDPlayerCoordinator::setHooks(Hooks hooks) {
    // The default reports that the audio session was not switched, so playback starts without the
    // settling wait.
    if (!hooks.changeAudioSessionMixWithOthersOverrideIfNeeded)
        hooks.changeAudioSessionMixWithOthersOverrideIfNeeded = [](std::function<void(bool)> completion) { completion(false); };
    if (!hooks.runTrackLookup) hooks.runTrackLookup = lookUpTrack;
    // The default finishes at once, inside the call, so a play that waits for the link simply goes
    // on.
    if (!hooks.submitLinkRequest) hooks.submitLinkRequest = [](const std::string&, Completion didFinish) { didFinish(); };
    if (!hooks.isLoggedIn) hooks.isLoggedIn = [] { return false; };
    if (!hooks.isPremiumUser) hooks.isPremiumUser = [] { return false; };
    if (!hooks.screenNameForLogging) hooks.screenNameForLogging = [] { return std::optional<std::string>(); };
    if (!hooks.showNoConnectionToast) hooks.showNoConnectionToast = [](const std::string&) {};
    if (!hooks.showUnableToPlaySongToast) hooks.showUnableToPlaySongToast = [](const std::string&) {};
    if (!hooks.randomUniform) hooks.randomUniform = defaultRandomUniform;
    hooks_ = std::move(hooks);
}

// --- names

std::optional<std::string> VQDPlayerCoordinator::playerTypeStringFromPlayerType(std::int64_t type) {
    return VQDPlayerTypeNames::stringFromType(type);
}

std::int64_t VQDPlayerCoordinator::playerTypeFromString(const std::string& text, bool* exists) {
    const std::string wanted = lowercased(text);
    // The comparison ignores case. An unknown name returns preview just as the preview name does,
    // so a caller that must tell them apart has to pass exists.
    for (std::int64_t type = VQDPlayerServiceTypePreview; type <= VQDPlayerServiceTypeAppleMusic; ++type) {
        // The name is dereferenced without a test, so VQDPlayerTypeNames must have one for each
        // type in the range.
        if (lowercased(*playerTypeStringFromPlayerType(type)) == wanted) {
            if (exists) *exists = true;
            return type;
        }
    }
    if (exists) *exists = false;
    return VQDPlayerServiceTypePreview;
}

// The application's one rule for the address, so a local service is asked as well.
std::string VQDPlayerCoordinator::apiMethodURLString(const std::string& methodAndQuery) {
    return VQServerHosts::apiMethodURL(methodAndQuery);
}

VQDPlayerCoordinator::LoopMode VQDPlayerCoordinator::loopModeFromString(const std::string& text) {
    if (text == "single_song") return LoopModeSingleSong;
    if (text == "all") return LoopModeAll;
    return LoopModeOff;
}

std::optional<VQDPlayerCoordinator::LoopMode> VQDPlayerCoordinator::loopModeFromRawValue(std::int64_t raw) {
    // The range is tested before the cast, so a number outside the three modes does not become a
    // LoopMode.
    if (raw < LoopModeOff || raw > LoopModeAll) return std::nullopt;
    return static_cast<LoopMode>(raw);
}

// --- loop mode

VQDPlayerCoordinator::LoopMode VQDPlayerCoordinator::loopMode() const {
    // A stored value is outside data: anything but 0 to 2 reads as off.
    return loopModeFromRawValue(coordinatorDefaults().integerForKey(kLoopModeKey)).value_or(LoopModeOff);
}

void VQDPlayerCoordinator::setLoopMode(LoopMode mode) {
    const auto& stored = coordinatorDefaults().objectForKey(kLoopModeKey);
    // The null test separates a mode that was never stored from one stored with the same number,
    // so the first call writes and posts even when the mode is off. Later calls with an unchanged
    // mode stay silent.
    if (!stored.isNull() && coordinatorDefaults().integerForKey(kLoopModeKey) == mode) return;
    coordinatorDefaults().setInteger(mode, kLoopModeKey);
    (void)coordinatorDefaults().synchronize();
    platform::NotificationCenter::defaultCenter().post(kVQDLoopModeChangedNotification, this);
}

// --- queue

std::shared_ptr<VQDPlaylistItem> VQDPlayerCoordinator::nowPlayingItem() const {
    // The index is checked against the queue on each read because the two change at different
    // times: loadPlaylist resets the index while the old queue is still in place.
    if (!queue_ || nowPlayingIndex_ < 0 || nowPlayingIndex_ >= static_cast<std::int64_t>(queue_->size())) return nullptr;
    return (*queue_)[static_cast<std::size_t>(nowPlayingIndex_)];
}

VQDPlayerCoordinator::Items VQDPlayerCoordinator::shuffledItems(Items items, std::size_t start) const {
    const std::size_t n = items.size();
    // The empty case is tested first because n - 1 would wrap for a size of 0. A tail of one item
    // has nothing to shuffle either.
    if (n == 0 || start >= n - 1) return items;
    // Items before start keep their places and the rest are drawn one at a time without
    // replacement. With A, B, C, D, start 1 and draws 2, 0, 0, the result is A, D, B, C.
    Items result(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(start));
    Items rest(items.begin() + static_cast<std::ptrdiff_t>(start), items.end());
    while (!rest.empty()) {
        std::uint32_t r = hooks_.randomUniform(static_cast<std::uint32_t>(rest.size()));
        if (r >= rest.size()) r = static_cast<std::uint32_t>(rest.size() - 1); // a draw out of contract
        result.push_back(rest[r]);
        rest.erase(rest.begin() + r);
    }
    return result;
}

void VQDPlayerCoordinator::fetchNowPlayingInfo(const std::shared_ptr<VQDPlaylistItem>& item) {
    // Information already there is kept, so calling this when the queue loads and again before
    // playing asks the source no second time once it has answered.
    if (item->nowPlayingInfo()) return;
    const VQDNowPlayingInfo* source = VQDPlayerItemNowPlayingInfo(item->item());
    if (!source) return;
    std::weak_ptr<VQDPlaylistItem> weak = item;
    // The source may hold this callback for a long time, so it refers to the item weakly and does
    // nothing once the item has gone.
    auto info = source->nowPlayingInfo([weak](const VQDNowPlayingDictionary& later) {
        if (auto strong = weak.lock()) strong->setNowPlayingInfo(later);
    });
    // The completion is promised for later on the main queue, so this first answer is stored
    // before the completed one replaces it.
    item->setNowPlayingInfo(info);
}

void VQDPlayerCoordinator::loadPlaylist(std::shared_ptr<VQDPlaylist> playlist, bool shuffle, bool startPlayingImmediately,
                                        Completion completion) {
    mainSequence_.checkCalledOnValidSequence();
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    // Runs after the old player has stopped, so the index and the playlist change when nothing is
    // playing from the old queue.
    auto load = [weak, playlist, shuffle, startPlayingImmediately, completion] {
        auto self = weak.lock();
        if (!self) return;
        self->setLoopMode(LoopModeOff);
        // No item is current until one is played. The old queue stays in queue_ until the new
        // items arrive.
        self->nowPlayingIndex_ = nowPlayingIndexUndefined;
        self->originalPlaylist_ = playlist;
        playlist->loadItems(
            [weak, shuffle, startPlayingImmediately, completion](const Items& loaded, std::optional<double>, const auto&) {
                auto self = weak.lock();
                if (!self) return;
                for (const auto& item : loaded) self->fetchNowPlayingInfo(item);
                self->queue_ = shuffle ? self->shuffledItems(loaded, 0) : loaded;
                // Posted once the new queue is in place and before playback starts, so an observer
                // reads the new items.
                platform::NotificationCenter::defaultCenter().post(kVQDPlayerPlaylistLoadedNotification, self.get());
                if (startPlayingImmediately) {
                    // An empty queue comes this way too: index 0 is then out of range, so after
                    // the network check the play clears the active player. The completion runs
                    // whether or not something played.
                    self->playItemAtIndex(0, [completion](bool) {
                        if (completion) completion();
                    });
                } else if (completion) {
                    completion();
                }
            });
    };
    if (activePlayer_)
        activePlayer_->stop(load);
    else
        load();
}

void VQDPlayerCoordinator::shuffleCurrentQueue() {
    // The pointer is kept before the shuffle, since the index means nothing in the new order.
    auto current = nowPlayingItem();
    if (!queue_ || !current) return;
    Items shuffled = shuffledItems(*queue_, 0);
    // By identity: an equal twin elsewhere in the queue stays where the draw put it.
    auto found = std::find(shuffled.begin(), shuffled.end(), current);
    if (found != shuffled.end()) shuffled.erase(found);
    // The current item goes to the front and playback is not touched. With A, B, C, B playing and
    // a draw of C, B, A, the queue becomes B, C, A and the index 0.
    shuffled.insert(shuffled.begin(), current);
    nowPlayingIndex_ = 0;
    queue_ = std::move(shuffled);
    platform::NotificationCenter::defaultCenter().post(kVQDPlayerPlaylistLoadedNotification, nullptr);
    // The index moved but the player did not, so observers are told that the active player stays.
    postIndexChanged(nullptr, platform::Dictionary{
                                  {kVQDActivePlayerWillChangeUserInfo, platform::Value(false)},
                                  {kVQDPreviousActivePlayerUserInfo,
                                   platform::Value(static_cast<long long>(activePlayer_ ? activePlayer_->type() : 1))},
                              });
}

void VQDPlayerCoordinator::postIndexChanged(const void* object, platform::Dictionary userInfo) {
    platform::NotificationCenter::defaultCenter().post(kVQDNowPlayingIndexChangedNotification, object, std::move(userInfo));
}

// --- transport

std::optional<std::int64_t> VQDPlayerCoordinator::adjacentItemIndex(bool next) const {
    if (!queue_) return std::nullopt;
    const auto n = static_cast<std::int64_t>(queue_->size());
    if (n == 0) return std::nullopt;
    const std::int64_t d = next ? 1 : -1;
    std::int64_t j = nowPlayingIndex_ + d;
    // A remainder in C++ keeps the sign of the left side, so n is added before the second one.
    // With three items at index 0, previous gives -1, which becomes 2.
    if (loopMode() == LoopModeAll) return ((j % n) + n) % n;
    // Outside the "all" mode a step past an end wraps as well, and single song mode does not hold
    // back a next or previous the user asks for.
    if (j >= n) return 0;
    if (j < 0) return n - 1;
    return j;
}

void VQDPlayerCoordinator::playNextItem(PlayCompletion completion) {
    auto index = adjacentItemIndex(true);
    // There is no index without a queue or with an empty one. The completion then gets false and
    // no run is started, so a play under way is not disturbed.
    if (!index) {
        if (completion) completion(false);
        return;
    }
    playItemAtIndex(*index, std::move(completion));
}

void VQDPlayerCoordinator::playPreviousItem(PlayCompletion completion) {
    auto index = adjacentItemIndex(false);
    if (!index) {
        if (completion) completion(false);
        return;
    }
    playItemAtIndex(*index, std::move(completion));
}

void VQDPlayerCoordinator::playPreviousItemWithCompletionBlock(PlayCompletion completion) {
    playPreviousItem(std::move(completion));
}

void VQDPlayerCoordinator::playCurrentItem(PlayCompletion completion) {
    // Starts the item again through a full run, with the player chosen and the item loaded anew.
    // Continuing a paused item is the work of resume.
    playItemAtIndex(nowPlayingIndex_, std::move(completion));
}

namespace {
// The shared body of the skips: wraps under "all", else clamps and turns "single song" into "all".
std::int64_t skipTarget(VQDPlayerCoordinator& coordinator, std::int64_t base, std::int64_t offset, std::int64_t n) {
    std::int64_t t = base + offset;
    // With five items, base 4 and offset 3, the "all" mode gives 7, which wraps to 2; the clamp
    // below would give 4. With no items the target is returned as it is and the play finds it out
    // of range.
    if (coordinator.loopMode() == VQDPlayerCoordinator::LoopModeAll) return n > 0 ? ((t % n) + n) % n : t;
    // The upper bound is kept at 0 or more because clamp is undefined when the upper bound lies
    // below the lower one, as it would for an empty queue.
    t = std::clamp<std::int64_t>(t, 0, std::max<std::int64_t>(n - 1, 0));
    if (coordinator.loopMode() == VQDPlayerCoordinator::LoopModeSingleSong)
        coordinator.setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    return t;
}
} // namespace

void VQDPlayerCoordinator::quilloCommandSkipToItemWithOffset(std::int64_t offset, std::int64_t index, PlayCompletion completion) {
    if (!queue_) {
        if (completion) completion(false);
        return;
    }
    playItemAtIndex(skipTarget(*this, index, offset, static_cast<std::int64_t>(queue_->size())), std::move(completion));
}

void VQDPlayerCoordinator::skipToItemWithOffsetRelativeToCurrentWithOffset(std::int64_t offset, PlayCompletion completion) {
    quilloCommandSkipToItemWithOffset(offset, nowPlayingIndex_, std::move(completion));
}

void VQDPlayerCoordinator::skipToItemWithOffsetRelativeToLast(std::int64_t offset, PlayCompletion completion) {
    if (!queue_) {
        if (completion) completion(false);
        return;
    }
    // The offset counts from the last item, so in a queue of five -1 starts from 4 and gives 3.
    quilloCommandSkipToItemWithOffset(offset, static_cast<std::int64_t>(queue_->size()) - 1, std::move(completion));
}

void VQDPlayerCoordinator::changePlaylistItemTypeAndPlay(std::int64_t index, std::int64_t newItemType, Completion completion) {
    if (queue_ && index >= 0 && index < static_cast<std::int64_t>(queue_->size())) {
        auto& item = (*queue_)[static_cast<std::size_t>(index)];
        // Clearing the flag makes the item's own type decide the player. Left set,
        // playerTypeForPlaylistItem would go by the priorities and pass over the new type.
        item->setIgnoreItemType(false);
        item->setItemType(newItemType);
        sharedInstance()->playItemAtIndex(index, [completion](bool) {
            if (completion) completion();
        });
        return;
    }
    // An index outside the queue changes and plays nothing, but the caller still gets its
    // completion.
    if (completion) completion();
}

void VQDPlayerCoordinator::stopWithCompletionBlock(Completion completion) {
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    // Runs once the player has stopped. The queue and the active player stay, so a later
    // playItemAtIndex can use them, while resume finds a stopped player and does nothing.
    auto cleared = [weak, completion] {
        if (auto self = weak.lock()) {
            self->updateNowPlayingInfo(std::nullopt);
            self->nowPlayingIndex_ = nowPlayingIndexUndefined;
            self->postIndexChanged(self.get());
        }
        if (completion) completion();
    };
    if (activePlayer_)
        activePlayer_->stop(cleared);
    else
        cleared();
}

void VQDPlayerCoordinator::pauseWithCompletionBlock(Completion completion) {
    if (activePlayer_)
        activePlayer_->pause(std::move(completion));
    else if (completion)
        completion();
}

void VQDPlayerCoordinator::resume(Completion completion) {
    // A stopped or idle player has nothing to continue, so resume completes without a sound. The
    // check comes before the network check, so no message appears in that case.
    if (!activePlayer_ || activePlayer_->state() == VQDAudioPlayerStateStopped ||
        activePlayer_->state() == VQDAudioPlayerStateIdle) {
        if (completion) completion();
        return;
    }
    if (networkUnreachable()) {
        if (auto d = delegate()) d->showNoConnectionToast();
        if (completion) completion();
        return;
    }
    // The player is captured itself, which keeps it alive through the audio session change and the
    // wait that may follow.
    auto player = activePlayer_;
    hooks_.changeAudioSessionMixWithOthersOverrideIfNeeded([player, completion](bool switched) {
        const auto type = player->type();
        if (switched && (type == VQDPlayerServiceTypeLibrary || type == VQDPlayerServiceTypeAppleMusic))
            platform::DispatchQueue::main()->after(kMixOverrideSettleSeconds, [player, completion] { player->play(completion); });
        else
            player->play(completion);
    });
}

std::int64_t VQDPlayerCoordinator::playerState() const {
    return activePlayer_ ? activePlayer_->state() : VQDAudioPlayerStateIdle;
}
double VQDPlayerCoordinator::playbackDuration() const { return activePlayer_ ? activePlayer_->playbackDuration() : 0; }
double VQDPlayerCoordinator::currentPlaybackTime() const { return activePlayer_ ? activePlayer_->currentPlaybackTime() : 0; }
void VQDPlayerCoordinator::setCurrentPlaybackTime(double seconds) {
    if (activePlayer_) activePlayer_->setCurrentPlaybackTime(seconds);
}

bool VQDPlayerCoordinator::networkUnreachable() const {
    const long status = VQDNetworkCenter::sharedVQDNetworkCenter().defaultHostReachabilityStatus();
    // An unknown status counts as unreachable, so until reachability has been determined a play
    // ends with the no-connection message.
    return status == VQDReachabilityStatusNotReachable || status == VQDReachabilityStatusUnknown;
}

void VQDPlayerCoordinator::reachabilityChanged() {
    if (!networkUnreachable()) return;
    // Losing the network pauses whatever is playing, device songs included. When the network comes
    // back this method returns early, so playback is not resumed from here.
    if (auto player = sharedInstance()->activePlayer()) player->pause(nullptr);
}

// --- the ends of items and state reports

void VQDPlayerCoordinator::audioPlayerDidFinishPlaying(const std::optional<VQDPlayerItem>&, std::int64_t playerType,
                                                       bool failed) {
    // A former player reporting late must not move the queue.
    if (!activePlayer_ || activePlayer_->type() != playerType) return;
    // A song that could not be played to its end would otherwise just stop, unexplained.
    if (failed)
        if (auto d = delegate()) d->showUnableToPlaySongToast();
    // Logged before the index moves, so the event describes the item that has just ended.
    logTrackEnded();
    if (!queue_) return;
    const auto i = nowPlayingIndex_;
    const auto n = static_cast<std::int64_t>(queue_->size());
    if (n == 0) return;
    std::int64_t j = i;
    bool pauseWhenLoaded = false;
    switch (loopMode()) {
    // Wraps at the end: with three items, index 2 gives 3 and so 0.
    case LoopModeAll: j = (((i + 1) % n) + n) % n; break;
    case LoopModeSingleSong: j = i; break;
    case LoopModeOff:
        if (i + 1 < n)
            j = i + 1;
        else {
            // After the last item the queue returns to the first one. A run ends in playback, so
            // the pause has to wait for the completion below, and the item is left ready at its
            // start.
            j = 0;
            pauseWhenLoaded = true;
        }
        break;
    }
    // The next item can be the same one, in single song mode or in a queue of one. Trying a failed
    // item again could go on without end, so playback stops instead.
    if (j == i && failed) {
        stopWithCompletionBlock(nullptr);
        return;
    }
    playItemAtIndex(j, [pauseWhenLoaded](bool) {
        if (!pauseWhenLoaded) return;
        if (auto player = sharedInstance()->activePlayer()) player->pause(nullptr);
    });
}

void VQDPlayerCoordinator::audioPlayerStateChanged(std::int64_t playerType) {
    // A late report from a former player is dropped, because its state says nothing about the
    // current item.
    if (!activePlayer_ || activePlayer_->type() != playerType) return;
    platform::NotificationCenter::defaultCenter().post(kVQDPlayerStateChangedNotification, nullptr);
    auto item = nowPlayingItem();
    // Writing the information again refreshes the elapsed time and the rate on the lock screen. A
    // stopped player is left out, so its report does not bring back what stopWithCompletionBlock
    // clears.
    if (item && activePlayer_->state() != VQDAudioPlayerStateStopped) updateNowPlayingInfo(item->nowPlayingInfo());
}

// --- playing an item

void VQDPlayerCoordinator::playItemAtIndex(std::int64_t index, PlayCompletion completion) {
    mainSequence_.checkCalledOnValidSequence();
    auto run = std::make_shared<PlayRun>();
    run->index = index;
    run->completion = std::move(completion);
    // Raising the number makes earlier runs superseded at once. They end with false at their next
    // check, without touching the queue or the player.
    run->generation = ++playGeneration_;
    startPlay(run, true);
}

bool VQDPlayerCoordinator::superseded(const PlayRun& run) const { return run.generation != playGeneration_; }

void VQDPlayerCoordinator::startPlay(std::shared_ptr<PlayRun> run, bool checkNetwork) {
    // A remote command passes false because it has already checked the network itself.
    run->checkNetwork = checkNetwork;
    playAttemptLoop(std::move(run));
}

// Each pass tries one index; an attempt that fails before this returns asks for another pass
// instead of calling back into here, so skipping a long unplayable queue stays flat.
void VQDPlayerCoordinator::playAttemptLoop(std::shared_ptr<PlayRun> run) {
    // Reached when an attempt fails while playOnce is still running further up the stack. Flagging
    // it lets that call unwind, so a thousand unplayable items take a thousand passes and no deep
    // nesting.
    if (run->looping) {
        run->again = true;
        return;
    }
    run->looping = true;
    do {
        // Cleared before the attempt, so the flag tells about this pass alone.
        run->again = false;
        playOnce(run);
    } while (run->again && !run->completed);
    // From here on an attempt that fails later, from a callback, starts a loop of its own.
    run->looping = false;
}

void VQDPlayerCoordinator::playOnce(const std::shared_ptr<PlayRun>& run) {
    if (run->checkNetwork && networkUnreachable()) {
        if (auto d = delegate()) d->showNoConnectionToast();
        finishRun(run, false);
        return;
    }
    run->checkNetwork = true; // the skips after a remote command check again
    // The chooser is offered for an item that leaves the player open, while the flag for having
    // shown it is not set, and only if some full-song service is enabled below. Otherwise the play
    // goes straight on.
    if (queue_ && run->index >= 0 && run->index < static_cast<std::int64_t>(queue_->size()) &&
        (*queue_)[static_cast<std::size_t>(run->index)]->ignoreItemType() &&
        !coordinatorDefaults().boolForKey(kFullSongShownOnceKey)) {
        bool anyFullSong = false;
        for (auto type : {VQDPlayerServiceTypeYouTube, VQDPlayerServiceTypeSpotify, VQDPlayerServiceTypeAppleMusic})
            anyFullSong = anyFullSong || serviceEnabledForType(type);
        if (anyFullSong) {
            std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
            // Stored before the link is submitted, because the request may finish inside the call,
            // as the default hook does, and linkRequestDidFinish needs the block by then.
            selectDefaultPlayerCompletionBlock_ = [weak, run] {
                if (auto self = weak.lock()) {
                    // The user may have started something else while the chooser was open, so the
                    // run is checked again before it goes on.
                    if (self->superseded(*run))
                        self->finishRun(run, false);
                    else
                        self->startOfPlayback(run);
                }
            };
            hooks_.submitLinkRequest(kFullSongChooserLink, [weak] {
                if (auto self = weak.lock()) self->linkRequestDidFinish();
            });
            return;
        }
    }
    startOfPlayback(run);
}

void VQDPlayerCoordinator::linkRequestDidFinish() {
    // Runs once: a second finish must not start the play again.
    auto block = std::exchange(selectDefaultPlayerCompletionBlock_, nullptr);
    if (block) block();
}

void VQDPlayerCoordinator::startOfPlayback(const std::shared_ptr<PlayRun>& run) {
    if (!queue_) {
        finishRun(run, false);
        return;
    }
    // There may be no command centre, and playback goes on without it.
    if (auto center = platform::RemoteCommandCenter::sharedCommandCenter()) {
        center->previousTrackCommand().setEnabled(true);
        center->nextTrackCommand().setEnabled(true);
    }
    // This is also where a run of skips ends: after the last item fails, the index equals the
    // queue's size. The state is cleared before the completion gets false, so the caller sees no
    // active player.
    if (run->index < 0 || run->index >= static_cast<std::int64_t>(queue_->size())) {
        nowPlayingIndex_ = nowPlayingIndexUndefined;
        activePlayer_ = nullptr;
        updateNowPlayingInfo(std::nullopt);
        postIndexChanged(this);
        finishRun(run, false);
        return;
    }
    // The item is held by the run's callbacks from here on, so it stays alive if the queue is
    // replaced while a stage is waiting.
    auto item = (*queue_)[static_cast<std::size_t>(run->index)];
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    auto next = [weak, run, item] {
        auto self = weak.lock();
        if (!self) return;
        if (self->superseded(*run)) return self->finishRun(run, false);
        self->resolveItem(run, item);
    };
    // The old player is stopped before the next one is chosen, so two services do not sound
    // together.
    if (activePlayer_)
        activePlayer_->stop(next);
    else
        next();
}

void VQDPlayerCoordinator::resolveItem(const std::shared_ptr<PlayRun>& run, std::shared_ptr<VQDPlaylistItem> item) {
    auto lookup = VQDPlayerItemReverseLookupID(item->item());
    // An item that needs no reverse lookup goes to the choice of player directly.
    if (!lookup) return choosePlayer(run, std::move(item));
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    lookup->reverseLookupPeravoTrack([weak, run, item](std::shared_ptr<PeravoTrack> track) {
        auto self = weak.lock();
        if (!self) return;
        if (self->superseded(*run)) return self->finishRun(run, false);
        // The found track replaces the lookup item, so a later play of the same entry works with
        // the track. When nothing is found the item stays as it was and the choice is still tried.
        if (track) item->setItem(std::static_pointer_cast<PeravoItem>(track));
        self->choosePlayer(run, item);
    });
}

void VQDPlayerCoordinator::choosePlayer(const std::shared_ptr<PlayRun>& run, std::shared_ptr<VQDPlaylistItem> item) {
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    if (auto track = VQDPlayerItemTrack(item->item())) {
        // The identifier sits in a shared holder because the expiry handler is created before
        // begin has returned the number it must end.
        auto task = std::make_shared<platform::BackgroundTasks::Identifier>(platform::BackgroundTasks::kInvalid);
        *task = platform::BackgroundTasks::begin("VQDPlayerCoordinator track lookup",
                                                 [task] { platform::BackgroundTasks::end(*task); });
        hooks_.runTrackLookup(track, [weak, run, item, task] {
            // Ended first, so the background task is released even when the coordinator has gone
            // or the run is superseded.
            platform::BackgroundTasks::end(*task);
            auto self = weak.lock();
            if (!self) return;
            if (self->superseded(*run)) return self->finishRun(run, false);
            // Done after the lookup, so that information still missing is built from the track
            // with the catalogue's details merged in.
            self->fetchNowPlayingInfo(item);
            auto type = self->playerTypeForPlaylistItem(*item);
            // No service can play the track, so the run moves on to the next item.
            if (!type) return self->attemptFinished(run, false);
            self->prepareAudioSession(run, item, self->playerServiceOfType(*type)->player());
        });
        return;
    }
    fetchNowPlayingInfo(item);
    // Items that are not tracks are played by the service of their own type, without going through
    // the priorities. Whether that player can handle them shows when it loads them.
    if (!validType(item->itemType())) return attemptFinished(run, false);
    prepareAudioSession(run, item, playerServiceOfType(item->itemType())->player());
}

void VQDPlayerCoordinator::prepareAudioSession(const std::shared_ptr<PlayRun>& run, std::shared_ptr<VQDPlaylistItem> item,
                                               std::shared_ptr<VQDAudioPlayer> player) {
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    hooks_.changeAudioSessionMixWithOthersOverrideIfNeeded([weak, run, item, player](bool switched) {
        auto activate = [weak, run, item, player] {
            // The run is checked again here because a newer play may have started during the
            // session change or the wait.
            auto self = weak.lock();
            if (!self) return;
            if (self->superseded(*run)) return self->finishRun(run, false);
            self->activateAndLoad(run, item, player);
        };
        const auto type = player->type();
        // The wait applies only if the session was really switched and the player is one of these
        // two types; other players start at once.
        if (switched && (type == VQDPlayerServiceTypeLibrary || type == VQDPlayerServiceTypeAppleMusic))
            platform::DispatchQueue::main()->after(kMixOverrideSettleSeconds, activate);
        else
            activate();
    });
}

void VQDPlayerCoordinator::activateAndLoad(const std::shared_ptr<PlayRun>& run, std::shared_ptr<VQDPlaylistItem> item,
                                           std::shared_ptr<VQDAudioPlayer> player) {
    // Kept for the callback below, which reports the previous player after activePlayer_ has been
    // replaced.
    auto previous = activePlayer_;
    activePlayer_ = player;
    // Compared by pointer, so a new player object counts as a change even if its type is the same.
    const bool changed = !previous || previous != player;
    // Set before loading, so reports the player makes while it loads already reach the
    // coordinator.
    player->setDelegate(std::static_pointer_cast<VQDAudioPlayerDelegate>(shared_from_this()));
    nowPlayingIndex_ = run->index;
    // The player and the index are set first because this reads both: the duration and elapsed
    // time come from the new player and the queue position from the new index.
    updateNowPlayingInfo(item->nowPlayingInfo());
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    player->loadItem(item->item(), [weak, run, item, player, previous, changed](bool loaded) {
        auto self = weak.lock();
        if (!self) return;
        if (self->superseded(*run)) return self->finishRun(run, false);
        // The player and the index stay set after a failed load. The next attempt stops that
        // player before it tries the following item.
        if (!loaded) return self->attemptFinished(run, false);
        platform::Dictionary userInfo{{kVQDActivePlayerWillChangeUserInfo, platform::Value(changed)}};
        // The key is left out when there was no player before, as on the first play.
        if (previous) userInfo[kVQDPreviousActivePlayerUserInfo] = platform::Value(static_cast<long long>(previous->type()));
        self->postIndexChanged(self.get(), std::move(userInfo));
        if (changed) platform::NotificationCenter::defaultCenter().post(kVQDActivePlayerTypeChangedNotification, self.get());
        // Only a catalogue track is remembered as the last one played; videos and songs of other
        // services leave the stored track as it was.
        if (auto track = VQDPlayerItemTrack(item->item())) self->storeLastPlayedTrack(track);
        player->play([weak, run] {
            if (auto self = weak.lock()) self->attemptFinished(run, true);
        });
    });
}

void VQDPlayerCoordinator::attemptFinished(const std::shared_ptr<PlayRun>& run, bool played) {
    if (run->completed) return; // a player that completes twice
    logPlay();
    if (played) return finishRun(run, true);
    // A run that has been replaced must not go on to further items, which would fight the newer
    // play for the player.
    if (superseded(*run)) return finishRun(run, false);
    // The index does not wrap, whatever the loop mode, so a queue of unplayable items comes to an
    // end. With three items and a start at 1, the run tries 1 and 2, then finds 3 out of range and
    // ends with false.
    run->index += 1;
    playAttemptLoop(run);
}

void VQDPlayerCoordinator::finishRun(const std::shared_ptr<PlayRun>& run, bool played) {
    if (run->completed) return;
    // Marked and emptied before the completion is called, so a completion that starts another play
    // cannot cause a second call.
    run->completed = true;
    if (auto completion = std::exchange(run->completion, nullptr)) completion(played);
}

void VQDPlayerCoordinator::storeLastPlayedTrack(const std::shared_ptr<PeravoTrack>& track) {
    // The whole track is archived, not just its identifier, and replaces the one stored before.
    coordinatorDefaults().setObject(platform::Value(platform::KeyedArchiver::archivedData(platform::ArchiveNode(track))),
                                    kLastTrackPlayedKey);
    (void)coordinatorDefaults().synchronize();
}

// --- player choice

std::shared_ptr<VQDPlayerService> VQDPlayerCoordinator::playerServiceOfType(std::int64_t type) {
    // An unknown type ends the process, so a type that comes from an item or from storage has to
    // pass validType before it gets here.
    if (!validType(type)) abortWith("Unknown player type.");
    // A reference into the map, so what is assigned below is kept and later calls return the same
    // service.
    auto& service = services_[type];
    if (!service) {
        auto maker = serviceMakers().find(type);
        if (maker != serviceMakers().end() && maker->second) service = maker->second();
        // A type without a maker, or whose maker gives nothing, gets a stub, so callers can use
        // the result without a null test.
        if (!service) service = std::make_shared<VQDPlayerStubService>(type);
    }
    return service;
}

bool VQDPlayerCoordinator::serviceEnabledForType(std::int64_t type) {
    switch (type) {
    case VQDPlayerServiceTypeYouTube: return coordinatorDefaults().boolForKey(kYouTubeEnabledKey);
    case VQDPlayerServiceTypeSpotify: return hooks_.isPremiumUser();
    case VQDPlayerServiceTypeAppleMusic: {
        // A stored value is outside data: one that names no streaming service reads as none.
        std::int64_t connected = coordinatorDefaults().integerForKey(kStreamingServicesKey);
        if (connected < 0 || connected > 2) connected = 0;
        return connected == 2 && playerServiceOfType(type)->playerTypeString() == "applemusic";
    }
    default: return playerServiceOfType(type)->serviceEnabled();
    }
}

bool VQDPlayerCoordinator::canPlayPlaylistItem(const VQDPlaylistItem& item) {
    return playerTypeForPlaylistItem(item).has_value();
}

std::optional<std::int64_t> VQDPlayerCoordinator::playerTypeForPlaylistItem(const VQDPlaylistItem& item) {
    // An item that ignores its type may go to whichever service fits first; another item is tied
    // to its own type and has no fallback.
    if (item.ignoreItemType()) return playerTypeForItemFromPriorities(item.item());
    if (!validType(item.itemType())) return std::nullopt;
    auto player = playerServiceOfType(item.itemType())->player();
    if (!player->canPlayItem(item.item())) return std::nullopt;
    if (!serviceEnabledForType(player->type())) return std::nullopt;
    return item.itemType();
}

std::optional<std::int64_t> VQDPlayerCoordinator::playerTypeForItemFromPriorities(const VQDPlayerItem& item) {
    // The first type whose player accepts the item and whose service is enabled wins, so the order
    // of the list is the preference.
    for (auto type : playerPrioritiesForPeravoTrack_) {
        auto player = playerServiceOfType(type)->player();
        if (!player->canPlayItem(item)) continue;
        if (!serviceEnabledForType(player->type())) continue;
        return type;
    }
    return std::nullopt;
}

void VQDPlayerCoordinator::setDefaultPlayer(std::int64_t type, bool reportToServer, PlayCompletion completion) {
    if (!validType(type)) {
        if (completion) completion(false);
        return;
    }
    // Without a login there is no account to report to, so the choice is stored on the device and
    // counts as done.
    if (!reportToServer || !hooks_.isLoggedIn()) {
        storeDefaultPlayer(type);
        if (completion) completion(true);
        return;
    }
    const std::string interface = lowercased(playerServiceOfType(type)->playerTypeString());
    auto operation = std::make_shared<VQDGenericServerResponseGrabberOperation>(
        "connect_preferred_music_source", apiMethodURLString("setPreferredMusicSource&interface=" + interface));
    // The queue lets go of a finished operation before its completion runs on the main queue:
    // the completion keeps it, and lets go when it runs (it runs once, also when cancelled).
    auto kept = std::make_shared<std::shared_ptr<VQDGenericServerResponseGrabberOperation>>(operation);
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    operation->setCompletionBlock([weak, kept, type, completion] {
        auto self = weak.lock();
        auto op = std::exchange(*kept, nullptr);
        // No answer is no confirmation: only a reply that says "success" stores the choice.
        const bool succeeded = op && op->responseData() && !op->responseData()->empty() && !op->operationFailed();
        if (!self || !succeeded) {
            // On failure nothing is stored, so the earlier default player stays in force.
            if (completion) completion(false);
            return;
        }
        self->storeDefaultPlayer(type);
        if (completion) completion(true);
    });
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}

void VQDPlayerCoordinator::storeDefaultPlayer(std::int64_t type, bool announce) {
    defaultPlayer_ = type;
    coordinatorDefaults().setInteger(type, kDefaultPlayerKey);
    // A user's choice is announced and on disk when this returns; the quiet store is the
    // coordinator's own setup, written with the launch's other bookkeeping.
    if (announce)
        (void)coordinatorDefaults().synchronize();
    else
        coordinatorDefaults().synchronizeSoon();
    // Type numbers in the order they are tried. A chosen type is put in front and not removed
    // further back: choosing 3 gives 3, 2, 1, 3, and the repeat merely asks the same question
    // again.
    playerPrioritiesForPeravoTrack_ = {2, 1, 3};
    if (type != VQDPlayerServiceTypePreview)
        playerPrioritiesForPeravoTrack_.insert(playerPrioritiesForPeravoTrack_.begin(), type);
    // Posted after the new order is in place, so an observer that asks for a player gets an answer
    // that follows the new choice.
    if (announce) platform::NotificationCenter::defaultCenter().post(kVQDDefaultPlayerTypeChangedNotification, nullptr);
}

std::shared_ptr<VQDPeravoLyricsAligner>
VQDPlayerCoordinator::lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) {
    if (!activePlayer_) return nullptr;
    // The service of the active player provides the aligner, so the same container can give a
    // different one after the player changes.
    return playerServiceOfType(activePlayer_->type())->lyricsAlignerForMediaContainer(container);
}

std::shared_ptr<VQDPlayerUIControlsView> VQDPlayerCoordinator::controlsViewForItemAtIndex(std::int64_t index,
                                                                                          bool* outsideQueue) {
    if (!queue_ || index < 0 || index >= static_cast<std::int64_t>(queue_->size())) {
        if (outsideQueue) *outsideQueue = true;
        return nullptr;
    }
    // Null together with false here means that the item is in the queue but no service can play
    // it, or that the service gave no view.
    if (outsideQueue) *outsideQueue = false;
    auto type = playerTypeForPlaylistItem(*(*queue_)[static_cast<std::size_t>(index)]);
    if (!type) return nullptr;
    return playerServiceOfType(*type)->controlsViewForItemAtIndex(index);
}

// --- lock screen

void VQDPlayerCoordinator::updateNowPlayingInfo(const std::optional<VQDNowPlayingDictionary>& info) {
    auto center = platform::NowPlayingInfoCenter::defaultCenter();
    // Without the takeover the display is cleared even when information is given, so callers need
    // not look at the flag.
    if (!info || !takeoverLockScreen_) {
        center->setNowPlayingInfo(std::nullopt);
        return;
    }
    platform::NowPlayingInfoCenter::Info written;
    for (const auto& [key, value] : *info) written[key] = anyValue(value);
    // Playback values are written after the item's own, so they win if a key occurs in both. The
    // values carry their exact type, hence the casts below: a reader must ask for a double here
    // and a 64-bit integer for index, count and rate.
    written[platform::kMediaItemPropertyPlaybackDuration] = activePlayer_ ? activePlayer_->playbackDuration() : 0.0;
    written[platform::kNowPlayingInfoPropertyElapsedPlaybackTime] = activePlayer_ ? activePlayer_->currentPlaybackTime() : 0.0;
    written[platform::kNowPlayingInfoPropertyPlaybackQueueIndex] =
        static_cast<std::int64_t>(nowPlayingIndex_ == nowPlayingIndexUndefined ? 0 : nowPlayingIndex_);
    written[platform::kNowPlayingInfoPropertyPlaybackQueueCount] = static_cast<std::int64_t>(queue_ ? queue_->size() : 0);
    auto shared = sharedInstance()->activePlayer();
    // A paused player gives 0, and other states, or no player, give 1. The system uses the rate to
    // move the shown time on from the elapsed time written above.
    written[platform::kNowPlayingInfoPropertyPlaybackRate] =
        static_cast<std::int64_t>(shared && shared->state() == VQDAudioPlayerStatePaused ? 0 : 1);
    center->setNowPlayingInfo(std::move(written));
}

void VQDPlayerCoordinator::playlistItemNowPlayingInfoChanged(const platform::Notification& notification) {
    auto item = nowPlayingItem();
    // Compared by identity, so artwork arriving late for another queue entry does not replace what
    // is shown for the current one.
    if (item && notification.object == item.get()) updateNowPlayingInfo(item->nowPlayingInfo());
}

void VQDPlayerCoordinator::setTakeoverLockScreen(bool takeover) {
    if (takeover == takeoverLockScreen_) return;
    // Set before the display is written, since updateNowPlayingInfo reads it.
    takeoverLockScreen_ = takeover;
    if (!takeover) {
        updateNowPlayingInfo(std::nullopt);
        return;
    }
    // With nothing current there is nothing to show, so taking over leaves the display as it is
    // until the next play.
    if (nowPlayingIndex_ == nowPlayingIndexUndefined) return;
    auto item = nowPlayingItem();
    updateNowPlayingInfo(item ? item->nowPlayingInfo() : std::nullopt);
}

void VQDPlayerCoordinator::registerRemoteCommands() {
    auto center = platform::RemoteCommandCenter::sharedCommandCenter();
    commandCenter_ = center;
    std::weak_ptr<VQDPlayerCoordinator> weak = shared_from_this();
    using Status = platform::RemoteCommandHandlerStatus;
    auto add = [&](platform::RemoteCommand& command,
                   std::function<void(VQDPlayerCoordinator&, const platform::RemoteCommandEvent&)> act) {
        auto target = command.addTargetWithHandler([weak, act](const platform::RemoteCommandEvent& event) {
            // The handler reports success even when the coordinator has gone, and the command then
            // has no effect.
            if (auto self = weak.lock()) act(*self, event);
            return Status::Success;
        });
        // The command is kept as a plain pointer into the centre, which is valid only while the
        // centre exists; unregisterRemoteCommands depends on the weak reference stored above to
        // know that.
        commandTargets_.emplace_back(&command, target);
    };
    add(center->playCommand(), [](VQDPlayerCoordinator& self, const auto&) {
        self.logPlayerUIEvent("play"); // about the item the user saw
        self.resume(nullptr);
    });
    add(center->pauseCommand(), [](VQDPlayerCoordinator& self, const auto&) {
        self.logPlayerUIEvent("pause"); // about the item the user saw
        if (self.activePlayer_) self.activePlayer_->pause(nullptr);
    });
    add(center->previousTrackCommand(), [](VQDPlayerCoordinator& self, const auto&) {
        self.logPlayerUIEvent("previous"); // about the item the user saw
        self.playAdjacentFromRemoteCommand(false);
    });
    add(center->nextTrackCommand(), [](VQDPlayerCoordinator& self, const auto&) {
        self.logPlayerUIEvent("next"); // about the item the user saw
        self.playAdjacentFromRemoteCommand(true);
    });
    add(center->togglePlayPauseCommand(), [](VQDPlayerCoordinator& self, const auto&) {
        if (self.activePlayer_) self.activePlayer_->togglePlayPause();
    });
    add(center->changePlaybackPositionCommand(), [](VQDPlayerCoordinator& self, const platform::RemoteCommandEvent& event) {
        // The position is optional in the event, so an event without one is ignored.
        if (event.positionTime && self.activePlayer_) self.activePlayer_->setCurrentPlaybackTime(*event.positionTime);
    });
}

void VQDPlayerCoordinator::unregisterRemoteCommands() {
    // Only while the centre these targets were added to still exists.
    if (auto center = commandCenter_.lock())
        for (auto& [command, target] : commandTargets_) command->removeTarget(target);
    commandTargets_.clear();
}

void VQDPlayerCoordinator::playAdjacentFromRemoteCommand(bool next) {
    auto index = adjacentItemIndex(next);
    if (!index) return;
    // Checked before a run is made, so a refused skip does not raise the generation and a play
    // already under way stays current.
    if (networkUnreachable()) {
        if (auto d = delegate()) d->showNoConnectionToast();
        return;
    }
    auto run = std::make_shared<PlayRun>();
    run->index = *index;
    // The run is made here instead of through playItemAtIndex so that its first attempt can leave
    // out a second network check.
    run->generation = ++playGeneration_;
    startPlay(run, false);
}

// --- delegate and logging

std::shared_ptr<VQDPlayerCoordinatorDelegate> VQDPlayerCoordinator::delegate() const { return delegate_.lock(); }

std::optional<std::string> VQDPlayerCoordinator::screenNameForLogging() { return hooks_.screenNameForLogging(); }

void VQDPlayerCoordinator::showNoConnectionToast() {
    hooks_.showNoConnectionToast(VQULocalizedString::playerNoConnectionMessage());
}

void VQDPlayerCoordinator::showUnableToPlaySongToast() {
    hooks_.showUnableToPlaySongToast(VQULocalizedString::unableToPlayCurrentSong());
}

void VQDPlayerCoordinator::logPlayerUIEvent(const std::string& element) {
    auto item = nowPlayingItem();
    std::string id;
    // The identifier is the track's or the video's. With no current item, or one of another kind,
    // it stays empty and the event is logged all the same.
    if (item) {
        if (auto track = VQDPlayerItemTrack(item->item()))
            id = track->trackId().value_or("");
        else if (auto peravo = std::get_if<std::shared_ptr<PeravoItem>>(&item->item()))
            if (auto video = std::dynamic_pointer_cast<PeravoVideo>(*peravo)) id = video->videoID().value_or("");
    }
    auto d = delegate();
    const std::string screen = d ? d->screenNameForLogging().value_or("") : "";
    VQDPlayerEventLog::logPlayerUIEvent({id, screen, screen, "notificationBar", element, "tap", "", ""});
}

std::optional<VQDPlayerCoordinator::TrackLogValues> VQDPlayerCoordinator::trackLogValues() {
    // The event names the service of the active player, so without one there is nothing to log.
    if (!activePlayer_) return std::nullopt;
    TrackLogValues values;
    auto& e = values.event;
    if (auto item = nowPlayingItem()) {
        if (auto track = VQDPlayerItemTrack(item->item())) {
            e.vqTrackId = track->trackId().value_or("");
            // For a catalogue track the two identifiers are the same. Videos and streaming tracks
            // below fill in the service's one only, and an item of another kind leaves both and
            // the title empty.
            e.streamingServiceId = e.vqTrackId;
            e.title = track->title().value_or("");
        } else if (auto peravo = std::get_if<std::shared_ptr<PeravoItem>>(&item->item())) {
            if (auto video = std::dynamic_pointer_cast<PeravoVideo>(*peravo)) {
                e.streamingServiceId = video->videoID().value_or("");
                e.title = video->title().value_or("");
            }
        } else if (auto streaming = VQDSpotifyTrack::of(item->item())) {
            e.streamingServiceId = streaming->playableURIText();
            if (streaming->track()) e.title = streaming->track()->name.value_or("");
        }
    }
    e.queueIndex = std::to_string(sharedInstance()->nowPlayingIndex());
    e.streamingService = playerServiceOfType(activePlayer_->type())->playerTypeString();
    auto d = delegate();
    e.screenName = d ? d->screenNameForLogging().value_or("") : "";
    e.pageName = e.screenName;
    // A generic playlist keeps its name under a different method, so it is asked for first. The
    // name comes from the playlist that was loaded, also after the queue has been shuffled.
    if (auto generic = std::dynamic_pointer_cast<VQDGenericPlaylist>(originalPlaylist_))
        e.playlistName = generic->playlistName().value_or("");
    else if (originalPlaylist_)
        e.playlistName = originalPlaylist_->name().value_or("");
    return values;
}

void VQDPlayerCoordinator::logPlay() {
    auto values = trackLogValues();
    if (!values) return;
    VQDPlayerEventLog::logTrackPlayed(values->event);
    // Two counters go up by one, in the defaults and in the event log. For the device library,
    // whose type text is "library", they are "library plays" and "total plays".
    for (const std::string& key : {values->event.streamingService + " plays", std::string(kTotalPlaysKey)}) {
        coordinatorDefaults().setInteger(coordinatorDefaults().integerForKey(key) + 1, key);
        VQDPlayerEventLog::incrementValueBy(1, key);
    }
    // Read once, so the event log and the defaults hold the same moment.
    const auto now = platform::Date::now();
    VQDPlayerEventLog::setValue(now, kLastTrackPlayedDateKey);
    coordinatorDefaults().setObject(platform::Value(now), kLastTrackPlayedDateKey);
}

void VQDPlayerCoordinator::logTrackEnded() {
    // The values are gathered from the current index and player, so this has to run before either
    // changes.
    if (auto values = trackLogValues()) VQDPlayerEventLog::logTrackEnded(values->event);
}
