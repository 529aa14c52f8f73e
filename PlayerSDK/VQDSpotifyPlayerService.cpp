/*
 * Fetches playlists and their tracks from the streaming web API and turns them into playlist
 * objects and queue items. Each request asks for a session first, so every further page uses the
 * token current at that moment. Pages of playlists are remembered weakly, and only a remembered
 * page can be continued. Track pages are gathered in one shared object that passes from request to
 * request until the last page is read, and only then are the items delivered. Callbacks that need
 * the service hold it weakly and still answer the caller when it has gone.
 */
#include "PlayerSDK/VQDSpotifyPlayerService.h"

#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQUIAlertView.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "PlayerSDK/VQDSpotifyPlayerPlaylist.h"
#include "PlayerSDK/VQDSpotifyTrack.h"
#include "library/StreamingClient/StreamingWebAPI.h"
#include "library/VQFoundation/NSURL+VQF.h"

#include <algorithm>

namespace {
platform::Error playlistFailure(std::string why) {
    // Failures made here share the code 1, so only the text tells them apart.
    return platform::Error("VQDSpotifyPlayerServiceErrorDomain", 1, std::move(why));
}
} // namespace

// One playlist's tracks as they come in, page by page.
struct VQDSpotifyPlayerService::Paging {
    // Holds the tracks as received; unplayable ones are filtered out when paging finishes.
    std::vector<std::shared_ptr<const StreamingTrack>> tracks;
    std::shared_ptr<const StreamingTrackPage> page; // the last one read
    // Starts at 1 because the first page comes with the playlist itself.
    int pages = 1;
    VQDPlaylist::LoadCompletion completion;
};

VQDSpotifyPlayerService::VQDSpotifyPlayerService()
    : menuItemConfig_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(VQDPlayerServiceTypeSpotify, "Spotify",
                                                                            "ic_btn_stream_service_drop_down_spotify",
                                                                            "ic_btn_stream_service_spotify", false)) {
    setProgressColor(appearanceColorCache()->colorWithRGBAHex("2ebd59"));
}

bool VQDSpotifyPlayerService::serviceEnabled() const {
    // Without the hook the service counts as disabled.
    const auto& premium = VQDPlayerCoordinator::sharedInstance()->hooks().isPremiumUser;
    return premium && premium();
}

std::shared_ptr<VQDAudioPlayer> VQDSpotifyPlayerService::player() const { return VQDSpotifyPlayer::sharedInstance(); }

void VQDSpotifyPlayerService::showAlert(const std::string& message) {
    VQUIAlertView::initWithTitle("", message, {}, VQULocalizedString::generalOKButtonTitleStringKey(), {})->show();
}

void VQDSpotifyPlayerService::withSession(std::function<void(std::optional<VQDSpotifyPlayer::Session>)> then) {
    // With a hook, the hook decides when the callback runs. Without one it runs before this method
    // returns, so callers must not rely on it being late.
    if (const auto& validSession = VQDSpotifyPlayer::hooks().validSession) return validSession(std::move(then));
    then(std::nullopt);
}

StreamingWebAPI VQDSpotifyPlayerService::webAPI() { return StreamingWebAPI(VQServerHosts::streamingWebAPIBaseURL()); }

namespace {

std::optional<platform::Secret> tokenOf(const std::optional<VQDSpotifyPlayer::Session>& session) {
    if (!session) return std::nullopt;
    // An empty token is passed on as it is; only a missing session gives none.
    return session->accessToken;
}

} // namespace

VQDPlayerService::Playlists VQDSpotifyPlayerService::wrap(const StreamingPlaylistPage& page) {
    Playlists playlists;
    for (const auto& summary : page.items) playlists.push_back(std::make_shared<VQDSpotifyPlayerPlaylist>(summary));
    return playlists;
}

// Compares addresses alone, so an unknown pointer is never read or cast. An entry whose page has
// been released fails to lock, which keeps a different object later placed at the same address
// from matching it.
bool VQDSpotifyPlayerService::handedOut(const void* page) const {
    return page && std::any_of(pages_.begin(), pages_.end(), [page](const auto& weak) {
               auto kept = weak.lock();
               return kept && kept.get() == page;
           });
}

void VQDSpotifyPlayerService::loadPlaylists(std::int64_t limit, PlaylistsCompletion completion) {
    std::weak_ptr<VQDSpotifyPlayerService> weak = weak_from_this();
    withSession([weak, limit, completion = std::move(completion)](std::optional<VQDSpotifyPlayer::Session> session) {
        // Shared by both failure points: a request that could not be formed, and a reply that
        // failed or did not parse. The caller gets a null collection, no playlists and a total of
        // 0.
        auto fail = [completion] {
            showAlert(VQULocalizedString::playlistCollectionRetrievalError());
            if (completion) completion(nullptr, std::nullopt, 0);
        };
        // Without a session the user name is empty and no token is sent.
        auto request = webAPI().playlistsRequest(session ? session->username : std::string(), tokenOf(session), limit);
        if (!request) return fail();
        StreamingWebAPI::perform(std::move(*request),
                                 [weak, completion, fail](const auto& error, const auto& response, const auto& data) {
                                     auto self = weak.lock();
                                     auto page = StreamingWebAPI::parsePlaylistPage(data, response);
                                     if (!self || error || !page) return fail();
                                     // Remembered before the completion runs, so the caller may
                                     // ask for the next page from inside it. Only a weak reference
                                     // is kept: the caller has to hold the collection for as long
                                     // as it wants to continue from it.
                                     self->pages_.push_back(page.value());
                                     // One page is added at a time, so dropping the oldest entry
                                     // is enough to restore the limit. A page dropped this way can
                                     // no longer be continued.
                                     if (self->pages_.size() > kRememberedPages) self->pages_.erase(self->pages_.begin());
                                     if (completion) completion(page.value(), self->wrap(*page.value()), page.value()->total);
                                 });
    });
}

// Failures here show no alert, unlike those of the first page; the caller sees them only as a null
// collection.
void VQDSpotifyPlayerService::loadMorePlaylists(Collection collection, MorePlaylistsCompletion completion) {
    if (!handedOut(collection.get())) {
        if (completion) completion(nullptr, std::nullopt);
        return;
    }
    // The collection arrives without its type, so this cast is valid only because handedOut() has
    // just recognised the pointer as one of the remembered pages.
    auto page = std::static_pointer_cast<const StreamingPlaylistPage>(collection);
    std::weak_ptr<VQDSpotifyPlayerService> weak = weak_from_this();
    // The page is captured by a strong reference, so its next address stays readable even if the
    // caller lets go while the session is fetched.
    withSession([weak, page, completion = std::move(completion)](std::optional<VQDSpotifyPlayer::Session> session) {
        auto request = webAPI().nextPageRequest(page->nextURL, tokenOf(session));
        if (!request) {
            if (completion) completion(nullptr, std::nullopt);
            return;
        }
        StreamingWebAPI::perform(std::move(*request), [weak, completion](const auto&, const auto& response, const auto& data) {
            auto self = weak.lock();
            auto next = StreamingWebAPI::parsePlaylistPage(data, response);
            if (!self || !next) {
                if (completion) completion(nullptr, std::nullopt);
                return;
            }
            self->pages_.push_back(next.value());
            if (self->pages_.size() > kRememberedPages) self->pages_.erase(self->pages_.begin());
            if (completion) completion(next.value(), self->wrap(*next.value()));
        });
    });
}

void VQDSpotifyPlayerService::loadPlaylistTracks(const std::string& uri, FullPlaylistCompletion completion) {
    withSession([uri, completion = std::move(completion)](std::optional<VQDSpotifyPlayer::Session> session) {
        auto request = webAPI().playlistRequest(uri, tokenOf(session));
        if (!request) {
            if (completion) completion(playlistFailure("the playlist's address cannot be asked for"));
            return;
        }
        request->setURL(URLByAppendingModifyingQueryParameters(request->url(), {{"market", "from_token"}}));
        StreamingWebAPI::perform(std::move(*request), [completion](const auto& error, const auto& response, const auto& data) {
            // A request error takes precedence and the data is then not parsed. Both kinds of
            // failure reach the caller in the same result type.
            auto playlist = error ? platform::Result<std::shared_ptr<const StreamingFullPlaylist>>(*error)
                                  : StreamingWebAPI::parseFullPlaylist(data, response);
            if (completion) completion(std::move(playlist));
        });
    });
}

void VQDSpotifyPlayerService::loadPlaylistItems(const VQDPlayerPlaylist& playlist, VQDPlaylist::LoadCompletion completion) {
    const auto* streaming = dynamic_cast<const VQDSpotifyPlayerPlaylist*>(&playlist);
    const auto uri = streaming ? streaming->uriString() : std::nullopt;
    // A playlist that is not the service's, or has no URI, cannot be loaded.
    if (!uri) {
        showAlert(VQULocalizedString::playlistRetrievalError());
        if (completion) completion({}, std::nullopt, playlistFailure("the playlist is not the streaming service's"));
        return;
    }
    std::weak_ptr<VQDSpotifyPlayerService> weak = weak_from_this();
    loadPlaylistTracks(*uri, [weak, completion = std::move(completion)](FullPlaylist full) {
        auto self = weak.lock();
        // The completion still runs when the service is gone, so the caller is not left waiting.
        if (!self) {
            if (completion) completion({}, std::nullopt, playlistFailure("the streaming service has ended"));
            return;
        }
        self->playlistTracksLoaded(std::move(full), completion);
    });
}

void VQDSpotifyPlayerService::loadPlaylistWithURI(const std::string& uri, PlaylistCompletion completion) {
    loadPlaylistTracks(uri, [completion = std::move(completion)](const FullPlaylist& full) {
        if (!completion) return;
        // A successful result can still hold a null playlist, or one without a summary, so the
        // three tests must run in this order. Each case answers null, without an alert.
        if (!full || !full.value() || !full.value()->summary) return completion(nullptr);
        completion(std::make_shared<VQDSpotifyPlayerPlaylist>(full.value()->summary));
    });
}

void VQDSpotifyPlayerService::playlistTracksLoaded(FullPlaylist playlist, VQDPlaylist::LoadCompletion completion) {
    if (!playlist || !playlist.value()) {
        showAlert(VQULocalizedString::playlistRetrievalError());
        // A failed result passes on its own error. A successful one that holds null has no error
        // to read, so one is made for it.
        if (completion) completion({}, std::nullopt, playlist ? playlistFailure("the playlist came empty") : playlist.error());
        return;
    }
    // A playlist without a first page counts as empty, not as failed: no items, no duration and no
    // failure.
    if (!playlist.value()->firstTrackPage) {
        if (completion) completion({}, std::nullopt, std::nullopt);
        return;
    }
    auto paging = std::make_shared<Paging>();
    paging->page = playlist.value()->firstTrackPage;
    // Copies the list, because later pages are appended to it while the page itself is shared and
    // const.
    paging->tracks = paging->page->items;
    paging->completion = std::move(completion);
    continuePaging(std::move(paging));
}

void VQDSpotifyPlayerService::continuePaging(std::shared_ptr<Paging> paging) {
    // The count covers pages already read. With a cap of 3, the first page and two requests from
    // here bring it to 3, and paging ends there even if another address follows.
    if (!paging->page->nextURL || paging->pages >= kMaximumTrackPages) return finishPaging(*paging);
    std::weak_ptr<VQDSpotifyPlayerService> weak = weak_from_this();
    // The callbacks share ownership of the paging object, which keeps the gathered tracks alive
    // between requests.
    withSession([weak, paging](std::optional<VQDSpotifyPlayer::Session> session) {
        // A playlist delivered in part would pass for the whole of it: a page that fails fails it.
        auto fail = [paging](platform::Error why) {
            showAlert(VQULocalizedString::playlistRetrievalError());
            if (paging->completion) paging->completion({}, std::nullopt, std::move(why));
        };
        auto request = webAPI().nextPageRequest(paging->page->nextURL, tokenOf(session));
        if (!request) return fail(playlistFailure("the playlist's next page cannot be asked for"));
        StreamingWebAPI::perform(
            std::move(*request), [weak, paging, fail](const auto& error, const auto& response, const auto& data) {
                auto self = weak.lock();
                auto page = error ? platform::Result<std::shared_ptr<const StreamingTrackPage>>(*error)
                                  : StreamingWebAPI::parseTrackPage(data, response);
                if (!self) return fail(playlistFailure("the streaming service has ended"));
                if (!page) return fail(page.error());
                // The new page replaces the old one first, because the append below and the next
                // round's address are both read from it. After 100 tracks, a page of 40 leaves 140
                // tracks and a count of 2.
                paging->page = page.value();
                paging->pages += 1;
                paging->tracks.insert(paging->tracks.end(), paging->page->items.begin(), paging->page->items.end());
                self->continuePaging(paging);
            });
    });
}

void VQDSpotifyPlayerService::finishPaging(const Paging& paging) {
    VQDPlaylist::Items items;
    double total = 0;
    for (const auto& track : paging.tracks) {
        // Tracks without a URI, or with one that begins with "spotify:local:", are left out of
        // both the list and the total, so the two agree. With durations 200, 180 and 240 and the
        // second one local, two items are delivered with a total of 440.
        if (!track->playableURI || track->playableURI->rfind("spotify:local:", 0) == 0) continue;
        items.push_back(VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeSpotify, VQDSpotifyTrack::item(track)));
        total += track->duration;
    }
    // If nothing playable remains, the list is empty and the total is 0, which differs from the
    // absent total of a playlist without a first page.
    if (paging.completion) paging.completion(items, total, std::nullopt);
}
