#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PeravoItemList;

// What one format-2 search becomes in the format-3 search history: its query type, the
// search ID of its result list and the blob to store, or why it cannot be stored. The blob
// of a search with results is its archived item list, as the history store reads it.
struct PRVFormat2SearchConversion {
    enum class Rejection { None, BadBlob, BadType, MissingSearchTerm, MissingSearchID, BadItemID };

    Rejection rejection = Rejection::None;
    std::int32_t queryType = 0;
    std::optional<std::string> listSearchID;
    platform::Data blob;

    // numResults -1 marks a search without result whose blob is its audio; format-2 types are
    // 0 unknown, 1 music, 2 say, 3 text.
    static PRVFormat2SearchConversion convert(std::int64_t numResults, std::uint64_t peravoQueryType, const platform::Data& blob);

    // Removes, down to nine levels of nested lists, the items without an ID, the tracks
    // without a title and the artists without a name; answers how many went.
    static std::size_t purgeItemsMissingIDFromList(PeravoItemList& list);
    // The items of a list, counted into its nested lists down to the same depth.
    static std::size_t countOfItemsInList(const PeravoItemList& list);
};
