/*
 * Format-1 data is built from query and item objects archived straight into files; format-2 data
 * goes through history items gathered into packages. Both share the track, archive and audio file
 * helpers, and audio files are tied to their search by the date alone. The two readers open the
 * live stores after a migration and return maps keyed by sync ID, which tests can compare without
 * caring about order. The helpers use test assertions, so they belong inside a running test.
 */
#pragma once

// Data sets left by older releases, written with our own archiver into a Library folder, and
// readers of what the format-3 stores hold afterwards.

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/migration/PRVFormat2SearchConversion.h"
#include "Classes/migration/PRVHistoryPackage.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace olddata {

namespace fs = std::filesystem;

// Artist and album are the same for every track, so tests tell tracks apart by ID and title.
inline std::shared_ptr<PeravoTrack> track(const std::string& id, const std::string& title) {
    return PeravoTrack::initWithTrackId(id, title, "Artist", "Album", std::nullopt, std::nullopt, std::nullopt);
}

inline platform::Data archive(const platform::ArchiveNode& root) { return platform::KeyedArchiver::archivedData(root); }

// The archived answer of a music search that found one track.
inline platform::Data answer(const std::string& searchId, const std::string& trackId) {
    // The list itself is the root of the archive. For search "sid-4" and track "t-4" it holds one
    // track with the title "Song t-4".
    auto list = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeTrack, std::nullopt, searchId);
    list->setArray({track(trackId, "Song " + trackId)});
    return archive(platform::ArchiveNode(list));
}

// Creates the parent folder first, since the audio folder doesn't exist until the first file goes
// into it. A failed assertion ends only this function, not the test that called it.
inline void write(const fs::path& path, const platform::Data& bytes) {
    ASSERT_TRUE(platform::FileManager::createDirectory(path.parent_path()));
    ASSERT_TRUE(platform::FileManager::writeAtomically(path, bytes));
}

// Takes just the file name from the path the query class computes and places it under the given
// Library folder. The name depends on the date, so the caller has to pass exactly the date of the
// search the file belongs to.
inline fs::path audioFile(const fs::path& library, platform::Date when, bool pending) {
    const auto name =
        pending ? PeravoQuery::queryAudioPathForDate(when).filename() : PeravoQuery::resultsAudioPathForDate(when).filename();
    return library / "query_audio" / name;
}

// Returns the query and also writes its audio file, so merely building the list of searches fills
// the folder. The search ID decides the kind: with "sid-1" the file is an answer holding track
// "t-sid-1".
inline std::shared_ptr<PeravoQuery> search(const fs::path& library, double when, const std::string& searchId,
                                           std::optional<std::string> cloudUID = std::nullopt) {
    const platform::Date date(when);
    auto query = PeravoQuery::initWithDate(date);
    query->setCloudUID(std::move(cloudUID));
    query->setQueryType(1);
    // An empty ID makes a waiting search: -1 results, and raw bytes under the name for recorded
    // audio instead of the name for results.
    if (searchId.empty()) {
        query->setNumResults(-1);
        write(audioFile(library, date, true), platform::Data{'s', 'p', 'x'});
    } else {
        query->setNumResults(1);
        write(audioFile(library, date, false), answer(searchId, "t-" + searchId));
    }
    return query;
}

// Format 1: "searches", "oldSearches", "bookmarks" and the audio folder. Three searches (two
// with an answer, one waiting with its audio) and two bookmarks.
inline void writeFormat1(const fs::path& library) {
    using Map = platform::ArchiveNode::Map;
    using List = platform::ArchiveNode::List;
    // The root maps a section title to its list of searches. Only the first search has a cloud
    // UID, so the data covers searches with and without one.
    write(library / "searches", archive(Map{{"Today", List{search(library, 600000000.5, "sid-1", "0600000000.5000000001"),
                                                           search(library, 600000100, "")}}}));
    write(library / "oldSearches", archive(Map{{"Earlier", List{search(library, 500000000, "sid-3")}}}));
    auto song = track("bt-1", "Bookmarked Song");
    // The artist below gets no cloud UID, so both cases occur among the bookmarks too.
    song->setCloudUID("0590000000.0000000007");
    write(library / "bookmarks",
          archive(Map{{"Tracks", List{song}}, {"Artists", List{PeravoArtist::initWithId("ba-1", "Band", {}, {})}}}));
}

// Without a blob the item has metadata only, like a search whose answer is still in the audio
// folder. The result count of 1 and the section key are defaults that a test may overwrite through
// the metadata.
inline std::shared_ptr<PRVHistoryItem> format2Search(const std::string& uuid, double when, std::optional<platform::Data> blob) {
    auto item = std::make_shared<PRVHistoryItem>();
    auto metadata = PRVHistoryItemMetadata::make();
    metadata->UUID = uuid;
    metadata->type = 1;
    metadata->numResults = 1;
    metadata->searchDate = platform::Date(when);
    metadata->sectionKey = "s";
    metadata->locationLat = 48.85;
    metadata->locationLong = 2.35;
    metadata->locationString = "Paris";
    item->metadata = metadata;
    item->blob = std::move(blob);
    return item;
}

inline std::shared_ptr<PRVHistoryItem> format2Bookmark(const std::string& uuid, const std::shared_ptr<PeravoItem>& what,
                                                       bool withBlob = true) {
    auto item = std::make_shared<PRVHistoryItem>();
    auto metadata = PRVBookmarkItemMetadata::make();
    metadata->UUID = uuid;
    // Type and ID are taken from the item itself, so the metadata always agrees with what the blob
    // holds.
    metadata->type = what->itemType();
    metadata->itemId = what->itemId();
    metadata->sectionKey = "Tracks";
    item->metadata = metadata;
    if (withBlob) item->blob = archive(platform::ArchiveNode(what));
    return item;
}

inline void writePackage(const fs::path& url, const char* blobFile, std::uint64_t rule,
                         const std::vector<std::shared_ptr<PRVHistoryItem>>& items) {
    auto collection = std::make_shared<PRVHistoryItems>();
    // Set before the first item is added, because the rule decides where addItem() puts each one.
    collection->setInsertRule(rule);
    for (const auto& item : items) collection->addItem(item);
    ASSERT_TRUE(PRVHistoryPackage::wrapperFromItems(collection, blobFile)->writeToURL(url));
}

// Format 2: the two packages in the Library folder. One search carries its blob, one left it
// in the audio folder as packages of older releases do; one search was deleted elsewhere.
inline void writeFormat2(const fs::path& library) {
    // The same date is used for this file and for the second search below, which has no blob. The
    // date is the only link between the two; changing one alone would leave that search without
    // its answer.
    const platform::Date leftBehind(600000300);
    write(audioFile(library, leftBehind, false), answer("sid-5", "t-5"));
    writePackage(library / "History.varnellohistory", "history.data", PRVHistoryItems::kInsertByDate,
                 {format2Search("0600000200.0000000004", 600000200, answer("sid-4", "t-4")),
                  format2Search("0600000300.0000000005", 600000300, std::nullopt),
                  format2Search("0600000400.0000000006", 600000400, answer("sid-6", "t-6"))});
    VQDDeletedItemsList deleted;
    // The third search is still in the package, blob included. Only this separate list says that
    // it was deleted.
    deleted.addID("0600000400.0000000006");
    deleted.writeToURL(library / "deletedHistoryItems.data");
    writePackage(library / "Bookmarks.varnellobookmark", "bookmark.data", PRVHistoryItems::kInsertFirst,
                 {format2Bookmark("0590000100.0000000008", track("bt-2", "Another Song"))});
}

// What the live format-3 stores (Library/model/3) hold: sync ID to query type and blob.
struct StoredSearch {
    // The result count is filled for an answer that is an item list, and the audio for raw data,
    // so at most one of the two is set. An entry with neither keeps 0 and no audio.
    std::int32_t type = 0;
    std::optional<std::string> searchID;
    std::size_t results = 0;
    std::optional<platform::Data> audio;
    std::optional<std::string> place;
};

inline std::map<std::string, StoredSearch> storedSearches() {
    std::map<std::string, StoredSearch> out;
    auto stack = VQDSearchHistory::standardStack();
    // The model has to be set up before its context is fetched from. The function returns a value,
    // so it can't use ASSERT_TRUE and goes on after a failure.
    EXPECT_TRUE(stack->setUpModel());
    auto entries = fetchObjectsForEntityName(*stack->modelMOC(), VQDQuery::kEntityName);
    EXPECT_TRUE(entries);
    if (!entries) return out;
    for (const auto& object : *entries) {
        auto entry = std::dynamic_pointer_cast<VQDQuery>(object);
        StoredSearch s;
        s.type = entry->queryTypeValue();
        s.searchID = entry->listSearchID();
        s.place = entry->queryLocationString();
        auto blob = entry->blobItem();
        // The blob is a variant, and get_if gives null for the alternatives it doesn't hold, so at
        // most one of these two branches applies.
        if (auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&blob))
            s.results = PRVFormat2SearchConversion::countOfItemsInList(**list);
        if (auto* data = std::get_if<platform::Data>(&blob)) s.audio = *data;
        // Entries without a sync ID share the empty key, and a repeated ID overwrites the one
        // before, so the size of the map can be smaller than the number of stored entries.
        out[entry->syncID().value_or("")] = s;
    }
    return out;
}

// Sync ID to the title of the bookmarked item, read back from its blob.
inline std::map<std::string, std::string> storedBookmarks() {
    std::map<std::string, std::string> out;
    auto stack = VQDBook::standardStack();
    EXPECT_TRUE(stack->setUpModel());
    auto entries = fetchObjectsForEntityName(*stack->modelMOC(), VQDBookContent::kEntityName);
    EXPECT_TRUE(entries);
    if (!entries) return out;
    for (const auto& object : *entries) {
        auto bookmark = std::dynamic_pointer_cast<VQDBookContent>(object);
        // Stays in place when the file isn't found, can't be read or doesn't unarchive. An item
        // that was read but has no title gives an empty string instead, so the two cases can be
        // told apart.
        std::string title = "(no blob)";
        // The blob file as the store names it, read with the catalogue's item classes.
        std::shared_ptr<platform::Archivable> item;
        if (auto file = blobFileURL(*stack->modelPSC(), bookmark->syncID()))
            if (auto bytes = platform::FileManager::contentsOfFile(*file))
                if (auto object = platform::KeyedUnarchiver::unarchiveObject(*bytes, PeravoItemList::archivableClasses()))
                    item = *object;
        if (item) {
            // Only tracks and artists are handled, the two kinds that the fixture bookmarks.
            // Another kind of item would keep the text for a missing blob.
            if (auto t = std::dynamic_pointer_cast<PeravoTrack>(item)) title = t->title().value_or("");
            if (auto a = std::dynamic_pointer_cast<PeravoArtist>(item)) title = a->name().value_or("");
        }
        out[bookmark->syncID().value_or("")] = title;
    }
    return out;
}

} // namespace olddata
