/*
 * Turns assistant commands into calls on the shared player coordinator. A command is usually
 * checked against the current queue and player state, its success or failure text is spoken, and
 * the playback change is made in the callback that follows the speech. Since that callback can run
 * much later, lambdas hold the command and lists by value and fetch the coordinator's state again
 * where it matters. The completion is passed down each path and must be run once at its end,
 * whether or not playback succeeded.
 */
#include "Classes/assistant/VQFQuilloCommand+Playback.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDPlayerServiceType.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/assistant/UIViewController+Varnello1.h"
#include "Classes/assistant/VQUQuilloResponseHooks.h"
#include "Classes/assistant/VQUTextToSpeech.h"
#include "Classes/streaming/VQUStreamingService.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <any>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

using Items = std::vector<std::shared_ptr<VQDPlaylistItem>>;
// The argument names under which a command carries its two spoken answers.
constexpr const char* kSuccess = VQFQuilloCommandArg::sayUponSuccessArgName;
constexpr const char* kFailure = VQFQuilloCommandArg::sayUponFailureArgName;

std::shared_ptr<VQDPlayerCoordinator> playbackCoordinator() { return VQDPlayerCoordinator::sharedInstance(); }

// Treats an empty argument like a missing one, so callers test for one case only.
std::optional<std::string> nonEmptyText(const VQFQuilloCommand& command, const std::string& name) {
    auto value = quilloTextArgument(command, name);
    return value && !value->empty() ? value : std::nullopt;
}

// The conversion returns a number even for a word it does not know, so `exists` decides whether
// that number means anything.
std::optional<std::int64_t> knownPlayerType(const std::string& word) {
    bool exists = false;
    const auto type = VQDPlayerCoordinator::playerTypeFromString(word, &exists);
    return exists ? std::optional<std::int64_t>(type) : std::nullopt;
}

// A missing option means no shuffle.
bool shuffleOption(const VQFQuilloCommand& command) {
    auto value = quilloTextArgument(command, "option_shuffle");
    return value && platform::Value(*value).boolValue();
}

// Without the option the coordinator's loop mode stays as the user left it.
void applyRepeatOption(const VQFQuilloCommand& command) {
    if (auto repeat = nonEmptyText(command, "option_repeat"))
        playbackCoordinator()->setLoopMode(VQDPlayerCoordinator::loopModeFromString(*repeat));
}

// Whether the service of the type can play the item and is switched on for the user.
bool serviceUsable(std::int64_t type, const VQDPlayerItem& item) {
    // The probe is a temporary playlist item pinned to `type`; the caller's item is not changed by
    // asking.
    return playbackCoordinator()->canPlayPlaylistItem(VQDPlaylistItem(type, item, false));
}

// Loads the items without starting, applies the repeat option, then plays the one at index.
void loadAndPlay(std::shared_ptr<VQFQuilloCommand> command, Items items, std::int64_t index, std::function<void()> completion) {
    playbackCoordinator()->loadPlaylist(VQDGenericPlaylist::initWithPlaylistItems(std::move(items), std::nullopt),
                                        shuffleOption(*command), false, [command, index, completion] {
                                            // Runs once the list is loaded, because the index
                                            // refers to the new queue and not to the one it
                                            // replaces.
                                            applyRepeatOption(*command);
                                            // The played flag is dropped: the command is complete
                                            // even when the item could not start.
                                            playbackCoordinator()->playItemAtIndex(index, [completion](bool) { completion(); });
                                        });
}

bool hasPlayingItem() { return playbackCoordinator()->nowPlayingItem() != nullptr; }
// Reads as 0 when there is no active player, so callers need no null check.
std::int64_t activeState() {
    auto player = playbackCoordinator()->activePlayer();
    return player ? player->state() : 0;
}

// The result failure: the written response is replaced (or cleared), the failure text spoken.
void resultFailure(const VQFQuilloCommand& command, std::function<void()> completion) {
    // A command without failure text passes none here, which clears the overlay instead of leaving
    // an answer that no longer holds.
    quilloUpdateWrittenResponse(quilloTextArgument(command, kFailure));
    quilloSpeak(quilloTextArgument(command, kFailure), std::move(completion));
}

// A whole number from the server's text or number; none for anything else.
std::optional<std::int64_t> integerReading(const std::any& value) {
    const auto* v = std::any_cast<platform::Value>(&value);
    // The argument holds some other type than a server value, such as a resolved object list.
    if (!v) return std::nullopt;
    if (v->isInteger()) return v->integerValue();
    // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN and the infinities have no
    // integer form and fall through to the text check, which turns them away.
    if (v->isReal() && std::isfinite(v->doubleValue())) return static_cast<std::int64_t>(v->doubleValue());
    if (!v->isString()) return std::nullopt;
    const std::string s = *v->stringValue();
    // `strtoll` sets `errno` on overflow but does not clear it on success, so a leftover ERANGE
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(s.c_str(), &end, 10);
    // `end` still at the start means no digits were read, as with "next" or an empty text. ERANGE
    // covers values beyond 64 bits, such as "99999999999999999999". A text like "-2" passes both
    // tests and gives -2.
    if (end == s.c_str() || errno == ERANGE) return std::nullopt;
    return parsed;
}

std::optional<double> doubleReading(const VQFQuilloCommand& command, const std::string& name) {
    auto arg = command.argWithName(name);
    const auto* v = arg ? std::any_cast<platform::Value>(&arg->value()) : nullptr;
    // Booleans, lists and other kinds of value count as no reading, which lets `seek` go on to its
    // next argument.
    if (!v || !(v->isNumber() || v->isString())) return std::nullopt;
    return v->doubleValue();
}

// Moves by a number of items from a reference point, either the playing item or the end of the
// queue. The command is held by shared pointer because both the speech and the skip finish later
// and may still need its failure text.
void skip(std::shared_ptr<VQFQuilloCommand> command, std::function<void()> completion) {
    auto offsetArg = command->argWithName("offset");
    // With no offset there is nothing to do, and the command ends without speaking.
    if (!offsetArg) return completion();
    const auto& queue = playbackCoordinator()->queue();
    // Checked before speaking, so the success text is not heard when there is no queue to move in.
    if (!queue || queue->empty() || activeState() == VQDAudioPlayerStateStopped) return resultFailure(*command, completion);
    const auto relativeTo = quilloTextArgument(*command, "relative_to");
    // A missing `relative_to` compares unequal to both words, so it ends here as well.
    if (relativeTo != "current" && relativeTo != "tail") return completion();
    quilloSpeak(quilloTextArgument(*command, kSuccess), [command, offsetArg, relativeTo, completion] {
        // Read after the speech, since the playing item may have changed while it ran.
        std::int64_t reference = playbackCoordinator()->nowPlayingIndex();
        if (relativeTo == "tail") {
            // The queue is fetched again for the same reason. It may have been emptied meanwhile,
            // and size minus one would then give -1.
            const auto& now = playbackCoordinator()->queue();
            if (!now || now->empty()) return resultFailure(*command, completion);
            // The last index: a queue of 5 gives reference 4, and an offset of -1 is then counted
            // from there.
            reference = static_cast<std::int64_t>(now->size()) - 1;
        }
        // An offset without a whole-number reading cannot say where to go.
        const auto offset = integerReading(offsetArg->value());
        if (!offset) return resultFailure(*command, completion);
        playbackCoordinator()->quilloCommandSkipToItemWithOffset(*offset, reference, [command, completion](bool played) {
            if (played)
                completion();
            else
                resultFailure(*command, completion);
        });
    });
}

void seek(std::shared_ptr<VQFQuilloCommand> command, std::function<void()> completion) {
    // The target is worked out from the position at the time of the command, before the speech, so
    // time that passes while the assistant talks does not shift it.
    auto player = playbackCoordinator()->activePlayer();
    const double duration = player ? player->playbackDuration() : 0;
    double target = player ? player->currentPlaybackTime() : 0;
    // An absolute position wins when both are given. A relative one is added to the current time:
    // 30 at 100 seconds gives 130.
    if (auto absolute = doubleReading(*command, "absolute"))
        target = *absolute;
    else if (auto relative = doubleReading(*command, "relative"))
        target += *relative;
    // Keeps the target between 0 and the duration. Going back 30 from 10 gives -20 and becomes 0,
    // while 240 in a track of 200 becomes 200. The test is written as a negation so that NaN,
    // which compares false with everything, also ends at 0.
    if (!(target > 0))
        target = 0;
    else if (target >= duration)
        target = duration;
    quilloSpeak(quilloTextArgument(*command, kSuccess), [target, completion] {
        // The position is set from the callback of `resume`, on the player active by then, which
        // need not be the one measured above.
        playbackCoordinator()->resume([target, completion] {
            if (auto active = playbackCoordinator()->activePlayer()) active->setCurrentPlaybackTime(target);
            completion();
        });
    });
}

void playWithPreferredSource(const VQFQuilloCommand& command, std::function<void()> completion) {
    auto item = playbackCoordinator()->nowPlayingItem();
    auto source = nonEmptyText(command, "preferred_music_source_id");
    auto type = source ? knownPlayerType(*source) : std::nullopt;
    // Three things must hold before the source is switched: an item is playing, the word names a
    // known type, and that service can play the item. Otherwise playback resumes from the source
    // it already has.
    if (item && type && serviceUsable(*type, item->item())) {
        // The type only counts once the item stops ignoring it, so the two setters belong
        // together.
        item->setIgnoreItemType(false);
        item->setItemType(*type);
        // Playing the same index again restarts the item with its new type; a plain resume would
        // carry on with the old source.
        playbackCoordinator()->playItemAtIndex(playbackCoordinator()->nowPlayingIndex(), [completion](bool) { completion(); });
        return;
    }
    playbackCoordinator()->resume(nullptr);
    completion();
}

// Speaks the success text and then acts, or gives the failure response.
void whenPossible(bool possible, std::shared_ptr<VQFQuilloCommand> command, std::function<void()> completion,
                  std::function<void(std::function<void()>)> action) {
    // `possible` was decided by the caller before any speech, and `action` does not run when it is
    // false. An action receives the completion and has to run it itself.
    if (!possible) return quilloFailureResponse(*command, std::move(completion));
    quilloSpeak(quilloTextArgument(*command, kSuccess), [action, completion] { action(completion); });
}

} // namespace

void quilloPlaySongs(const std::shared_ptr<VQFQuilloCommand>& command, std::function<void()> completion) {
    auto arg = command->argWithName("track_list_object_name");
    // The pointer form of `any_cast` gives null on a type mismatch instead of throwing, so a
    // missing argument and one of another type share the failure path.
    const auto* tracks = arg ? std::any_cast<std::vector<std::shared_ptr<PeravoTrack>>>(&arg->value()) : nullptr;
    if (!tracks) return quilloSpeak(quilloTextArgument(*command, kFailure), std::move(completion));
    Items items;
    const auto preferred = nonEmptyText(*command, "preferred_service");
    // An unknown service word is treated like no preference.
    const auto type = preferred ? knownPlayerType(*preferred) : std::nullopt;
    // Null tracks are left out. With a known preference the items carry that type and a false
    // flag, the same form `serviceUsable` probes with; otherwise they carry type 1 and a true
    // flag.
    for (const auto& track : *tracks)
        if (track)
            items.push_back(std::make_shared<VQDPlaylistItem>(type.value_or(1),
                                                              VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)), !type));
    quilloSpeak(quilloTextArgument(*command, kSuccess),
                [command, items, completion] { loadAndPlay(command, items, 0, completion); });
}

void quilloPlayerCommand(const std::shared_ptr<VQFQuilloCommand>& command, std::function<void()> completion) {
    // Both flags are taken once, before speech starts, so the answer spoken and the action chosen
    // rest on the same player state.
    const bool stopped = activeState() == VQDAudioPlayerStateStopped;
    const bool playing = activeState() == VQDAudioPlayerStatePlaying;
    switch (command->subtype()) {
    case VQFQuilloCommandSubtype::play:
        // A paused item qualifies, a stopped one does not: only the stopped state is excluded.
        return whenPossible(hasPlayingItem() && !stopped, command, std::move(completion),
                            [command](std::function<void()> done) { playWithPreferredSource(*command, std::move(done)); });
    case VQFQuilloCommandSubtype::stop:
        // Stopping and pausing need a player that is really playing, so repeating either command
        // gives the failure response.
        return whenPossible(hasPlayingItem() && playing, command, std::move(completion),
                            [](std::function<void()> done) { playbackCoordinator()->stopWithCompletionBlock(std::move(done)); });
    case VQFQuilloCommandSubtype::pause:
        // Not returned directly like its neighbours, because the speech setting below has to be
        // changed after the speech has been requested.
        whenPossible(hasPlayingItem() && playing, command, std::move(completion),
                     [](std::function<void()> done) { playbackCoordinator()->pauseWithCompletionBlock(std::move(done)); });
        // The end of this speech must not resume the player the command pauses.
        if (hasPlayingItem() && playing) VQUTextToSpeech::sharedInstance()->setShouldPlayPlayerAfterCompletion(false);
        return;
    case VQFQuilloCommandSubtype::resume:
        return whenPossible(hasPlayingItem() && !stopped, command, std::move(completion), [](std::function<void()> done) {
            // Nothing waits for the resume, so `done` runs straight after the request.
            playbackCoordinator()->resume(nullptr);
            done();
        });
    case VQFQuilloCommandSubtype::shuffle: {
        const auto& queue = playbackCoordinator()->queue();
        // Needs only a filled queue; the player may be paused or stopped.
        return whenPossible(queue && !queue->empty(), command, std::move(completion), [](std::function<void()> done) {
            playbackCoordinator()->shuffleCurrentQueue();
            done();
        });
    }
    case VQFQuilloCommandSubtype::repeat: {
        const auto mode = quilloTextArgument(*command, "mode");
        if (!mode) return completion();
        // This callback does not run the completion, which is called below as soon as the speech
        // has been requested. Running it in both places would break the once-only rule.
        quilloSpeak(quilloTextArgument(*command, kSuccess), [mode] {
            playbackCoordinator()->setLoopMode(VQDPlayerCoordinator::loopModeFromString(*mode));
            playbackCoordinator()->resume(nullptr);
        });
        return completion();
    }
    case VQFQuilloCommandSubtype::skip: return skip(command, std::move(completion));
    case VQFQuilloCommandSubtype::seek:
        if (!hasPlayingItem() || stopped) return quilloFailureResponse(*command, std::move(completion));
        return seek(command, std::move(completion));
    // A command that was not recognised ends silently, without a failure text.
    case VQFQuilloCommandSubtype::unknown: return completion();
    }
    // Reached when the subtype matches no case, so the caller still gets its completion.
    completion();
}

// Settles which service should play the item, then speaks and plays. The two lambdas are the
// shared ending: `respond` picks and speaks the answer, and `markAndPlay` applies the service and
// loads the list. The code after them only decides what to pass on, or leaves early when another
// service is connected.
void playPlaylistItemHonoringPreferredServiceValue(const std::shared_ptr<VQFQuilloCommand>& command,
                                                   const std::shared_ptr<VQDPlaylistItem>& item, const Items& playlist,
                                                   std::function<void()> completion) {
    auto markAndPlay = [command, item, playlist, completion](std::optional<std::int64_t> preferred) {
        // Looks for the same object, not an equal item. One that is not in the list, or null,
        // starts the list at index 0.
        const auto found = std::find(playlist.begin(), playlist.end(), item);
        const std::int64_t index = found == playlist.end() ? 0 : found - playlist.begin();
        // The type is pinned only when that service can play the item; otherwise the item keeps
        // its own settings and is still played.
        if (preferred && item && serviceUsable(*preferred, item->item())) {
            item->setIgnoreItemType(false);
            item->setItemType(*preferred);
        }
        loadAndPlay(command, playlist, index, completion);
    };
    auto respond = [command, item, markAndPlay](std::optional<std::int64_t> preferred) {
        // A failure is announced only when no service was passed and the priorities offer none for
        // the item either.
        const bool none = !preferred && (!item || !playbackCoordinator()->playerTypeForItemFromPriorities(item->item()));
        const auto say = quilloTextArgument(*command, none ? kFailure : kSuccess);
        if (none) quilloUpdateWrittenResponse(say);
        quilloSpeak(say, [markAndPlay, preferred] { markAndPlay(preferred); });
    };
    const auto preferredWord = nonEmptyText(*command, "preferred_service");
    if (!preferredWord) return respond(std::nullopt);
    const auto type = knownPlayerType(*preferredWord);
    // The user named a service that is not known here, so the item is offered as a preview.
    if (!type) return respond(VQDPlayerServiceTypePreview);
    auto manager = VQUStreamingServiceManager::sharedInstance();
    auto service = playbackCoordinator()->playerServiceOfType(*type);
    auto streaming = service ? manager->streamingServiceWithTypeString(service->playerTypeString()) : nullptr;
    // A player type with no streaming service behind it has no account to check and can be used at
    // once.
    if (!streaming) return respond(*type);
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Availability is the general rule. Apple Music and Spotify are judged by the user's own
    // stored switch instead, which replaces the first answer.
    bool switchedOn = streaming->isAvailable();
    if (streaming->serviceType() == VQUStreamingServiceType::appleMusic) switchedOn = defaults.boolForKey("AppleMusicEnabled");
    if (streaming->serviceType() == VQUStreamingServiceType::spotify)
        switchedOn = defaults.boolForKey("spotify_integration_enabled");
    if (!switchedOn) return respond(VQDPlayerServiceTypePreview);
    const auto connected = manager->activeServiceType();
    // The wanted service is already the connected one, so nothing has to be set up.
    if (connected == streaming->serviceType()) return respond(*type);
    // A different service is connected. The user is told which one, and the command ends without
    // playing or switching.
    if (connected != VQUStreamingServiceType::none) {
        std::string name = connected == VQUStreamingServiceType::spotify      ? "Spotify"
                           : connected == VQUStreamingServiceType::appleMusic ? "Apple Music"
                                                                              : manager->activeService()->displayName();
        const std::string message = "You are currently connected to " + name;
        quilloUpdateWrittenResponse(message);
        return quilloSpeak(message, std::move(completion));
    }
    // No service is connected yet, so the answer is spoken while the connection is being made. The
    // later path calls `markAndPlay` and not `respond`, or the text would be heard twice.
    quilloSpeak(quilloTextArgument(*command, kSuccess), nullptr);
    std::optional<std::string> trackID;
    if (auto track = item ? VQDPlayerItemTrack(item->item()) : nullptr) trackID = track->trackId();
    // The item is passed on without a preferred type, so its own settings are left alone. A failed
    // connection ends the command without playing.
    manager->choosePlaylistServiceWithTrackIDForLogging(trackID.value_or(""), true, [markAndPlay, completion](bool success) {
        if (success)
            markAndPlay(std::nullopt);
        else
            completion();
    });
}
