/*
 * Serves the device's music library as one back end of the player. Listing playlists first settles
 * the authorisation, if need be by asking the user and starting over, then wraps the library's
 * playlists and drops those without playable songs. One filter, playlistItemsOf, decides what is
 * playable, and both the counts and the queue entries come from it. The real player and the lyrics
 * aligner come from maker functions installed from outside and held in one process-wide record.
 */
#include "PlayerSDK/VQDMusicAssetPlayerService.h"

#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDAudioPlayerBase.h"
#include "PlayerSDK/VQDMediaLibrarySong.h"
#include "PlayerSDK/VQDMusicAssetPlayerPlaylist.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/media/MediaLibrary.h"
#include "platform/system/Device.h"

#include <cstdio>

namespace {

// The makers live outside the service object, so they can be installed before sharedInstance first
// creates it.
struct MusicAssetServiceMakers {
    VQDMusicAssetPlayerService::PlayerMaker player;
    VQDPlayerService::LyricsAlignerMaker localLyricsAligner;
};

MusicAssetServiceMakers& musicAssetServiceMakers() {
    static auto* makers = new MusicAssetServiceMakers;
    // Installed makers are the installing area's state: a test after it starts without them.
    [[maybe_unused]] static const bool registered = platform::ResetRegistry::add([] { *makers = {}; });
    return *makers;
}

bool systemVersionAtLeast11_3() {
    int major = 0, minor = 0;
    // The zeros make a text that does not parse count as an older system. The parts are compared
    // as numbers: 11.10 gives minor 10 and passes, 10.9 fails on the major part.
    std::sscanf(platform::Device::systemVersion().c_str(), "%d.%d", &major, &minor);
    return major > 11 || (major == 11 && minor >= 3);
}

// Exactly the any-audio value or exactly one audio kind: videos and mixtures are no songs.
bool isPlayableLibraryAudio(std::int64_t mediaType) {
    using Item = platform::MediaItem;
    // Whole values are compared, not single bits, so a value that mixes two kinds matches neither
    // of them.
    return mediaType == Item::MediaTypeAnyAudio || mediaType == Item::MediaTypeMusic || mediaType == Item::MediaTypePodcast ||
           mediaType == Item::MediaTypeAudioBook || mediaType == Item::MediaTypeAudioITunesU;
}

} // namespace

void VQDMusicAssetPlayerService::setPlayerMaker(PlayerMaker maker) { musicAssetServiceMakers().player = std::move(maker); }

void VQDMusicAssetPlayerService::setLocalLyricsAlignerMaker(LyricsAlignerMaker maker) {
    musicAssetServiceMakers().localLyricsAligner = std::move(maker);
}

std::shared_ptr<VQDMusicAssetPlayerService> VQDMusicAssetPlayerService::sharedInstance() {
    return platform::SharedInstance<VQDMusicAssetPlayerService>::get();
}

void VQDMusicAssetPlayerService::resetForTesting() {
    platform::SharedInstance<VQDMusicAssetPlayerService>::reset();
    musicAssetServiceMakers() = {};
}

VQDMusicAssetPlayerService::VQDMusicAssetPlayerService()
    : menuItemConfig_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(
          VQDPlayerServiceTypeLibrary, VQULocalizedString::libraryPageTitleLibraryStringKey(),
          "ic_btn_stream_service_drop_down_library", "ic_btn_stream_service_library", true)) {}

std::int64_t VQDMusicAssetPlayerService::playerType() const { return VQDPlayerServiceTypeLibrary; }

std::shared_ptr<VQDAudioPlayer> VQDMusicAssetPlayerService::player() const {
    if (const auto& maker = musicAssetServiceMakers().player) {
        if (auto player = maker(systemVersionAtLeast11_3())) return player;
    }
    static const auto standIn = std::make_shared<VQDAudioPlayerBase>();
    return standIn;
}

std::shared_ptr<platform::MediaLibrary> VQDMusicAssetPlayerService::library() const {
    return platform::MediaLibrary::defaultMediaLibrary();
}

void VQDMusicAssetPlayerService::loadPlaylists(std::int64_t limit, PlaylistsCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    using Status = platform::MediaLibrary::AuthorizationStatus;
    switch (platform::MediaLibrary::authorizationStatus()) {
    case Status::Denied:
    case Status::Restricted:
        // Refused access gives no list at all, which a caller can tell from the empty list of an
        // authorised library.
        if (completion) completion(nullptr, std::nullopt, std::nullopt);
        return;
    case Status::NotDetermined: {
        // The answer comes on another thread; the listing starts again on the main queue.
        std::weak_ptr<VQDMusicAssetPlayerService> weak = weak_from_this();
        platform::MediaLibrary::requestAuthorization([weak, limit, completion](Status) {
            platform::DispatchQueue::main()->async([weak, limit, completion] {
                // The second call reads the status afresh. If the service has gone by then, the
                // completion is not called.
                if (auto self = weak.lock()) self->loadPlaylists(limit, completion);
            });
        });
        return;
    }
    case Status::Authorized: break;
    }
    Playlists playlists;
    for (auto& mediaPlaylist : library()->playlists()) {
        auto playlist = VQDMusicAssetPlayerPlaylist::initWithMediaPlaylist(mediaPlaylist);
        // Asking for the count here also stores it in the playlist, so later reads show the number
        // found now.
        if (playlist->itemCount() < 1) continue;
        playlists.push_back(std::move(playlist));
    }
    // Counted before the call, because the list is moved into it.
    const auto count = static_cast<std::int64_t>(playlists.size());
    if (completion) completion(nullptr, std::move(playlists), count);
}

void VQDMusicAssetPlayerService::loadMorePlaylists(Collection, MorePlaylistsCompletion completion) {
    if (completion) completion(nullptr, std::nullopt);
}

VQDPlaylist::Items VQDMusicAssetPlayerService::playlistItemsOf(const platform::MediaPlaylist& playlist) const {
    VQDPlaylist::Items items;
    for (const auto& song : playlist.items) {
        if (!isPlayableLibraryAudio(song->mediaType) || !serviceEnabled()) continue;
        items.push_back(
            std::make_shared<VQDPlaylistItem>(VQDPlayerServiceTypeLibrary, std::make_shared<VQDMediaLibrarySong>(song), false));
    }
    return items;
}

void VQDMusicAssetPlayerService::loadPlaylistItems(const VQDPlayerPlaylist& playlist, VQDPlaylist::LoadCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    const auto* library = dynamic_cast<const VQDMusicAssetPlayerPlaylist*>(&playlist);
    VQDPlaylist::Items items;
    // A playlist of another service, or one without a library playlist behind it, completes with
    // no items and a total of 0.
    if (library && library->mediaPlaylist()) items = playlistItemsOf(*library->mediaPlaylist());
    double total = 0;
    for (const auto& item : items) total += VQDMediaLibrarySong::mediaItemOf(item->item())->playbackDuration;
    if (completion) completion(items, total, std::nullopt);
}

std::shared_ptr<VQDPeravoLyricsAligner>
VQDMusicAssetPlayerService::lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) const {
    const auto& maker = musicAssetServiceMakers().localLyricsAligner;
    if (!container || !maker) return nullptr;
    // A catalogue track goes first: the cache maps it to library songs and a new container is made
    // around the first one. Without a stored song the container's own media item is tried below.
    if (container->track()) {
        auto songs = VQDMediaCache::sharedInstance()->mediaItemsFromPeravoTracks({container->track()});
        // Only a song stored on the device can be aligned; one in the cloud cannot be read.
        if (!songs.empty() && songs.front() && songs.front()->assetURL)
            return maker(VQDMediaContainer::initWithMediaItem(songs.front()));
    }
    if (container->mediaItem()) return maker(container);
    return nullptr;
}
