/*
 * Turns a format-1 file or a format-2 package into lines of readable text. dumpToString clears the
 * state of the last run and picks the reader by format_; the reader prints each section and hands
 * the decoded objects to dumpItemList, dumpItem and dumpQuery, which call one another for nested
 * content. The level passed along becomes the row of plus signs before a line. Lines gather in
 * dumpLines_ in the order they are added, while a source that cannot be read leaves its reason in
 * failure_ beside the lines collected so far.
 */
#include "Classes/migration/PRVModelDumper.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoRecording.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoUser.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/migration/PRVFormat1Archive.h"
#include "Classes/migration/PRVHistoryPackage.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

using Text = std::optional<std::string>;

// printf with "(null)" for a missing text, as the lines show it.
[[gnu::format(printf, 1, 2)]] std::string fmt(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    // vsnprintf does not write past the buffer: a longer line ends after 2047 bytes. Lines put
    // together with + do not have this limit.
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}
// The pointer reaches into the given text. A temporary from a getter lives until the end of the
// whole expression, which is long enough for a call to fmt; do not keep the pointer in a variable.
const char* s(const Text& text) { return text ? text->c_str() : "(null)"; }

std::string prefix(int level) {
    // Level 0 gives "+" and level 4 gives "+++++"; from level 5 on the words stand in for the
    // signs. This only labels the line and does not end the descent.
    return level < 5 ? std::string(static_cast<std::size_t>(level) + 1, '+') : "Nested too many levels ";
}

std::string date(const std::optional<platform::Date>& d) { return d ? PRVModelMigrationEngine::stringWithDate(*d) : "(null)"; }

std::string quotedList(const platform::Value& value) {
    std::string out;
    // A missing list, stored as null, gives an empty text, so the callers print <> for it.
    if (!value.isArray()) return out;
    for (const auto& entry : value.array()) {
        // Each entry adds at least its two quotes, so an empty out means that this is the first
        // entry. An array of One and Two gives 'One', 'Two'.
        if (!out.empty()) out += ", ";
        out += "'" + (entry.isString() ? entry.string() : entry.description()) + "'";
    }
    return out;
}

// %g keeps six significant digits: 51.507351 is shown as 51.5074.
std::string number(const std::optional<double>& value) { return value ? fmt("%g", *value) : "(null)"; }

template <typename T>
std::shared_ptr<T> decodeObject(const std::optional<platform::Data>& blob, const platform::KeyedUnarchiver::ClassSet& classes) {
    // No blob, a blob that does not decode with the given classes and an object of another type
    // all give null, which the dump methods show as a line of its own.
    if (!blob) return nullptr;
    auto object = platform::KeyedUnarchiver::unarchiveObject(*blob, classes);
    return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
}

} // namespace

PRVModelDumper::PRVModelDumper(fs::path modelURL, unsigned type, unsigned format)
    : modelURL_(std::move(modelURL)), type_(type), format_(format) {
    dumpLines_.reserve(1000);
}

std::string PRVModelDumper::stringForQueryType(long type) {
    static const char* const names[] = {"Unknown", "Music", "Say", "Text"};
    // The type is signed and comes from stored data, so both ends are checked: -1 and 4 are
    // printed as unknown numbers and do not index the table.
    return type >= 0 && type < 4 ? names[type] : fmt("Unknown query type %ld", type);
}

std::string PRVModelDumper::stringFromModelType(long type) {
    if (type == SearchHistory) return "Search History";
    if (type == Book) return "Book";
    return fmt("Unrecognized type %ld", type);
}

std::string PRVModelDumper::dateStringFromUUID(const Text& uuid) {
    if (!uuid) return "(null)";
    // An ID in the sync form starts with a time in seconds with six decimals, followed by four
    // random digits. strtod reads those as further decimals: "0700000000.1234564321" becomes about
    // 700000000.123456, off by less than a microsecond. A text that does not start with a number
    // reads as 0.
    return PRVModelMigrationEngine::stringWithDate(platform::Date(std::strtod(uuid->c_str(), nullptr)));
}

std::string PRVModelDumper::dumpToString() {
    // Lines and failure start afresh, so one dumper can be run again and show the current state of
    // the source.
    dumpLines_.clear();
    failure_.reset();
    add("\nDump at " + PRVModelMigrationEngine::stringWithDate(platform::Date::now()));
    // A format other than 1 or 2 leaves just the heading with the time of the dump.
    if (format_ == 1) dumpFormat1File();
    if (format_ == 2) dumpFormat2File();
    std::string out;
    // The line break goes before every line but the first, so the text does not end with one.
    for (std::size_t i = 0; i < dumpLines_.size(); ++i) out += (i ? "\n" : "") + dumpLines_[i];
    return out;
}

void PRVModelDumper::dumpToURL(const fs::path& folder) {
    // The text is complete before the old _dump.txt is removed. The results of removing and
    // writing are dropped, so a caller does not learn from here whether the file was written.
    const std::string text = dumpToString();
    (void)platform::FileManager::removeItem(folder / "_dump.txt");
    (void)platform::FileManager::writeAtomically(folder / "_dump.txt", platform::Data(text.begin(), text.end()));
}

std::string PRVModelDumper::sectionTitle(const std::string& key) const {
    if (type_ != SearchHistory) return key;
    // The section keys of a search history are times written as text; the readable date is added
    // behind the key. Bookmark keys are returned as they are.
    const auto when = platform::Date(std::strtod(key.c_str(), nullptr));
    return key + " (" + vqf_longDateFormatterWithLocale()->stringFromDate(when) + ")";
}

void PRVModelDumper::dumpFormat2File() {
    add(std::string(30, '+'));
    add("Format 2 file type " + stringFromModelType(type_) + " Item list with " + modelURL_.string());
    // The name must match the one the package was written with, since a package without that file
    // reads as an empty collection. Another model type has no file name, and the dump ends after
    // its heading.
    const char* blobFile = type_ == SearchHistory ? "history.data" : type_ == Book ? "bookmark.data" : nullptr;
    if (!blobFile) return;
    // A package is a folder; a file with content in its place is something else.
    std::error_code sizeError;
    // Something that is not a folder passes only if it is an empty file, which then reads as an
    // empty collection. A missing path makes file_size report an error and is a failure, just like
    // a file with content.
    if (!platform::FileManager::isDirectory(modelURL_) && (fs::file_size(modelURL_, sizeError) != 0 || sizeError)) {
        failure_ = "not a format 2 package (a folder)";
        return;
    }
    // The insert rule makes no difference here, because the dump does not add items.
    auto read = PRVHistoryPackage::itemsFromWrapperInsertRule(modelURL_, 0, blobFile);
    if (!read) {
        failure_ = "its " + std::string(blobFile) + " cannot be read or does not decode: " + read.error().localizedDescription();
        return;
    }
    // The first star opens the result, the second the pointer in it; the reader returns an error
    // in place of a null collection, so both are valid here.
    const auto& items = **read;
    // The casts matter: fmt is variadic and reads each argument as the type its pattern names, so
    // %ld needs a long.
    add(fmt("Sections: %ld", static_cast<long>(items.sectionCount())));
    add(fmt("Total items: %ld", static_cast<long>(items.itemCount())));
    auto keys = items.allSectionKeys();
    std::sort(keys.begin(), keys.end());
    // Puts the latest section first. The keys are compared as text, so this follows time as long
    // as they have the same number of digits before the point.
    if (type_ == SearchHistory) std::reverse(keys.begin(), keys.end());
    const auto itemClasses = PeravoItemList::archivableClasses();
    for (const auto& key : keys) {
        add(std::string(34, '='));
        add("Section: " + sectionTitle(key));
        const std::size_t n = items.numberOfItemsInSection(key);
        add(fmt("Item count: %ld", static_cast<long>(n)));
        for (std::size_t i = 0; i < n; ++i) {
            auto item = items.itemAtIndex(i, key);
            add(std::string(33, '-'));
            bool pending = false;
            if (auto m = item->searchMetadata()) {
                // Remembered for the blob below: at -1 it holds recorded audio, and decoding that
                // as a list would show a missing list.
                pending = m->numResults == -1;
                // 8 is the number of names stringForType knows. A larger number is shown as it is,
                // together with the name it would have as an item type, as a hint to what was
                // stored. Bookmarks below do the same from 5 on.
                add(m->type < 8 ? "History metadata type: " + PRVHistoryItemMetadata::stringForType(m->type)
                                : fmt("History metadata type %ld invalid. Could be %s", static_cast<long>(m->type),
                                      PeravoItem::stringFromPeravoType(m->type).c_str()));
                add(fmt("UUID: '%s' (%s)", s(m->UUID), dateStringFromUUID(m->UUID).c_str()));
                add("Created date: " + date(m->createdDate));
                add("Search date: " + date(m->searchDate));
                add(fmt("Section key: '%s'", s(m->sectionKey)));
                add(fmt("Number of results: %ld", static_cast<long>(m->numResults)));
                add(fmt("Prebuffer duration: %f", static_cast<double>(m->prebufferDuration)));
                add("Location lat: " + number(m->locationLat));
                add("Location lon: " + number(m->locationLong));
                add(fmt("Location string: '%s'", s(m->locationString)));
                add(fmt("Top results strings (%ld): <%s>", static_cast<long>(m->topResultsStrings.count()),
                        quotedList(m->topResultsStrings).c_str()));
                add(fmt("Top results IDs: (%ld) <%s>", static_cast<long>(m->topResultsIds.count()),
                        quotedList(m->topResultsIds).c_str()));
                add(fmt("Source device: %s", s(m->sourceDeviceName)));
            } else if (auto b = item->bookmarkMetadata()) {
                add(b->type < 5 ? "Bookmark metadata type " + PRVBookmarkItemMetadata::stringForType(b->type)
                                : fmt("Bookmark metadata type %ld invalid. Could be %s", static_cast<long>(b->type),
                                      PeravoItem::stringFromPeravoType(b->type).c_str()));
                add(fmt("UUID: %s (%s)", s(b->UUID), dateStringFromUUID(b->UUID).c_str()));
                add(fmt("Item ID: %s", s(b->itemId)));
                add("Created date: " + date(b->createdDate));
                add(fmt("Section key: %s", s(b->sectionKey)));
                add(fmt("Source device: %s", s(b->sourceDeviceName)));
            } else if (item->metadata) {
                add("Metadata object of class " + item->metadata->className() + " not understood");
            } else {
                add("No metadata present");
            }
            // Packages of older releases have no blobs; the record's own lines are then all there
            // is to show.
            if (!item->blob) {
                add("No blob present");
                continue;
            }
            add(fmt("Blob size: %ld", static_cast<long>(item->blob->size())));
            // The blob of a bookmark is one archived item, that of a search a whole list, so they
            // start at different methods. Both are decoded as plain Archivable, which lets the
            // dump methods name an object of the wrong kind.
            if (type_ == Book)
                dumpItem(decodeObject<platform::Archivable>(item->blob, itemClasses), 0, includeGeneralDetails, true);
            else if (pending)
                add("Audio data");
            else
                dumpItemList(decodeObject<platform::Archivable>(item->blob, itemClasses), 0, "Blob", includeGeneralDetails, true);
        }
    }
}

void PRVModelDumper::dumpFormat1File() {
    add(std::string(90, '+'));
    add("Format 1 file type " + stringFromModelType(type_) + " Item list with " + modelURL_.string());
    // The bytes are read here for their count and to tell a file that cannot be read from one that
    // does not decode; sectionsFromURL below gets the URL, not these bytes.
    auto bytes = platform::FileManager::contentsOfFile(modelURL_);
    if (!bytes) {
        failure_ = "cannot be read: " + bytes.error().localizedDescription();
        return;
    }
    add(fmt("Read %ld file bytes", static_cast<long>(bytes->size())));
    // A format-1 search history may hold only queries at this point; their result lists are in
    // separate files, which dumpQuery opens. Bookmarks are archived whole and need the classes of
    // the items.
    const auto classes =
        type_ == SearchHistory ? platform::KeyedUnarchiver::ClassSet{"PeravoQuery"} : PeravoItemList::archivableClasses();
    auto sections = PRVFormat1Archive::sectionsFromURL(modelURL_, classes);
    if (!sections) {
        add("Nil dictionary");
        // An empty file shows as "Nil dictionary" but is not a failure; one with content that does
        // not decode is.
        if (!bytes->empty()) failure_ = "not a format 1 file (it does not decode)";
        return;
    }
    long sectionCount = 0;
    if (type_ == SearchHistory) sectionCount = static_cast<long>(sections->size());
    // Counts just the five known bookmark sections: a file with Tracks, Albums and a key of
    // another name gives 2, though the loop below prints all three.
    if (type_ == Book)
        for (const char* key : {"Tracks", "Artists", "Albums", "Users", "WebSites"}) sectionCount += sections->count(key);
    add(fmt("Sections: %ld", sectionCount));
    add(fmt("Total items: %ld", static_cast<long>(PRVFormat1Archive::itemCount(sections))));
    if (type_ != SearchHistory && type_ != Book) return;
    std::vector<std::string> keys;
    for (const auto& [key, list] : *sections) keys.push_back(key);
    if (type_ == SearchHistory) std::reverse(keys.begin(), keys.end());
    for (const auto& key : keys) {
        const auto& list = sections->at(key);
        add(std::string(34, '='));
        add("Section: " + sectionTitle(key));
        add(fmt("Item count: %ld", static_cast<long>(list.size())));
        if (type_ == Book) {
            PeravoItemList::Items items;
            // Objects that are not items are left out of the list, while the item count printed
            // above still includes them.
            for (const auto& object : list)
                if (auto item = std::dynamic_pointer_cast<PeravoItem>(object)) items.push_back(item);
            // Wrapping the section in a list of its own lets it take the same path as an archived
            // list.
            dumpItemList(PeravoItemList::initWithArray(std::move(items)), 0, "Section '" + key + "'", includeGeneralDetails,
                         includeArtistAlbumTrackDrillDown);
            continue;
        }
        // Goes through the section backwards, so the query stored last is printed first, in
        // keeping with the reversed sections.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            add(std::string(33, '-'));
            if (auto query = std::dynamic_pointer_cast<PeravoQuery>(*it))
                dumpQuery(*query, 0, includeGeneralDetails, includeArtistAlbumTrackDrillDown);
        }
    }
}

void PRVModelDumper::dumpLongText(const std::string& p, const std::string& name, const Text& text) {
    // A missing text takes this way too and is shown as (null), so the shortening below has a text
    // to work on.
    if (includeTextDetails || !text) {
        add(fmt("%s%s '%s'", p.c_str(), name.c_str(), s(text)));
        return;
    }
    // Keeps the first 50 bytes; a shorter text is shown whole, and the dots follow in either case.
    add(fmt("%s%s '%s...'", p.c_str(), name.c_str(), text->substr(0, 50).c_str()));
}

// Prints a format-1 query and then its results. The details are on the query itself, but the
// result list is in a file of its own whose name is worked out from the time of the query.
void PRVModelDumper::dumpQuery(const PeravoQuery& query, int level, bool detailed, bool drillDown) {
    const std::string p = prefix(level);
    const std::string when = PRVModelMigrationEngine::stringWithDate(query.when());
    if (detailed) {
        add(fmt("%sQuery at %s", p.c_str(), when.c_str()));
        add(fmt("%sNumber of results %ld", p.c_str(), static_cast<long>(query.numResults())));
        add(fmt("%sQuery type %ld (%s)", p.c_str(), static_cast<long>(query.queryType()),
                stringForQueryType(static_cast<long>(query.queryType())).c_str()));
        add(fmt("%sPrebuffer duration %f", p.c_str(), static_cast<double>(query.prebufferDuration())));
        // A query without these lists is shown like one with empty lists: a count of 0 and <>.
        const auto top = query.topResults().value_or(std::vector<std::string>{});
        const auto ids = query.topResultIds().value_or(std::vector<std::string>{});
        // Wraps the strings in an array value so that quotedList formats them just as it does
        // those of format 2.
        auto joined = [](const std::vector<std::string>& list) {
            platform::Array array(list.begin(), list.end());
            return quotedList(platform::Value(std::move(array)));
        };
        add(fmt("Top results strings (%ld): <%s>", static_cast<long>(top.size()), joined(top).c_str()));
        add(fmt("Top results IDs: (%ld) <%s>", static_cast<long>(ids.size()), joined(ids).c_str()));
        add(fmt("%sLocation lat: %f", p.c_str(), query.location().first));
        add(fmt("%sLocation lon: %f", p.c_str(), query.location().second));
        add(fmt("%sLocation string: '%s'", p.c_str(), s(query.locationString())));
    } else {
        // The > after the plus signs marks the lines of a brief dump, here and in dumpItem.
        add(fmt("%s>Query at %s", p.c_str(), when.c_str()));
        if (query.topResults() && !query.topResults()->empty())
            add(fmt("%s>First result: '%s'", p.c_str(), query.topResults()->front().c_str()));
    }
    // Only the file name is taken from the path; the folder is that of the source being dumped,
    // which need not be the place where the app keeps its results.
    const fs::path name = PeravoQuery::resultsAudioPathForDate(query.when()).filename();
    auto bytes = platform::FileManager::contentsOfFile(format1BlobFolderURL() / name);
    // A file that cannot be read and one that does not decode both end as null and lead to the
    // "not available" line.
    auto list = bytes ? decodeObject<platform::Archivable>(*bytes, PeravoItemList::archivableClasses()) : nullptr;
    if (list)
        dumpItemList(list, level, fmt("Query results (%ld bytes from file %s)", static_cast<long>(bytes->size()), name.c_str()),
                     detailed, drillDown);
    else
        add(fmt("%sQuery results not available from file %s)", p.c_str(), name.c_str()));
}

// Takes a general object, so that a missing list or an object of another class becomes a line in
// the dump and the rest still follows.
void PRVModelDumper::dumpItemList(const std::shared_ptr<platform::Archivable>& object, int level, const std::string& name,
                                  bool detailed, bool drillDown) {
    const std::string p = prefix(level);
    if (!object) {
        add(fmt("%s%s: (null)", p.c_str(), name.c_str()));
        return;
    }
    auto list = std::dynamic_pointer_cast<PeravoItemList>(object);
    if (!list) {
        auto item = std::dynamic_pointer_cast<PeravoItem>(object);
        // The ID helps to find the odd object; an object that is not even an item shows (null) for
        // it.
        add(fmt("%sItem '%s' with ID '%s' is not a PeravoItemList", p.c_str(), name.c_str(),
                s(item ? item->itemId() : std::nullopt)));
        return;
    }
    const auto count = static_cast<long>(list->count());
    const std::string type = PeravoItem::stringFromPeravoType(list->contentType());
    if (detailed) {
        const std::string rule(32, '=');
        add(fmt("%s%s Item list '%s' %s", p.c_str(), rule.c_str(), name.c_str(), rule.c_str()));
        add(fmt("%sItem list '%s' with %ld items", p.c_str(), name.c_str(), count));
        add(fmt("%sContent type: %ld (%s)", p.c_str(), static_cast<long>(list->contentType()), type.c_str()));
        add(fmt("%sSearch ID: '%s'", p.c_str(), s(list->searchId())));
        add(fmt("%sBase URL: '%s'", p.c_str(), s(list->baseUrl())));
        add(fmt("%sRecords per page: %lu", p.c_str(), static_cast<unsigned long>(list->recordsPerPage())));
        add(fmt("%sTotal pages: %lu", p.c_str(), static_cast<unsigned long>(list->totalPages())));
        add(fmt("%sCurrent page: %lu", p.c_str(), static_cast<unsigned long>(list->currentPage())));
        add(fmt("%sServer message: %s (details not shown)", p.c_str(), s(list->msg() ? list->msg()->title() : std::nullopt)));
    } else {
        add(fmt("%sItem list '%s' with %ld items of type %s", p.c_str(), name.c_str(), count, type.c_str()));
    }
    // Without drill-down the heading is all; the items are counted but not visited.
    if (!drillDown) return;
    long index = 0;
    for (const auto& item : *list) {
        // index is raised before it is printed, so the items of a list of three run from 1 to 3.
        add(fmt("%s==== Start item %ld of %ld ====", p.c_str(), ++index, count));
        // The level grows here, once per list, so callers that pass a nested list hand over their
        // own level unchanged.
        dumpItem(item, level + 1, detailed, drillDown);
        add(fmt("%s==== End Item ====", p.c_str()));
    }
}

// Chooses the lines by the item's stored type number, then checks that the object really is of the
// class for that type. The two come from archived data and may disagree; such an item gets a line
// saying so.
void PRVModelDumper::dumpItem(const std::shared_ptr<platform::Archivable>& object, int level, bool detailed, bool drillDown) {
    const std::string p = prefix(level);
    const char* pc = p.c_str();
    if (!object) {
        add(p + "Item: (null)");
        return;
    }
    auto item = std::dynamic_pointer_cast<PeravoItem>(object);
    if (!item) {
        add(p + "Item is not a PeravoItem");
        return;
    }
    add(p + "Item " + PeravoItem::stringFromPeravoType(item->itemType()));
    add(fmt("%sCloud ID '%s'", pc, s(item->cloudUID())));
    // Decides only how much the nested artists, recordings and album tracks show: when it is
    // false, a track still lists its artists, but with brief lines.
    const bool deeper = detailed && drillDown && includeArtistAlbumTrackDrillDown;
    // Returns nothing, so a case can print the line and leave dumpItem in one statement.
    auto mismatch = [&](const char* kind) { add(fmt("%sItem with ID '%s' is not a %s", pc, s(item->itemId()), kind)); };
    switch (item->itemType()) {
    case PeravoDataTypeTrack: {
        auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
        if (!track) return mismatch("PeravoTrack");
        if (detailed) {
            add(fmt("%sTrack name: '%s' (%s)", pc, s(track->title()), s(track->trackId())));
            add(fmt("%sVariant token: '%s'", pc, s(track->variantToken())));
            add(fmt("%sSearch token: '%s'", pc, s(track->searchToken())));
            add(fmt("%sAudio preview URL: '%s'", pc, s(track->previewUrl())));
            add(fmt("%sAlbum ID: '%s'", pc, s(track->albumId())));
            add(fmt("%sAlbum name: '%s'", pc, s(track->albumName())));
            add(fmt("%sAlbum primary image URL: '%s'", pc, s(track->albumImageUrl())));
            add(fmt("%sVideo URL: '%s'", pc, s(track->youtubeUrlLookupUrl())));
            add(fmt("%sPurchase URL: '%s'", pc, s(track->itmsUrl())));
            add(fmt("%sLyrics URL: '%s'", pc, s(track->lyricsUrl())));
            add(fmt("%sAlbum date: '%s'", pc, s(track->albumReleaseDate())));
            add(fmt("%sLyrics provider: '%s'", pc, s(track->lyricsProvider())));
        } else {
            add(fmt("%s>Track name: '%s' (%s)", pc, s(track->title()), s(track->trackId())));
            // Tests for an empty list before front() and for a null first entry before its name is
            // read.
            if (!track->artists().empty() && track->artists().front())
                add(fmt("%s>First artist name: '%s'", pc, s(track->artists().front()->name())));
            add(fmt("%s>Album name: '%s'", pc, s(track->albumName())));
        }
        add(fmt("%sArtists: (%ld)", pc, static_cast<long>(track->artists().size())));
        // The artists are visited even in a brief dump; a null entry is printed as "Item: (null)".
        for (const auto& artist : track->artists()) dumpItem(artist, level + 1, deeper, drillDown);
        add(fmt("%sRecordings: (%ld)", pc, static_cast<long>(track->recordings().size())));
        for (const auto& recording : track->recordings()) dumpItem(recording, level + 1, deeper, drillDown);
        return;
    }
    case PeravoDataTypeArtist: {
        auto artist = std::dynamic_pointer_cast<PeravoArtist>(item);
        if (!artist) return mismatch("PeravoArtist");
        // A brief artist is one line, which keeps a track with many artists readable.
        if (!detailed) {
            add(fmt("%s>Artist name: '%s' (%s)", pc, s(artist->name()), s(artist->artistId())));
            return;
        }
        add(fmt("%sArtist name: '%s' (%s)", pc, s(artist->name()), s(artist->artistId())));
        add(fmt("%sPrimary image URL: '%s'", pc, s(artist->primaryImage())));
        dumpLongText(p, "Biography", artist->biography());
        add(fmt("%sStart info: '%s'", pc, s(artist->startInfo())));
        add(fmt("%sEnd info: '%s'", pc, s(artist->endInfo())));
        add(fmt("%siTunes URL: '%s'", pc, s(artist->itmsUrl())));
        add(fmt("%sYouTube URL lookup URL: '%s'", pc, s(artist->youtubeUrlLookupUrl())));
        add(fmt("%sStart date: '%s'", pc, s(artist->startDate())));
        add(fmt("%sEnd date: '%s'", pc, s(artist->endDate())));
        add(fmt("%sStart location: '%s'", pc, s(artist->startLocation())));
        add(fmt("%sEnd location: '%s'", pc, s(artist->endLocation())));
        add(fmt("%sMembers URL: '%s'", pc, s(artist->membersUrl())));
        add(fmt("%sBands URL: '%s'", pc, s(artist->bandsUrl())));
        return;
    }
    case PeravoDataTypeAlbum: {
        auto album = std::dynamic_pointer_cast<PeravoAlbum>(item);
        if (!album) return mismatch("PeravoAlbum");
        if (detailed) {
            add(fmt("%sAlbum name: '%s' (%s)", pc, s(album->name()), s(album->albumId())));
            add(fmt("%sAlbum image URL: '%s'", pc, s(album->albumImageUrl())));
            add(fmt("%sArtist ID: '%s'", pc, s(album->artistId())));
            add(fmt("%sArtist name: '%s'", pc, s(album->artistName())));
            add(fmt("%sArtist image URL: '%s'", pc, s(album->artistImageUrl())));
            add(fmt("%sRelease date: '%s'", pc, s(album->releaseDate())));
            dumpLongText(p, "Review", album->review());
            add(fmt("%siTunes URL: '%s'", pc, s(album->itmsUrl())));
        } else {
            add(fmt("%s>Album name: '%s' (%s)", pc, s(album->name()), s(album->albumId())));
            add(fmt("%s>Artist name: '%s'", pc, s(album->artistName())));
        }
        // An album without tracks prints no track heading. When includeArtistAlbumTrackDrillDown
        // is off, the list is asked for without drill-down and shows its count but not the tracks.
        if (album->tracks())
            dumpItemList(album->tracks(), level, "Tracks", deeper, drillDown && includeArtistAlbumTrackDrillDown);
        return;
    }
    case PeravoDataTypeQuery: {
        auto query = std::dynamic_pointer_cast<PeravoQuery>(object);
        if (!query) return mismatch("PeravoQuery");
        // The query may in turn open its result file and print that list at this same level.
        return dumpQuery(*query, level, detailed, drillDown);
    }
    case PeravoDataTypeUser: {
        auto user = std::dynamic_pointer_cast<PeravoUser>(item);
        if (!user) return mismatch("PeravoUser");
        // Both patterns take the same arguments in the same order, so only the mark differs; a
        // change to one needs the same change in the other.
        add(fmt(detailed ? "%sUser name: '%s' (%s)" : "%s>User name: '%s' (%s)", pc, s(user->username()), s(user->itemId())));
        return;
    }
    case PeravoDataTypeVideo: {
        auto video = std::dynamic_pointer_cast<PeravoVideo>(item);
        if (!video) return mismatch("PeravoVideo");
        add(fmt(detailed ? "%sVideo: '%s' (ID is URL)" : "%s>Video: '%s' (ID is URL)", pc, s(video->url())));
        if (detailed) add(fmt("%sTitle: '%s'", pc, s(video->title())));
        return;
    }
    case PeravoDataTypeSearchTerm: {
        auto term = std::dynamic_pointer_cast<PeravoSearchTerm>(item);
        if (!term) return mismatch("PeravoSearchTerm");
        add(fmt("%sSearch term: '%s' (%s)", pc, s(term->text()), s(term->itemId())));
        return;
    }
    case PeravoDataTypeRecording: {
        auto recording = std::dynamic_pointer_cast<PeravoRecording>(item);
        if (!recording) return mismatch("PeravoRecording");
        add(fmt(detailed ? "%sRecording by '%s' (%s)" : "%s>Recording by '%s' (%s)", pc, s(recording->username()),
                s(recording->itemId())));
        if (detailed) add(fmt("%sFull URL '%s'", pc, s(recording->fullUrl())));
        return;
    }
    case PeravoDataTypeWebsite: {
        auto site = std::dynamic_pointer_cast<PeravoWebSite>(item);
        if (!site) return mismatch("PeravoWebSite");
        add(fmt(detailed ? "%sWeb site: '%s' (%s)" : "%s>Web site: '%s' (%s)", pc, s(site->title()), s(site->itemId())));
        if (!detailed) return;
        add(fmt("%sSubtitle: '%s'", pc, s(site->subtitle())));
        add(fmt("%sSite URL: '%s'", pc, s(site->url())));
        return;
    }
    // A list inside a list stays on this level; its items are the ones that move one deeper.
    case PeravoDataTypeList: return dumpItemList(item, level, "Item", detailed, drillDown);
    case PeravoDataTypeNone: add(p + "Can't dump details of item with no type"); return;
    case PeravoDataTypeFeedback: add(p + "Don't know how to dump details of Feedback Track item"); return;
    case PeravoDataTypeLyricsMatch: add(p + "Don't know how to dump details of Lyrics Match item"); return;
    case PeravoDataTypeShare: add(p + "Don't know how to dump details of Share item"); return;
    case PeravoDataTypeProfile: add(p + "Don't know how to dump details of Profile item"); return;
    // These three share one line, with the type's name and the item's ID.
    case PeravoDataTypeChart:
    case PeravoDataTypeSocial:
    case PeravoDataTypeMapMarker:
        add(fmt(detailed ? "%s%s: '%s'" : "%s>%s: '%s'", pc, PeravoItem::stringFromPeravoType(item->itemType()).c_str(),
                s(item->itemId())));
        return;
    // Reached by a type number outside the known ones, which stored data can hold, so that such an
    // item still leaves a trace in the dump.
    default: add(p + "Can't dump details of unknown item type"); return;
    }
}
