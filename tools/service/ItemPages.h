#pragma once

#include "tools/service/ResultFixtures.h"

#include <string>

namespace service {

// The page of one item of the service's catalogue: the kind's page template (pages/track_page.xml,
// pages/track_page_station.xml for a song heard on a station, pages/artist_page.xml,
// pages/album_page.xml) with "{item}" the item's own element from catalogue/<kind>s.xml
// ("{item_start}" its start tag left open, for children the template adds), "{id}" and "{name}"
// its ID and name, "{lyrics}" a track's lyrics, and for an artist or album "{tracks}" the
// catalogue's tracks that name it ("{track_count}" of them), for an artist "{albums}" the
// catalogue's albums that name it ("{album_count}"). Holds no state: any thread.
class ItemPages {
public:
    enum class Kind { Track, Artist, Album };

    explicit ItemPages(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    // An ID the catalogue does not hold is a MissingFixture error.
    [[nodiscard]] platform::Result<std::string> page(Kind kind, const std::string& id, bool onStation = false) const;
    // The same from another template: the pages that list one item's tracks or albums.
    [[nodiscard]] platform::Result<std::string> pageFrom(const std::string& templateFile, Kind kind, const std::string& id) const;

private:
    ResultFixtures fixtures_;
};

} // namespace service
