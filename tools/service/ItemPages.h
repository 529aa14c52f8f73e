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
// catalogue's albums that name it ("{album_count}"). A typed search's page lists the catalogue's
// tracks where each word of the term begins a word of the title or artist, ignoring case. Holds no state: any thread.
class ItemPages {
public:
    enum class Kind { Track, Artist, Album };

    explicit ItemPages(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    // An ID the catalogue does not hold is a MissingFixture error.
    [[nodiscard]] platform::Result<std::string> page(Kind kind, const std::string& id, bool onStation = false) const;
    // The same from another template: the pages that list one item's tracks or albums.
    [[nodiscard]] platform::Result<std::string> pageFrom(const std::string& templateFile, Kind kind, const std::string& id) const;

    // The results page of a typed search: the template with "{tracks}" the matching tracks as list
    // rows (at most kMaxSearchResults, in the catalogue's order) and "{track_count}" how many;
    // "{term}" the term. A term that matches nothing gets the no-results template instead.
    static constexpr std::size_t kMaxSearchResults = 50;
    [[nodiscard]] platform::Result<std::string> textSearchPage(const std::string& templateFile, const std::string& noResultsFile,
                                                               const std::string& term) const;

private:
    ResultFixtures fixtures_;
};

} // namespace service
