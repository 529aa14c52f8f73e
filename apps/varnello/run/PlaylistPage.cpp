/*
 * Gives a card page its library playlist and later judges whether the page found songs. The first
 * step asks the library service for its playlists, waits through the caller's runUntil and stores
 * the match as page data; the second looks through the playlist cards of the finished page. Both
 * answer none to carry on, or an exit code after writing the reason.
 */
#include "apps/varnello/run/PlaylistPage.h"

#include "Classes/Model/VQDPlayerServiceType.h"
#include "Classes/cardkinds/playlist/VQUPlaylistCardController.h"
#include "Classes/cards/VQFPageReport.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUPageViewController.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerPlaylist.h"
#include "PlayerSDK/VQDPlayerService.h"

#include <limits>
#include <ostream>
#include <string>

namespace {

// A value that is not a string counts as absent.
std::optional<std::string> text(const platform::Dictionary& parameters, const char* key) {
    auto found = parameters.find(key);
    if (found == parameters.end() || !found->second.isString()) return std::nullopt;
    return found->second.string();
}

} // namespace

namespace PlaylistPage {

std::optional<int> handOverLibraryPlaylist(VQUPageViewController& page, const platform::Dictionary& parameters,
                                           const RunUntil& runUntil, std::ostream& err) {
    const auto name = text(parameters, "playlist_id");
    // An absent source differs from "library" too, so pages that name no library playlist pass
    // through untouched.
    if (text(parameters, "music_source_id") != "library" || !name || name->empty()) return std::nullopt;
    auto service = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(VQDPlayerServiceTypeLibrary);
    // Shared with the callback, because the answer may come after runUntil gave up and this call
    // has returned.
    auto listed = std::make_shared<std::optional<VQDPlayerService::Playlists>>();
    auto answered = std::make_shared<bool>(false);
    service->loadPlaylists(std::numeric_limits<std::int64_t>::max(), [listed, answered](auto, auto playlists, auto) {
        *listed = std::move(playlists);
        *answered = true;
    });
    // Fails on a timeout and on an answer without a list; an empty list passes and ends below as
    // an unknown page.
    if (!runUntil([answered] { return *answered; }) || !*listed) {
        err << "varnello page: the music library's playlists cannot be read\n";
        return VQFPageReport::Failed;
    }
    // The library lists only playlists with songs, as the playlists page offers them.
    for (const auto& playlist : **listed) {
        auto player = std::dynamic_pointer_cast<VQDPlayerPlaylist>(playlist);
        // The name must match exactly, and the first match is taken.
        if (!player || player->name() != name) continue;
        page.setPageData(player, VQUPlaylistCardController::kPlaylistObjectKey);
        page.setPageData(*name, "page_title");
        return std::nullopt;
    }
    err << "varnello page: the music library has no playlist \"" << *name
        << "\" with songs (VARNELLO_MUSIC names the library's folder)\n";
    return VQFPageReport::UnknownPage;
}

std::optional<int> outcome(const VQUPageViewController& page, std::ostream& err) {
    const auto& controller = page.pageController();
    if (!controller) return std::nullopt;
    for (const auto& card : controller->cardControllers()) {
        auto playlistCard = std::dynamic_pointer_cast<VQUPlaylistCardController>(card);
        if (!playlistCard) continue;
        const auto& items = playlistCard->loadedPlaylistItems();
        // Items that were not loaded are no verdict, and items with songs are fine; only a loaded,
        // empty list goes on.
        if (!items || !items->empty()) continue;
        if (!playlistCard->playlist()) {
            err << "varnello page: the streaming service did not deliver the playlist (varnello link spotify status "
                   "says whether it is linked)\n";
            return VQFPageReport::Failed;
        }
        err << "varnello page: the playlist \"" << playlistCard->playlist()->name().value_or("") << "\" has no songs\n";
        return VQFPageReport::UnknownPage;
    }
    return std::nullopt;
}

} // namespace PlaylistPage
