#pragma once

#include <cstdint>
#include <optional>

// What the format-3 query type of a converted format-2 search depends on in its decoded result
// list. The conversion fills it from the list's content type, its items and, for one track,
// the track's recordings and the station ID in its search token.
struct PRVFormat2ResultFacts {
    std::uint64_t contentType = 0; // 1 tracks, 15 sites and stations
    std::size_t count = 0;
    bool firstTrackHasRecordings = false;
    bool firstTrackHasStationID = false;
    bool firstSiteIsStation = false;

    // Format-2 query types 0 unknown, 1 music, 2 say, 3 text; numResults -1 pending, 0 none.
    // Answers the format-3 query type, 0 when none fits; the rules are tried in order.
    static std::int32_t format3QueryTypeForNumResults(std::int64_t numResults, std::uint64_t peravoQueryType,
                                                      const std::optional<PRVFormat2ResultFacts>& list);
};
