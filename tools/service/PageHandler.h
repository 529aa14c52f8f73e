#pragma once

#include "tools/service/ItemPages.h"
#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <functional>

namespace service {

// The page methods: "/v2/?method=getPage&page=NAME" answers pages/NAME.xml, and
// "/v2/?method=getVideos" with a track_id or artist_id answers pages/videos.xml, and
// "/v2/?method=getUiConfigurationPage&page_id=ID" pages/ui-configuration-ID.xml, and the item
// pages "getTrackPage", "getArtistPage" and "getAlbumPage" answer the page of the catalogue item
// their ID names (ItemPages), as "getPage" does for the full lists of an artist's songs and albums
// ("top_track_list_page", "album_list_page" with an artist_id). "playlist_detail_page" shows the
// library playlist the tap hands over, or with music_source_id=spotify the streaming playlist its
// playlist_id (the playlist's URI) names; "playlists_page" lists the library's playlists, or with
// music_source_id=spotify the streaming account's, to which the History tab's page links for a
// user whose account is linked to it. An unknown page, item or playlist gets a
// 404, a request without its parameter a 400, each with an error document.
class PageHandler : public ServiceHandler {
public:
    // Whether the request's user has linked the streaming service to their account.
    using StreamingLinked = std::function<bool(const ServiceRequest&)>;

    explicit PageHandler(ResultFixtures fixtures = ResultFixtures(), StreamingLinked streamingLinked = nullptr)
        : fixtures_(fixtures), itemPages_(std::move(fixtures)), streamingLinked_(std::move(streamingLinked)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

private:
    ResultFixtures fixtures_;
    ItemPages itemPages_;
    StreamingLinked streamingLinked_;
};

} // namespace service
