/*
 * Turns one stored format-2 search into its format-3 form. convert decodes the result list,
 * settles the query type, adjusts the list for that type, purges unusable items and encodes what
 * is left. A failed step sets a rejection and returns at once, with the blob still as it came in.
 * The purge has to come before the count, which decides whether anything worth keeping remains.
 */
#include "Classes/migration/PRVFormat2SearchConversion.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/migration/PRVFormat2ResultFacts.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>

namespace {

// Bounds the recursion, so even a list that contains itself comes to an end. The outermost list is
// level 0, so levels 0 to 9 are visited.
constexpr int kMaxLevel = 10;
using R = PRVFormat2SearchConversion::Rejection;

bool missing(const std::optional<std::string>& text) { return !text || text->empty(); }

// Only leaf lists lose items; an inner list emptied this way stays in its parent. Returns the
// number of items removed.
std::size_t purge(PeravoItemList& list, int level) {
    if (level >= kMaxLevel) return 0;
    if (list.contentType() == PeravoDataTypeList) {
        std::size_t removed = 0;
        for (const auto& item : list.array())
            if (auto inner = std::dynamic_pointer_cast<PeravoItemList>(item)) removed += purge(*inner, level + 1);
        return removed;
    }
    // Works on a copy that is set back at the end; the remaining items keep their order.
    auto items = list.array();
    const auto kept = std::remove_if(items.begin(), items.end(), [](const std::shared_ptr<PeravoItem>& item) {
        if (!item || missing(item->itemId())) return true;
        if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) return missing(track->title());
        if (auto artist = std::dynamic_pointer_cast<PeravoArtist>(item)) return missing(artist->name());
        return false;
    });
    const auto removed = static_cast<std::size_t>(items.end() - kept);
    items.erase(kept, items.end());
    list.setArray(std::move(items));
    return removed;
}

// Stops at the same depth as purge, so items that were never checked are not counted either. In a
// list of lists, only the inner lists' items count.
std::size_t count(const PeravoItemList& list, int level) {
    if (level >= kMaxLevel) return 0;
    if (list.contentType() != PeravoDataTypeList) return list.count();
    std::size_t total = 0;
    for (const auto& item : list.array())
        if (auto inner = std::dynamic_pointer_cast<PeravoItemList>(item)) total += count(*inner, level + 1);
    return total;
}

// Only the first item is examined; the flags stay false if it is neither a track nor a site.
PRVFormat2ResultFacts factsOf(const PeravoItemList& list) {
    PRVFormat2ResultFacts facts;
    facts.contentType = list.contentType();
    facts.count = list.count();
    auto first = list.objectAtIndex(0);
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(first)) {
        facts.firstTrackHasRecordings = !track->recordings().empty();
        facts.firstTrackHasStationID = track->stationIDFromSearchToken().has_value();
    }
    if (auto site = std::dynamic_pointer_cast<PeravoWebSite>(first)) facts.firstSiteIsStation = site->isStation();
    return facts;
}

} // namespace

std::size_t PRVFormat2SearchConversion::purgeItemsMissingIDFromList(PeravoItemList& list) { return purge(list, 0); }

std::size_t PRVFormat2SearchConversion::countOfItemsInList(const PeravoItemList& list) { return count(list, 0); }

PRVFormat2SearchConversion PRVFormat2SearchConversion::convert(std::int64_t numResults, std::uint64_t type,
                                                               const platform::Data& blob) {
    PRVFormat2SearchConversion out;
    // Set first, so each early return hands back the original blob.
    out.blob = blob;
    // A pending search is not decoded and gets no list search ID.
    if (numResults == -1) {
        out.queryType = PRVFormat2ResultFacts::format3QueryTypeForNumResults(numResults, type, std::nullopt);
        return out;
    }
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(blob, PeravoItemList::archivableClasses());
    std::shared_ptr<PeravoItemList> list = decoded ? std::dynamic_pointer_cast<PeravoItemList>(*decoded) : nullptr;
    // Also covers a blob that decodes to some object other than an item list.
    if (!list) {
        out.rejection = R::BadBlob;
        return out;
    }

    out.queryType = PRVFormat2ResultFacts::format3QueryTypeForNumResults(numResults, type, factsOf(*list));
    bool text = false;
    switch (out.queryType) {
    case 0: out.rejection = R::BadType; return out;
    case 2: {
        auto track = std::dynamic_pointer_cast<PeravoTrack>(list->objectAtIndex(0));
        // Type 2 was chosen by the station ID in the search token, but the station is built from
        // the variant token. If that yields none, the search becomes an ordinary type 1.
        if (auto station = track ? track->stationIDFromVariantToken() : std::nullopt)
            track->setStation(PeravoWebSite::initWithStationID(*station));
        else
            out.queryType = 1;
        break;
    }
    case 7:
        if (auto site = std::dynamic_pointer_cast<PeravoWebSite>(list->objectAtIndex(0))) site->replaceSiteIDIfLegacySiteURL();
        break;
    case 5: {
        // Wraps a bare result list into a list of lists under the same search token and ID, so
        // text answers have one shape from here on.
        if (list->contentType() != PeravoDataTypeList) {
            auto wrapper =
                PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeList, list->searchToken(), list->searchId());
            wrapper->setArray({list});
            list = wrapper;
        }
        // Only tests that a term can be made; the one that is stored is built after the purge.
        if (!PeravoSearchTerm::searchTermFromURLString(list->firstBaseURLStringAvailable())) {
            out.rejection = R::MissingSearchTerm;
            return out;
        }
        text = true;
        break;
    }
    case 9: out.listSearchID = list->searchId(); return out; // the answer without a match is kept as it came
    default: break;
    }
    // Text searches may lack a search ID; types 0 and 9 have already returned.
    if (!text && !list->searchId()) {
        out.rejection = R::MissingSearchID;
        return out;
    }
    purgeItemsMissingIDFromList(*list);
    // Of three tracks with two untitled, one survives and the search is kept; with all three
    // untitled it is rejected.
    if (countOfItemsInList(*list) == 0) {
        out.rejection = R::BadItemID;
        return out;
    }
    out.listSearchID = list->searchId();
    if (text) {
        // A text search keeps one search term, made from its whole answer.
        auto terms =
            PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeSearchTerm, list->searchToken(), list->searchId());
        // Made after the purge, so the term reflects only the surviving items.
        terms->setArray({PeravoSearchTerm::initWithTextSearchItemList(*list)});
        list = terms;
    }
    // Encoded anew because the steps above may have changed the list or its items.
    out.blob = platform::KeyedArchiver::archivedData(platform::ArchiveNode(list));
    return out;
}
