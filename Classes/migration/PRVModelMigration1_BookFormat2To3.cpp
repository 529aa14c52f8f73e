/*
 * Supplies the bookmark-specific half of the format-3 conversion: the names and store settings the
 * base class works with, and the checks and record creation for a single item. The base class
 * calls migrateItem on its background context and logs the counters raised here. Items that fail a
 * check leave no record in the store.
 */
#include "Classes/migration/PRVModelMigration1_BookFormat2To3.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDFormat3Model.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/system/TimeZone.h"

namespace {

// Missing and empty text count alike as no name.
bool named(const std::optional<std::string>& text) { return text && !text->empty(); }

// A track needs its title, an artist or album its name; a station passes as it is.
bool hasName(long itemType, const platform::Data& blob) {
    // Stations return before the blob is unarchived, so their content is not checked at all.
    if (itemType == VQDFormat3ItemTypeStation) return true;
    // A blob that cannot be unarchived ends up under badNameCount, not badBlobCount.
    auto object = platform::KeyedUnarchiver::unarchiveObject(blob, PeravoItemList::archivableClasses());
    if (!object) return false;
    switch (itemType) {
    case VQDFormat3ItemTypeTrack: {
        // The cast also catches a mismatch: metadata saying track over a blob that holds an album
        // gives null, and the item is refused.
        auto track = std::dynamic_pointer_cast<PeravoTrack>(*object);
        return track && named(track->title());
    }
    case VQDFormat3ItemTypeArtist: {
        auto artist = std::dynamic_pointer_cast<PeravoArtist>(*object);
        return artist && named(artist->name());
    }
    case VQDFormat3ItemTypeAlbum: {
        auto album = std::dynamic_pointer_cast<PeravoAlbum>(*object);
        return album && named(album->name());
    }
    default: return false;
    }
}

} // namespace

PRVModelMigration1_Format2To3::Setup PRVModelMigration1_BookFormat2To3::setup() const {
    // The values are positional and must follow the field order of Setup. The counter names must
    // match the strings passed to raise(), because a name that was never raised is logged as 0.
    return {"mergedBookmarks.varnellobookmark",
            "bookmark.data",
            PRVHistoryItems::kInsertFirst,
            VQDBook::standardModelMOMFilename(),
            VQDBook::standardModelStoreTypes(),
            VQDBook::standardModelStoreFilenames(),
            VQDBook::kEntityName,
            {"processedCount", "convertedCount", "duplicateSyncIDCount", "emptyBlobCount", "badBlobCount", "badNameCount"}};
}

void PRVModelMigration1_BookFormat2To3::migrateItem(const PRVHistoryItem& item,
                                                    const std::shared_ptr<platform::ManagedObject>& root,
                                                    platform::ManagedObjectContext& moc) {
    // Raised ahead of the checks, so it includes refused items. Of the refusals, only
    // emptyBlobCount makes the whole step fail in convert(); duplicates, bad types and bad names
    // are counted and skipped.
    raise("processedCount");
    auto metadata = item.bookmarkMetadata();
    // The conditional yields a temporary copy whose life the const reference extends, so uuid
    // stays valid even when metadata is null.
    const auto& uuid = metadata ? metadata->UUID : std::nullopt;
    if (uuid && !firstSighting(*uuid)) return raise("duplicateSyncIDCount");
    if (!item.blob || item.blob->empty()) return raise("emptyBlobCount");
    const std::int32_t type =
        metadata ? VQDBookContent::format3ItemTypeFromBookMetadataType(static_cast<long>(metadata->type)) : 0;
    // The unguarded metadata reads below depend on this return: missing metadata gives type 0,
    // which has to equal VQDFormat3ItemTypeNone.
    if (type == VQDFormat3ItemTypeNone) return raise("badBlobCount");
    if (!hasName(type, *item.blob)) return raise("badNameCount");

    auto bookmark = VQDBookContent::insertInManagedObjectContext(moc);
    bookmark->setItemID(metadata->itemId);
    bookmark->setItemType(type);
    if (uuid) bookmark->setSyncID(uuid);
    // Stores the device's present offset in seconds, for example 7200 at UTC+2, not the offset at
    // the time the bookmark was made.
    bookmark->setSyncCreatedTimeZone(platform::TimeZone::local().secondsFromGMT(platform::Date::now()));
    bookmark->setBookcontentBook(std::dynamic_pointer_cast<VQDBook>(root));
    // The sync ID is read back from the record because uuid may be empty. On failure the record
    // has already been deleted, so the item does not count as converted.
    if (writeBlobOrDrop(bookmark, bookmark->syncID(), *item.blob, moc)) raise("convertedCount");
}
