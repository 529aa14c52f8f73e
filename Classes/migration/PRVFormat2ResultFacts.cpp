/*
 * Picks the format-3 query type by trying rules in order, the first match deciding.
 */
#include "Classes/migration/PRVFormat2ResultFacts.h"

namespace {
constexpr std::uint64_t kTrackList = 1;
constexpr std::uint64_t kSiteList = 15;
} // namespace

std::int32_t PRVFormat2ResultFacts::format3QueryTypeForNumResults(std::int64_t numResults, std::uint64_t peravoQueryType,
                                                                  const std::optional<PRVFormat2ResultFacts>& list) {
    // The result count goes before the query type: a text search without results is 9, not 5.
    if (numResults == -1) return 8; // pending
    if (numResults == 0) return 9;  // no result
    if (peravoQueryType == 3) return 5;
    if (peravoQueryType == 2) return 4;
    if (peravoQueryType != 1 || !list) return 0;
    if (list->contentType == kTrackList) {
        // Two tracks give 3, as does one with recordings; a single track without them gives 2 or
        // 1.
        if (list->count != 1 || list->firstTrackHasRecordings) return 3; // sung
        return list->firstTrackHasStationID ? 2 : 1;
    }
    // Several sites match no rule and end as 0.
    if (list->contentType == kSiteList && list->count == 1) return list->firstSiteIsStation ? 6 : 7;
    return 0;
}
