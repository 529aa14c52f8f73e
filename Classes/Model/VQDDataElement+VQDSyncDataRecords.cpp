/*
 * Converts search and bookmark entries to data elements and back. Every public function except
 * setTextSyncDataToQuery hands a type or child names and a callback to one of four shared
 * functions, which fix the order of steps. Building resets the content element, adds one child and
 * lets the callback fill it from the entry's blob. Setting checks the received element first, then
 * writes the entry's facts, rebuilds the items and stores them as the blob if asked. Both
 * directions must agree on child and attribute names.
 */
#include "Classes/Model/VQDDataElement+VQDSyncDataRecords.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDDataElement+VQDSyncData.h"
#include "Classes/Model/VQDDataElement+VQDSyncDataItems.h"
#include "Classes/Model/VQDQuery.h"

#include <functional>
#include <initializer_list>

namespace {

using Token = std::optional<std::string>;

// Gives null for an empty list. The item writers refuse null, so an empty list ends as a failed
// build without a check in each callback.
std::shared_ptr<PeravoItem> firstItem(const PeravoItemList& list) { return list.count() ? list[0] : nullptr; }

// Steps every search builder shares: the record's type and its one "search" child, the entry's
// list, the type's children, then the entry's facts; a record without items is not sent.
bool buildSearch(VQDDataElement& content, VQDQuery& query, const char* type, bool withSearchID,
                 const std::function<bool(VQDDataElement&, const PeravoItemList&)>& addChildren) {
    content.setAttribute(platform::Value(type), "type");
    auto search = VQDDataElement::dataElementWithName("search");
    // Earlier children are dropped first, so that filling the same content element again does not
    // leave two "search" children. From here on a false result comes with content already changed.
    content.setElements(std::nullopt);
    content.addElement(search);
    // The blob is kept in a local because get_if returns a pointer into it; that pointer, and the
    // list reached through it, are used until the end of the function.
    VQDQueryBlob blob = query.blobItem();
    const auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&blob);
    // Two cases are refused: a blob that holds something other than an item list, and one that
    // holds a null list.
    if (!list || !*list) return false;
    if (!addChildren(*search, **list)) return false;
    if (!addStandardSearchAttributesFromQuery(*search, query, withSearchID ? (*list)->searchId() : std::nullopt)) return false;
    // The callbacks for "sing" and "say" return true even if no item could be written, so this
    // count is what turns away a search that is still empty.
    return search->countOfElements() > 0;
}

// Steps every search setter shares: the required children and search ID, the entry's facts, the
// rebuilt list and its blob.
bool setSearch(const VQDDataElement& search, VQDQuery& query, bool storeBlob, std::initializer_list<const char*> required,
               const std::function<std::shared_ptr<PeravoItemList>(const Token& token, const Token& searchID)>& rebuild) {
    // This runs before the entry is touched, and the callbacks rely on it: they dereference
    // firstSyncChild for the names listed here without a check of their own. A callback that needs
    // another child must have its name added to the list.
    for (const char* name : required)
        if (!firstSyncChild(search, name)) return false;
    const auto searchID = syncAttribute(search, "search_id");
    if (!searchID) return false;
    query.setListSearchID(searchID);
    setStandardSearchHistoryAttributesToQuery(search, query);
    // The token may be absent and is passed on as it is; only the search ID is mandatory.
    auto list = rebuild(syncAttribute(search, "search_token"), searchID);
    if (!list) return false;
    // The list is rebuilt even when no blob is wanted, so unusable items fail the call either way.
    // The result of storing is discarded: true means the list was rebuilt, not that the blob was
    // written.
    if (storeBlob) (void)query.setBlobItem(std::static_pointer_cast<platform::Archivable>(list), true);
    return true;
}

// The track is written without artists first, because addTrackFromTrackItem would add them with no
// ID required. Adding them separately lets the caller choose through artistsRequireID.
bool addOMRTrack(VQDDataElement& search, const PeravoItemList& list, bool artistsRequireID) {
    const auto item = firstItem(list);
    if (!addTrackFromTrackItem(search, item.get(), false, false, true)) return false;
    // The cast needs no test: the call above returned true, which it does only for a non-null
    // track.
    const auto* track = static_cast<const PeravoTrack*>(item.get());
    // The last child is the track element just appended. In a search that was empty before, the
    // count is now 1 and the index 0.
    addArtistsFromArray(*search.objectInElementsAtIndex(search.countOfElements() - 1),
                        {track->artists().begin(), track->artists().end()}, false, artistsRequireID);
    return true;
}

// Steps every bookmark builder shares.
bool buildBookmark(VQDDataElement& content, VQDBookContent& bookmark, const char* type,
                   const std::function<bool(VQDDataElement&, const PeravoItem*)>& addItem) {
    content.setAttribute(platform::Value(type), "type");
    auto element = VQDDataElement::dataElementWithName("bookmark");
    content.setElements(std::nullopt);
    content.addElement(element);
    if (!addStandardBookAttributesFromBookContent(*element, bookmark)) return false;
    // A missing blob and one of another class both become null here and fail the build.
    const auto item = std::dynamic_pointer_cast<PeravoItem>(bookmark.blobItem());
    if (!item) return false;
    // The item writer also checks the kind: an artist stored under a "track" bookmark is refused
    // by addTrackFromTrackItem.
    return addItem(*element, item.get());
}

// Steps every bookmark setter shares: the item element and its ID, the bookmark's facts, the item
// and its blob.
bool setBookmark(const VQDDataElement& element, VQDBookContent& bookmark, bool storeBlob, const char* name,
                 const char* idAttribute, const std::function<std::shared_ptr<PeravoItem>(const VQDDataElement&)>& make) {
    const auto itemElement = firstSyncChild(element, name);
    if (!itemElement) return false;
    // The ID is read from the item's element, not from the bookmark element around it. Both checks
    // come before the first write, so a record without the item or its ID leaves the bookmark
    // unchanged.
    const auto itemID = syncAttribute(*itemElement, idAttribute);
    if (!itemID) return false;
    bookmark.setItemID(itemID);
    setStandardBookmarkAttributesToBookContent(element, bookmark);
    auto item = make(*itemElement);
    if (!item) return false;
    if (storeBlob) (void)bookmark.setBlobItem(item, true);
    return true;
}

} // namespace

// Artists without an ID are kept here, while the "omr+osr" record leaves them out.
bool buildOMRSyncDataFromQuery(VQDDataElement& content, VQDQuery& query) {
    return buildSearch(content, query, "omr", true,
                       [](VQDDataElement& search, const PeravoItemList& list) { return addOMRTrack(search, list, false); });
}

bool buildOMRPlusOSRSyncDataFromQuery(VQDDataElement& content, VQDQuery& query) {
    return buildSearch(content, query, "omr+osr", true, [](VQDDataElement& search, const PeravoItemList& list) {
        if (!addOMRTrack(search, list, true)) return false;
        // firstItem returns a temporary pointer that is gone after this statement, so the track
        // stays valid because the list itself holds it.
        const auto* track = static_cast<const PeravoTrack*>(firstItem(list).get());
        // The station comes from the track but is written beside it, not inside it. The search
        // then has a "track" and a "station" child, the two that setOMRPlusOSRSyncDataToQuery
        // requires.
        return addStationFromWebsiteItem(search, track->station().get(), true);
    });
}

bool buildSingSyncDataFromQuery(VQDDataElement& content, VQDQuery& query) {
    return buildSearch(content, query, "sing", true, [](VQDDataElement& search, const PeravoItemList& list) {
        // The flags ask for artists and recordings, no artist images, and track IDs.
        addTracksFromArray(search, list.array(), true, false, true, true);
        return true;
    });
}

bool buildSaySyncDataFromQuery(VQDDataElement& content, VQDQuery& query) {
    return buildSearch(content, query, "say", true, [](VQDDataElement& search, const PeravoItemList& list) {
        // A single list counts as a list of lists holding just it.
        std::vector<const PeravoItemList*> inner;
        if (list.contentType() != PeravoDataTypeList)
            inner.push_back(&list);
        else
            for (const auto& item : list.array())
                if (const auto* innerList = dynamic_cast<const PeravoItemList*>(item.get())) inner.push_back(innerList);
        // Inner lists are written straight under the search, without a level of their own, and
        // lists of other types are passed over. Two artists and three tracks give an "artists"
        // element with two children and a "tracks" element with three.
        for (const auto* innerList : inner) {
            if (innerList->contentType() == PeravoDataTypeArtist)
                addArtistsFromArray(search, innerList->array(), true, true);
            else if (innerList->contentType() == PeravoDataTypeTrack)
                addTracksFromArray(search, innerList->array(), true, false, false, true);
        }
        return true;
    });
}

bool buildTextSyncDataFromQuery(VQDDataElement& content, VQDQuery& query) {
    // No search ID is passed for this type, which matches the setter, where none is read.
    return buildSearch(content, query, "text", false, [](VQDDataElement& search, const PeravoItemList& list) {
        const auto* term = dynamic_cast<const PeravoSearchTerm*>(firstItem(list).get());
        if (!term) return false;
        if (term->text()) search.setAttribute(platform::Value(*term->text()), "search_term");
        if (term->topResultStrings().empty()) return true;
        // Each line gets an element of its own, so the order is kept: "a" and "b" become two
        // "display_text" children, which setTextSyncDataToQuery reads back in that order.
        auto texts = VQDDataElement::dataElementWithName("display_texts");
        for (const auto& text : term->topResultStrings()) {
            auto element = VQDDataElement::dataElementWithName("display_text");
            element->setAttribute(platform::Value(text), "text");
            texts->addElement(element);
        }
        search.addElement(texts);
        return true;
    });
}

bool buildStationSyncDataFromQuery(VQDDataElement& content, VQDQuery& query) {
    return buildSearch(content, query, "station", true, [](VQDDataElement& search, const PeravoItemList& list) {
        return addStationFromWebsiteItem(search, firstItem(list).get(), true);
    });
}

bool buildSiteSyncDataFromQuery(VQDDataElement& content, VQDQuery& query) {
    return buildSearch(content, query, "site", true, [](VQDDataElement& search, const PeravoItemList& list) {
        return addSiteFromWebsiteItem(search, firstItem(list).get(), true);
    });
}

// The version argument is unnamed and ignored, as in the other setters. The null argument stands
// where the "omr+osr" setter passes its station.
bool setOMRSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t, bool storeBlob) {
    return setSearch(search, query, storeBlob, {"track"}, [&](const Token& token, const Token& searchID) {
        return PeravoItemList::listContainingOneTrackFromTrackElement(*firstSyncChild(search, "track"), nullptr, token, searchID);
    });
}

bool setOMRPlusOSRSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t, bool storeBlob) {
    return setSearch(search, query, storeBlob, {"track", "station"}, [&](const Token& token, const Token& searchID) {
        // The station has to be built first, since the list function takes it as an argument along
        // with the track's element.
        auto station = PeravoWebSite::initWithStationSyncDataElement(*firstSyncChild(search, "station"), token, true);
        return PeravoItemList::listContainingOneTrackFromTrackElement(*firstSyncChild(search, "track"), station, token, searchID);
    });
}

bool setSingSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t, bool storeBlob) {
    return setSearch(search, query, storeBlob, {"tracks"}, [&](const Token& token, const Token& searchID) {
        return PeravoItemList::listContainingTracksFromTracksElement(*firstSyncChild(search, "tracks"), token, searchID, true,
                                                                     true, true);
    });
}

bool setSaySyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t, bool storeBlob) {
    // No child is required, because a search may have found only tracks or only artists. The
    // search ID is still needed.
    return setSearch(search, query, storeBlob, {}, [&](const Token& token, const Token& searchID) {
        const auto tracksElement = firstSyncChild(search, "tracks");
        // A record without "tracks" gets an empty track list, so the outer list has the same shape
        // in both cases.
        auto tracks = tracksElement ? PeravoItemList::listContainingTracksFromTracksElement(*tracksElement, token, searchID, true,
                                                                                            false, true)
                                    : PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeTrack, token, searchID);
        auto artists = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeArtist, token, searchID);
        // The whole search element is passed, not its "artists" child. When nothing is found the
        // artist list stays empty.
        if (auto found = peravoArtistsFromArtistsElementWithSearchToken(search, token))
            artists->setArray({found->begin(), found->end()});
        auto lists = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeList, token, searchID);
        // Tracks come first and artists second, whatever their order in the record. This is the
        // list of lists that buildSaySyncDataFromQuery unpacks.
        lists->setArray({tracks, artists});
        return lists;
    });
}

// A text search has no search ID: its search text is what it cannot go without.
bool setTextSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t, bool storeBlob) {
    // Read before anything is written, so a record without the text leaves the entry unchanged.
    const auto text = syncAttribute(search, "search_term");
    if (!text) return false;
    setStandardSearchHistoryAttributesToQuery(search, query);
    std::vector<std::string> topResults;
    // Null children, children of another name and those without a "text" attribute are skipped. If
    // the element is absent the term simply has no top results.
    if (const auto texts = firstSyncChild(search, "display_texts"))
        for (const auto& child : texts->elements())
            if (child && child->name() == "display_text")
                if (auto line = syncAttribute(*child, "text")) topResults.push_back(*line);
    auto list = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeSearchTerm, syncAttribute(search, "search_token"),
                                                                std::nullopt);
    list->setArray({PeravoSearchTerm::initWithText(text, std::move(topResults))});
    if (storeBlob) (void)query.setBlobItem(std::static_pointer_cast<platform::Archivable>(list), true);
    return true;
}

bool setStationSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t, bool storeBlob) {
    return setSearch(search, query, storeBlob, {"station"}, [&](const Token& token, const Token& searchID) {
        auto list = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeWebsite, token, searchID);
        // A station that cannot be built leaves the list empty and the setter still succeeds; the
        // site setter below fails in that case.
        if (auto station = PeravoWebSite::initWithStationSyncDataElement(*firstSyncChild(search, "station"), token, true))
            list->setArray({station});
        return list;
    });
}

bool setSiteSyncDataToQuery(const VQDDataElement& search, VQDQuery& query, std::int64_t, bool storeBlob) {
    // The callback states its return type because it returns both nullptr and a list pointer, from
    // which no single type could be deduced.
    return setSearch(search, query, storeBlob, {"site"},
                     [&](const Token& token, const Token& searchID) -> std::shared_ptr<PeravoItemList> {
                         auto site = PeravoWebSite::initWithSiteSyncDataElement(*firstSyncChild(search, "site"), token);
                         if (!site) return nullptr;
                         auto list = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeWebsite, token, searchID);
                         list->setArray({site});
                         return list;
                     });
}

bool buildTrackSyncDataFromBookContent(VQDDataElement& content, VQDBookContent& bookmark) {
    return buildBookmark(content, bookmark, "track", [](VQDDataElement& element, const PeravoItem* item) {
        // The artists are included without their images, and the track itself must have an ID,
        // which setBookmark demands when the record is read.
        return addTrackFromTrackItem(element, item, true, false, true);
    });
}

bool buildArtistSyncDataFromBookContent(VQDDataElement& content, VQDBookContent& bookmark) {
    return buildBookmark(content, bookmark, "artist", [](VQDDataElement& element, const PeravoItem* item) {
        return addArtistFromArtistItem(element, item, false, true);
    });
}

bool buildAlbumSyncDataFromBookContent(VQDDataElement& content, VQDBookContent& bookmark) {
    return buildBookmark(content, bookmark, "album", [](VQDDataElement& element, const PeravoItem* item) {
        return addAlbumFromAlbumItem(element, item, true, false, true);
    });
}

bool buildStationSyncDataFromBookContent(VQDDataElement& content, VQDBookContent& bookmark) {
    return buildBookmark(content, bookmark, "station", [](VQDDataElement& element, const PeravoItem* item) {
        return addStationFromWebsiteItem(element, item, true);
    });
}

bool setTrackSyncDataToBookContent(const VQDDataElement& element, VQDBookContent& bookmark, std::int64_t, bool storeBlob) {
    // The names must match what the track writer produces: a "track" element with a "track_id"
    // attribute. The same holds for the other bookmark setters and their writers.
    return setBookmark(element, bookmark, storeBlob, "track", "track_id", [](const VQDDataElement& track) {
        return PeravoTrack::initWithSyncDataElement(track, nullptr, std::nullopt, true, false, true);
    });
}

bool setArtistSyncDataToBookContent(const VQDDataElement& element, VQDBookContent& bookmark, std::int64_t, bool storeBlob) {
    return setBookmark(element, bookmark, storeBlob, "artist", "artist_id",
                       [](const VQDDataElement& artist) { return PeravoArtist::initWithSyncDataElement(artist, std::nullopt); });
}

bool setAlbumSyncDataToBookContent(const VQDDataElement& element, VQDBookContent& bookmark, std::int64_t, bool storeBlob) {
    return setBookmark(element, bookmark, storeBlob, "album", "album_id", [](const VQDDataElement& album) {
        return PeravoAlbum::initWithSyncDataElement(album, std::nullopt, true);
    });
}

bool setStationSyncDataToBookContent(const VQDDataElement& element, VQDBookContent& bookmark, std::int64_t, bool storeBlob) {
    // The ID is looked up as "station_id"; the site writer uses "site_id" for the same class, so
    // the two elements are not interchangeable.
    return setBookmark(element, bookmark, storeBlob, "station", "station_id", [](const VQDDataElement& station) {
        return PeravoWebSite::initWithStationSyncDataElement(station, std::nullopt, true);
    });
}
