/*
 * Flattens each item of a list into a type number and a few optional strings, so that later
 * readers need none of the item classes. initWithList walks the list and entryForItem gathers the
 * facts of one item, from attributes for plain items and from accessors for the typed kinds. The
 * archive methods then work on those entries alone, one dictionary per entry. An absent string is
 * left out on writing and comes back absent on reading, so the keys in both methods must stay in
 * step.
 */
#include "Classes/Model/PeravoItemListResults.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoPlaceholderItem.h"
#include "Classes/Model/PeravoTrack.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

// Runs as part of static initialisation and enters the class name in two places, the archive
// registry and the base class's own registration.
const bool registered = [] {
    platform::ArchivableRegistry::registerClass<PeravoItemListResults>(PeravoItemListResults::kClassName);
    PeravoQueryResultList::registerArchiveClasses({PeravoItemListResults::kClassName});
    return true;
}();

// An empty or non-string value counts as absent, which lets firstAttribute go on to its next key
// instead of stopping at a blank.
std::optional<std::string> attribute(const platform::Dictionary& attributes, const char* key) {
    auto found = attributes.find(key);
    if (found == attributes.end() || !found->second.isString() || found->second.string().empty()) return std::nullopt;
    return found->second.string();
}

// The order of the keys is their priority: with track_id "" and album_id "7", the keys track_id,
// album_id, id give "7".
std::optional<std::string> firstAttribute(const platform::Dictionary& attributes, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (auto value = attribute(attributes, key)) return value;
    return std::nullopt;
}

// The item's type, for kinds read as plain items from their element's name.
long typeOfElement(const std::string& name) {
    if (name == "track") return PeravoDataTypeTrack;
    if (name == "lyric_match") return PeravoDataTypeLyricsMatch;
    if (name == "album") return PeravoDataTypeAlbum;
    if (name == "user") return PeravoDataTypeUser;
    if (name == "site") return PeravoDataTypeWebsite;
    return PeravoDataTypeNone;
}

// Unlike attribute(), this keeps an empty string, so a stored "" reads back as "" and not as
// absent.
std::optional<std::string> text(const platform::Value& value) {
    return value.isString() ? std::optional<std::string>(value.string()) : std::nullopt;
}

} // namespace

std::shared_ptr<PeravoItemListResults> PeravoItemListResults::initWithList(const PeravoItemList& list) {
    (void)registered;
    auto results = std::make_shared<PeravoItemListResults>();
    results->contentType_ = static_cast<long>(list.contentType());
    results->searchId_ = list.searchId();
    // Null items are dropped, so a list of five with one null gives four entries, and the
    // positions after the null move up by one.
    for (const auto& item : list)
        if (item) results->entries_.push_back(entryForItem(*item));
    return results;
}

PeravoItemListResults::Entry PeravoItemListResults::entryForItem(const PeravoItem& item) {
    Entry entry;
    entry.summary.itemType = static_cast<long>(item.itemType());
    entry.summary.itemId = item.itemId();
    entry.summary.searchToken = item.searchToken();
    if (const auto* plain = dynamic_cast<const PeravoPlaceholderItem*>(&item)) {
        const auto& a = plain->attributes();
        // The type the item itself reports wins; the element name is consulted when that type is
        // none.
        if (entry.summary.itemType == PeravoDataTypeNone) entry.summary.itemType = typeOfElement(plain->elementName());
        // A track element may name its album too, so the track's key comes first: track_id "12"
        // with album_id "7" gives "12".
        if (!entry.summary.itemId) entry.summary.itemId = firstAttribute(a, {"track_id", "album_id", "id"});
        entry.summary.title = firstAttribute(a, {"track_name", "album_name", "name", "title"});
        entry.summary.artistName = firstAttribute(a, {"artist_display_name", "artist_name"});
        // For an album element album_name can already be the title, so the separate album name is
        // filled for tracks alone.
        if (plain->elementName() == "track") entry.albumName = attribute(a, "album_name");
    } else if (const auto* track = dynamic_cast<const PeravoTrack*>(&item)) {
        entry.summary.title = track->title();
        entry.summary.artistName = track->artistName();
        entry.albumName = track->albumName();
    } else if (const auto* album = dynamic_cast<const PeravoAlbum*>(&item)) {
        entry.summary.title = album->name();
        entry.summary.artistName = album->artistName();
    } else if (const auto* artist = dynamic_cast<const PeravoArtist*>(&item)) {
        // The name fills both fields, so a reader of either the title or the artist finds it.
        entry.summary.title = artist->name();
        entry.summary.artistName = artist->name();
    }
    return entry;
}

std::vector<PeravoQueryResultList::ItemSummary> PeravoItemListResults::itemSummaries() const {
    std::vector<ItemSummary> summaries;
    summaries.reserve(entries_.size());
    for (const auto& entry : entries_) summaries.push_back(entry.summary);
    return summaries;
}

void PeravoItemListResults::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInteger(contentType_, "contentType");
    coder.encodeString(searchId_, "searchId");
    platform::Array items;
    for (const auto& entry : entries_) {
        platform::Dictionary d{{"itemType", platform::Value(static_cast<long long>(entry.summary.itemType))}};
        if (entry.summary.itemId) d["itemId"] = platform::Value(*entry.summary.itemId);
        if (entry.summary.title) d["title"] = platform::Value(*entry.summary.title);
        if (entry.summary.artistName) d["artistName"] = platform::Value(*entry.summary.artistName);
        if (entry.summary.searchToken) d["searchToken"] = platform::Value(*entry.summary.searchToken);
        if (entry.albumName) d["albumName"] = platform::Value(*entry.albumName);
        items.push_back(platform::Value(std::move(d)));
    }
    coder.encodeValue(platform::Value(std::move(items)), "items");
}

void PeravoItemListResults::initWithCoder(platform::KeyedUnarchiver& coder) {
    contentType_ = static_cast<long>(coder.decodeInteger("contentType"));
    searchId_ = coder.decodeString("searchId");
    const platform::Value items = coder.decodeValue("items");
    // Without an array the entries stay as they were, while the content type and search ID read
    // above are kept.
    if (!items.isArray()) return;
    for (const auto& d : items.array()) {
        // One malformed element is skipped and the rest are still read.
        if (!d.isDictionary()) continue;
        Entry entry;
        entry.summary.itemType = static_cast<long>(d["itemType"].integerValue());
        entry.summary.itemId = text(d["itemId"]);
        entry.summary.title = text(d["title"]);
        entry.summary.artistName = text(d["artistName"]);
        entry.summary.searchToken = text(d["searchToken"]);
        entry.albumName = text(d["albumName"]);
        // Entries are appended and never cleared here, so the method expects a newly made object.
        entries_.push_back(std::move(entry));
    }
}
