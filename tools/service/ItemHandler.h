#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <string>

namespace service {

// One catalogue item by ID: "getArtist" (artist_id) answers items/artist_ID.xml, "getAlbum"
// (album_id) items/album_ID.xml, "getArtistMembers" (artist_id) items/members_ID.xml and "getTrack"
// (track_id: a track's details, lyrics included) items/track_ID.xml. An artist or album without
// such a file answers its element of the catalogue (catalogue/artists.xml, albums.xml). IDs of
// plain characters only; "{service}" becomes the address the client asked.
class ItemHandler : public ServiceHandler {
public:
    explicit ItemHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

private:
    [[nodiscard]] platform::Result<std::string> catalogueItem(const std::string& element, const std::string& id) const;

    ResultFixtures fixtures_;
};

} // namespace service
