#include "Classes/app/VQPlayCommand.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/StreamPlayer.h"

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

// The search to play: the one with the sync ID, else the newest with a result.
std::shared_ptr<PeravoQuery> chosenSearch(const std::vector<std::shared_ptr<PeravoQuery>>& queries, const std::string& id) {
    auto found = std::find_if(queries.begin(), queries.end(),
                              [&](const auto& query) { return id.empty() ? query->numResults() > 0 : query->syncID() == id; });
    return found == queries.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<PeravoItem>> tracksOf(PeravoQuery& query) {
    std::vector<std::shared_ptr<PeravoItem>> tracks;
    auto results = query.readResults();
    if (!results) return tracks;
    for (const auto& item : results->array())
        if (std::dynamic_pointer_cast<PeravoTrack>(item)) tracks.push_back(item);
    return tracks;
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
    auto queries = VQDSearchHistoryRecords::allQueries();
    if (!queries) {
        io.err << "varnello: the search history cannot be read: " << queries.error().localizedDescription() << '\n';
        return Failure;
    }
    auto search = chosenSearch(*queries, options.search);
    if (!search) {
        io.err << (options.search.empty() ? "varnello: no search with a result\n"
                                          : "varnello: no search " + options.search + "\n");
        return Failure;
    }
    const auto tracks = tracksOf(*search);
    if (options.index < 0 || options.index >= static_cast<std::int64_t>(tracks.size())) {
        io.err << "varnello: the search has " << tracks.size() << " tracks; --index " << options.index << " is outside them\n";
        return Failure;
    }
    platform::StreamOutput::setCurrent(outputFor(options));

    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto hooks = coordinator->hooks();
    hooks.showUnableToPlaySongToast = [&io](const std::string& text) { io.err << text << '\n'; };
    hooks.showNoConnectionToast = hooks.showUnableToPlaySongToast;
    coordinator->setHooks(hooks);

    // Follows the queue: each new entry is printed once; moving back to an earlier entry (the
    // queue wrapping after its last track) ends the run.
    std::int64_t lastIndex = -1;
    bool everPlayed = false, ended = false;
    std::int64_t lastState = -1;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ScopedObserver indexObserver(
        center, center.addObserver(kVQDNowPlayingIndexChangedNotification, nullptr, [&](const platform::Notification&) {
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
                io.out << track->title().value_or("") << " - " << track->artistName().value_or("") << " (" << service << ")"
                       << std::endl;
        }));
    platform::ScopedObserver stateObserver(
        center, center.addObserver(kVQDPlayerStateChangedNotification, nullptr, [&](const platform::Notification&) {
            const auto state = coordinator->playerState();
            if (state == lastState) return;
            lastState = state;
            everPlayed = everPlayed || state == VQDAudioPlayerStatePlaying;
            io.err << "varnello: " << stateName(state) << '\n';
            // The last track's end stops the queue: nothing follows it.
            if (state == VQDAudioPlayerStateStopped && lastIndex + 1 == static_cast<std::int64_t>(tracks.size())) ended = true;
        }));

    // A stream that played to its end played, however briefly its playing state lasted.
    platform::ScopedObserver endObserver(center,
                                         center.addObserver(platform::StreamPlayerItemDidPlayToEndTimeNotification, nullptr,
                                                            [&](const platform::Notification&) { everPlayed = true; }));

    std::optional<bool> started;
    coordinator->loadPlaylist(VQDGenericPlaylist::initWithItems(tracks, search->syncID()), false, false,
                              [&] { coordinator->playItemAtIndex(options.index, [&](bool played) { started = played; }); });
    const double wait = kMaximumTrackWait * static_cast<double>(tracks.size() - static_cast<std::size_t>(options.index));
    // A track that loads and then fails moves the queue on without completing the start.
    io.wait([&] { return ended || started == false; }, wait);
    bool stopped = false;
    coordinator->stopWithCompletionBlock([&] { stopped = true; });
    io.wait([&] { return stopped; }, 10);
    if (!everPlayed) return NothingPlayed;
    io.err << "varnello: ended\n";
    return Played;
}
