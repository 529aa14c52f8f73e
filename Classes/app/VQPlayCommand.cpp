#include "Classes/app/VQPlayCommand.h"
#include "Classes/app/VQSearchListing.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VQPlayLyricsPrinter.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/recognition/VQDAudioIO.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "PlayerSDK/VQDAudioStreamPlayer.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TerminalText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioPlaybackSink.h"
#include "platform/media/SoundDevices.h"
#include "platform/media/StreamPlayer.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <optional>

namespace {

const char* stateName(std::int64_t state) {
    switch (state) {
    case VQDAudioPlayerStateIdle: return "idle";
    case VQDAudioPlayerStateStopped: return "stopped";
    case VQDAudioPlayerStateLoading: return "loading";
    case VQDAudioPlayerStatePlaying: return "playing";
    case VQDAudioPlayerStatePaused: return "paused";
    default: return "unknown";
    }
}

platform::StreamOutput outputFor(const VQPlayCommand::Options& options) {
    if (!options.outputFile.empty()) return {platform::StreamOutput::Kind::File, options.outputFile.string()};
    if (options.outputDevice.empty() || options.outputDevice == "default") return {};
    return {platform::StreamOutput::Kind::Device, options.outputDevice};
}

// The search to play: the one with the sync ID, else the newest with a result (with a recording
// when its recording is asked for).
std::shared_ptr<PeravoQuery> chosenSearch(const std::vector<std::shared_ptr<PeravoQuery>>& queries, const std::string& id,
                                          bool recording) {
    if (!id.empty()) return VQSearchListing::find(queries, id);
    auto found = std::find_if(queries.begin(), queries.end(), [&](const auto& query) {
        return recording ? query->readAudioData().has_value() : query->numResults() > 0;
    });
    return found == queries.end() ? nullptr : *found;
}

// The recording plays on the audio manager's unit rather than on a stream.
platform::Status useRecordingOutput(const VQPlayCommand::Options& options) {
    auto io = VQSession::sharedInstance()->audioManager()->audioIO();
    if (!options.outputFile.empty()) {
        io->setPlaybackSink(platform::AudioPlaybackSink::fileSink(options.outputFile));
        return {};
    }
    const bool system = options.outputDevice.empty() || options.outputDevice == "default";
    auto sink = platform::AudioPlaybackSink::deviceSink(system ? std::nullopt : std::optional(options.outputDevice));
    if (!sink) return sink.error();
    io->setPlaybackSink(std::move(sink).value());
    return {};
}

std::vector<std::shared_ptr<PeravoItem>> tracksOf(PeravoQuery& query) {
    std::vector<std::shared_ptr<PeravoItem>> tracks;
    auto results = query.readResults();
    if (!results) return tracks;
    for (const auto& item : results->array())
        if (std::dynamic_pointer_cast<PeravoTrack>(item)) tracks.push_back(item);
    return tracks;
}

std::string nowPlayingText(const std::optional<VQDNowPlayingDictionary>& info) {
    auto text = [&](const char* key) {
        auto found = info ? info->find(key) : VQDNowPlayingDictionary::const_iterator{};
        const auto* value = info && found != info->end() ? std::get_if<std::string>(&found->second) : nullptr;
        return value ? *value : std::string();
    };
    return text(VQDNowPlayingPropertyTitle) + " - " + text(VQDNowPlayingPropertyArtist);
}

struct PlaySelection {
    VQDPlaylist::Items entries;
    std::optional<std::string> name;
    std::string description; // for messages: "the search", "the playlist Evening"
};

// The playlist of that name of the device library or the streaming service, as queue entries.
std::optional<PlaySelection> playlistEntries(std::int64_t type, const std::string& name, VQCommandIO& io) {
    auto service = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(type);
    const std::string source = type == VQDPlayerServiceTypeLibrary ? "the music library" : "the streaming service";
    // Shared with the completion, which may come after the wait has given up.
    struct Listed {
        bool done = false;
        std::optional<VQDPlayerService::Playlists> playlists;
    };
    auto listed = std::make_shared<Listed>();
    service->loadPlaylists(50, [listed](auto, auto found, auto) { *listed = {true, std::move(found)}; });
    io.wait([&] { return listed->done; }, VQPlayCommand::kMaximumTrackWait);
    const auto playlists = listed->playlists;
    if (!playlists) {
        io.err << "varnello: " << source << "'s playlists cannot be read\n";
        return std::nullopt;
    }
    for (const auto& playlist : *playlists) {
        if (playlist->name() != name) continue;
        // Shared with the completion, which may come after the wait has given up.
        struct Loaded {
            bool done = false;
            VQDPlaylist::Items items;
            std::optional<platform::Error> failure;
        };
        auto loaded = std::make_shared<Loaded>();
        playlist->loadItems([loaded](const VQDPlaylist::Items& items, auto, const std::optional<platform::Error>& failed) {
            *loaded = {true, items, failed};
        });
        // Songs that could not be fetched are no empty playlist.
        if (!io.wait([&] { return loaded->done; }, VQPlayCommand::kMaximumTrackWait)) {
            io.err << "varnello: the songs of the playlist " << platform::terminalText(name) << " did not come from " << source
                   << " within " << VQPlayCommand::kMaximumTrackWait << " s\n";
            return std::nullopt;
        }
        if (loaded->failure) {
            io.err << "varnello: the songs of the playlist " << platform::terminalText(name) << " cannot be fetched from "
                   << source << ": " << platform::terminalText(loaded->failure->localizedDescription()) << '\n';
            return std::nullopt;
        }
        return PlaySelection{loaded->items, name, "the playlist " + name};
    }
    io.err << "varnello: no playlist " << name << " with songs in " << source << "\n";
    return std::nullopt;
}

std::optional<PlaySelection> entriesToPlay(const VQPlayCommand::Options& options, VQCommandIO& io) {
    if (!options.playlist.empty()) return playlistEntries(VQDPlayerServiceTypeLibrary, options.playlist, io);
    if (!options.streamingPlaylist.empty()) return playlistEntries(VQDPlayerServiceTypeSpotify, options.streamingPlaylist, io);
    if (!options.video.empty())
        return PlaySelection{{VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeYouTube, VQDPlayerItem(options.video))},
                             std::nullopt,
                             "the video " + options.video};
    auto queries = VQDSearchHistoryRecords::allQueries();
    if (!queries) {
        io.err << "varnello: the search history cannot be read: " << queries.error().localizedDescription() << '\n';
        return std::nullopt;
    }
    auto search = chosenSearch(*queries, options.search, options.query);
    if (!search) {
        io.err << (!options.search.empty() ? "varnello: no search " + options.search + "\n"
                   : options.query         ? std::string("varnello: no search with a recording\n")
                                           : std::string("varnello: no search with a result\n"));
        return std::nullopt;
    }
    PlaySelection selection{{}, search->syncID(), "search " + search->syncID().value_or("")};
    if (!options.query) {
        for (const auto& track : tracksOf(*search)) selection.entries.push_back(VQDPlaylistItem::initWithItem(track));
        return selection;
    }
    if (auto output = useRecordingOutput(options); !output) {
        io.err << "varnello: " << output.error().description << '\n';
        return std::nullopt;
    }
    selection.entries.push_back(VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeQuery, search));
    return selection;
}

// Opens the full-screen player over the playing item as the mini player does and draws the
// window once its backdrop shows.
bool drawFullScreenPlayer(const std::filesystem::path& png, VQCommandIO& io) {
    const auto& floaty = VQDPlayerUI::sharedInstance()->floatyPlayer();
    auto presenter = floaty->vcForFullScreenPlayerVCPresentation();
    if (!presenter) {
        io.err << "varnello: the application shows no screen to open the player over\n";
        return false;
    }
    // The player's first opening shows a coach mark over it: the player is drawn as the user sees
    // it once the mark is tapped away, and the mark stays due for the user's own first opening.
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    const bool markSeen = defaults.boolForKey(VQUPlayerFullScreenViewController::kPlayerTutorialKey);
    floaty->presentFullScreenPlayer();
    const auto player = [&presenter] {
        return std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(presenter->presentedViewController());
    };
    const auto shown = [&player] {
        auto screen = player();
        if (auto window = platform::Window::keyWindow()) window->layoutIfNeeded();
        return screen && screen->isVisible() && screen->blurImgView()->image();
    };
    if (!io.wait(shown, VQPlayCommand::kSnapshotWait))
        io.err << "varnello: the full-screen player is drawn before it is complete\n";
    if (auto screen = player(); screen && screen->calloutTutorial()) {
        screen->dismissTutorial(nullptr);
        if (!io.wait([&screen] { return !screen->calloutTutorial(); }, VQPlayCommand::kSnapshotWait))
            io.err << "varnello: the player's coach mark did not close\n";
    }
    if (!markSeen) defaults.setBool(false, VQUPlayerFullScreenViewController::kPlayerTutorialKey);
    auto window = platform::Window::keyWindow();
    auto written = window ? platform::ViewRenderer::renderToPNG(*window, png, 2)
                          : platform::Status(platform::Error("VarnelloErrorDomain", 2, "the application shows no window"));
    if (!written) {
        io.err << "varnello: " << written.error().localizedDescription() << '\n';
        return false;
    }
    return true;
}

} // namespace

int VQPlayCommand::run(const Options& options, VQCommandIO& io) {
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return Failure;
    }
    if (!application.waitForDataMigration(io.wait, kMaximumTrackWait)) {
        io.err << "varnello: the data migration did not finish\n";
        return Failure;
    }
    auto selection = entriesToPlay(options, io);
    if (!selection) return Failure;
    const auto& entries = selection->entries;
    if (options.index < 0 || options.index >= static_cast<std::int64_t>(entries.size())) {
        io.err << "varnello: " << selection->description << " has " << entries.size() << " entries; --index " << options.index
               << " is outside them\n";
        return Failure;
    }
    // Without a sound output nothing would be heard, though the streams would play to their end.
    if (outputFor(options).kind == platform::StreamOutput::Kind::Default && !options.query) {
        auto sound = platform::SoundSystem::open();
        auto device = sound ? (*sound)->outputDevice(std::nullopt) : platform::Result<platform::SoundDevice>(sound.error());
        if (!device) {
            io.err << "varnello: no sound output: " << device.error().description
                   << " (--output-file FILE writes the sound to a file)\n";
            return NothingPlayed;
        }
    }
    platform::StreamOutput::setCurrent(outputFor(options));
    // The first play would ask, on a screen, which service plays full songs; nobody can answer it
    // here, so the run plays with the default player (registered for this run only, not stored).
    platform::UserDefaults::standardUserDefaults().registerDefaults(
        {{"listen_full_song_selection_shown_once", platform::Value(true)}});

    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto hooks = coordinator->hooks();
    hooks.showUnableToPlaySongToast = [&io](const std::string& text) { io.err << platform::terminalText(text) << '\n'; };
    hooks.showNoConnectionToast = hooks.showUnableToPlaySongToast;
    coordinator->setHooks(hooks);

    // Follows the queue: each new entry is printed once; moving back to an earlier entry (the
    // queue wrapping after its last track) ends the run.
    std::int64_t lastIndex = -1;
    bool everPlayed = false, ended = false;
    std::int64_t lastState = -1;
    std::int64_t playingIndex = -1; // the entry last seen playing
    // A stream that fails says why: the queue moves on without a word. A failure is the entry's
    // the queue is on when it is told, so the queue's moves tell it first.
    auto previews = VQDAudioStreamPlayer::sharedInstance();
    std::int64_t failuresTold = previews->failureCount();
    std::int64_t failedIndex = -1; // the entry whose stream failed last
    bool outputFailed = false;     // the sound did not reach the output file: the run failed
    const auto tellFailures = [&] {
        if (previews->failureCount() == failuresTold) return;
        failuresTold = previews->failureCount();
        outputFailed = outputFailed || previews->lastFailure().find(platform::StreamOutput::kFileFailure) != std::string::npos;
        // A stream refused as it loads fails before the queue has told its first move: the failure
        // is the first entry's.
        failedIndex = lastIndex >= 0 ? lastIndex : options.index;
        io.err << "varnello: " << platform::terminalText(previews->lastFailure()) << '\n';
    };

    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ScopedObserver indexObserver(
        center, center.addObserver(kVQDNowPlayingIndexChangedNotification, nullptr, [&](const platform::Notification&) {
            tellFailures();
            const auto index = coordinator->nowPlayingIndex();
            if (index == VQDPlayerCoordinator::nowPlayingIndexUndefined) return;
            if (index <= lastIndex) {
                ended = true;
                return;
            }
            lastIndex = index;
            auto item = coordinator->nowPlayingItem();
            auto track = item ? VQDPlayerItemTrack(item->item()) : nullptr;
            const auto player = coordinator->activePlayer();
            const std::string service = player ? coordinator->playerServiceOfType(player->type())->playerTypeString() : "";
            if (track)
                io.out << platform::terminalText(track->title().value_or("")) << " - "
                       << platform::terminalText(track->artistName().value_or("")) << " (" << service << ")" << std::endl;
            else if (options.query)
                io.out << "Recording of " << selection->description << " (" << service << ")" << std::endl;
            else if (!options.video.empty())
                io.out << "Video " << options.video << " (" << service << ")" << std::endl;
            else if (const auto* described = item ? VQDPlayerItemNowPlayingInfo(item->item()) : nullptr)
                io.out << platform::terminalText(nowPlayingText(described->nowPlayingInfo(nullptr))) << " (" << service << ")"
                       << std::endl;
        }));
    // After the index observer, so that a track's lyrics follow its title.
    auto lyrics = options.lyrics ? VQPlayLyricsPrinter::create(io.out) : nullptr;
    platform::ScopedObserver stateObserver(
        center, center.addObserver(kVQDPlayerStateChangedNotification, nullptr, [&](const platform::Notification&) {
            const auto state = coordinator->playerState();
            if (state == lastState) return;
            lastState = state;
            // A video reads playing as soon as it is asked to, before its sound has started: only
            // its sound's end says it played.
            everPlayed = everPlayed || (state == VQDAudioPlayerStatePlaying && options.video.empty());
            if (state == VQDAudioPlayerStatePlaying) playingIndex = lastIndex;
            io.err << "varnello: " << stateName(state) << '\n';
            // The last track's end stops the queue: nothing follows it. A loaded recording reads
            // stopped before it plays.
            const bool last = lastIndex + 1 == static_cast<std::int64_t>(entries.size());
            if (state == VQDAudioPlayerStateStopped && last && (everPlayed || !options.query)) ended = true;
        }));

    // A stream that played to its end played, however briefly its playing state lasted.
    platform::ScopedObserver endObserver(center, center.addObserver(platform::StreamPlayerItemDidPlayToEndTimeNotification,
                                                                    nullptr, [&](const platform::Notification&) {
                                                                        everPlayed = true;
                                                                        playingIndex = lastIndex;
                                                                    }));

    // The player counts a network not yet reported as down: a run started before the first
    // report would be refused as offline.
    auto& network = VQDNetworkCenter::sharedVQDNetworkCenter();
    io.wait([&] { return network.defaultHostReachabilityStatus() != VQDReachabilityStatusUnknown; }, kReachabilityWait);
    std::optional<bool> started;
    coordinator->loadPlaylist(VQDGenericPlaylist::initWithPlaylistItems(entries, selection->name), false, false,
                              [&] { coordinator->playItemAtIndex(options.index, [&](bool played) { started = played; }); });
    const double wait = kMaximumTrackWait * static_cast<double>(entries.size() - static_cast<std::size_t>(options.index));
    // A stream rendered faster than its state reports reads stopped (its position at its end)
    // before its end is reported; stopping it then would drop that report and the file's
    // completion with it. A video reports playing as it starts: one that ended without has not played.
    const auto awaitEndReport = [&] {
        if (ended && !everPlayed && options.video.empty()) io.wait([&] { return everPlayed; }, kEndReportWait);
    };
    if (!options.snapshot.empty()) {
        io.wait([&] { return everPlayed || ended || started == false; }, wait);
        awaitEndReport();
        if (everPlayed && !drawFullScreenPlayer(options.snapshot, io)) return Failure;
        ended = true;
    }
    // Entry by entry: each starts within the start limit and plays for at most its length and
    // a margin, so a stream that never starts or never ends cannot hold the run. A track that
    // loads and then fails moves the queue on without completing the start.
    // After the last entry's stream failed, nothing more comes: the queue stays on it, paused.
    const auto finished = [&] {
        return ended || started == false ||
               (failedIndex >= 0 && failedIndex == lastIndex && lastIndex + 1 == static_cast<std::int64_t>(entries.size()));
    };
    bool stalled = false;
    while (!finished() && !stalled) {
        const std::int64_t index = lastIndex;
        const bool moved = io.wait(
            [&] {
                tellFailures();
                return finished() || lastIndex != index || (index >= 0 && playingIndex == index);
            },
            kStartLimit);
        if (!moved) {
            io.err << "varnello: " << (index < 0 ? std::string("the first entry") : "entry " + std::to_string(index))
                   << " did not start playing within " << kStartLimit << " s\n";
            stalled = true;
            break;
        }
        if (finished() || lastIndex != index) continue;
        const auto player = coordinator->activePlayer();
        const double length = player ? player->playbackDuration() : 0;
        const double limit = length > 0 ? length + kLengthMargin : kMaximumTrackWait;
        if (!io.wait(
                [&] {
                    tellFailures();
                    return finished() || lastIndex != index;
                },
                limit)) {
            io.err << "varnello: entry " << index << " played past its length of " << length << " s\n";
            break;
        }
    }
    awaitEndReport();
    tellFailures();
    bool stopped = false;
    coordinator->stopWithCompletionBlock([&] { stopped = true; });
    io.wait([&] { return stopped; }, 10);
    if (options.query && !options.outputFile.empty()) {
        const auto sink = VQSession::sharedInstance()->audioManager()->audioIO()->playbackSink();
        if (platform::Status written = sink ? sink->fileStatus() : platform::Status(); !written) {
            io.err << "varnello: " << platform::terminalText(written.error().localizedDescription()) << '\n';
            outputFailed = true;
        }
    }
    if (outputFailed) {
        io.err << "varnello: the sound was not written to " << platform::terminalText(options.outputFile.string()) << '\n';
        return Failure;
    }
    if (!everPlayed || stalled) {
        io.err << "varnello: " << (everPlayed ? "not everything could play" : "nothing could play") << '\n';
        return NothingPlayed;
    }
    io.err << "varnello: ended\n";
    return Played;
}
