#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What the history store and the search record read of a result list. The catalogue's item
// list implements it; lists are archived whole (the blob of an entry, a record's results file)
// in the keyed-archive format, so the catalogue registers every class such an archive holds.
class PeravoQueryResultList : public platform::Archivable {
public:
    static constexpr long kContentTypeListOfLists = 9;

    // The facts of one item that the display lines of a search are made of.
    struct ItemSummary {
        long itemType = 0;
        std::optional<std::string> itemId;
        std::optional<std::string> title;      // a track's or site's title, an artist's name
        std::optional<std::string> artistName; // a track's artist
        std::optional<std::string> searchToken;
    };

    virtual long contentType() const = 0;
    virtual std::size_t itemCount() const = 0;
    virtual std::vector<ItemSummary> itemSummaries() const = 0;
    // The inner lists of a list of lists, in order; empty for any other list.
    virtual std::vector<std::shared_ptr<PeravoQueryResultList>> innerLists() const = 0;
    virtual std::optional<std::string> searchId() const = 0;

    static void registerArchiveClasses(const std::set<std::string>& classNames);
    static platform::KeyedUnarchiver::ClassSet archiveClasses();
    // The list an archive holds; null when it is unreadable or holds something else.
    static std::shared_ptr<PeravoQueryResultList> decode(const platform::Data& archive);
};
