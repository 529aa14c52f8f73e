/*
 * Turns each item of the merged search history into a stored search record, or counts why it was
 * left out. The base class takes names and rules from setup and hands the items to migrateItem one
 * at a time. The checks come before the record is made, so a rejected item leaves nothing in the
 * context.
 */
#include "Classes/migration/PRVModelMigration1_SearchHistoryFormat2To3.h"

#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/migration/PRVFormat2SearchConversion.h"
#include "Classes/migration/PRVModelMigration1_SearchHistoryFormat1To2.h"

PRVModelMigration1_Format2To3::Setup PRVModelMigration1_SearchHistoryFormat2To3::setup() const {
    return {"mergedHistory.varnellohistory",
            "history.data",
            PRVHistoryItems::kInsertByDate,
            VQDSearchHistory::standardModelMOMFilename(),
            VQDSearchHistory::standardModelStoreTypes(),
            VQDSearchHistory::standardModelStoreFilenames(),
            VQDSearchHistory::kEntityName,
            {"processedCount", "convertedCount", "duplicateSyncIDCount", "emptyBlobCount", "badBlobCount", "badTypeCount",
             "missingSearchTermCount", "missingSearchIDCount", "badItemIDCount"}};
}

void PRVModelMigration1_SearchHistoryFormat2To3::migrateItem(const PRVHistoryItem& item,
                                                             const std::shared_ptr<platform::ManagedObject>& root,
                                                             platform::ManagedObjectContext& moc) {
    raise("processedCount");
    auto metadata = item.searchMetadata();
    // The conditional yields a temporary optional, whose life this const reference extends to the
    // end of the method.
    const auto& uuid = metadata ? metadata->UUID : std::nullopt;
    if (uuid && !firstSighting(*uuid)) return raise("duplicateSyncIDCount");
    if (!metadata) return raise("badTypeCount");
    // A copy, since the item is const and the fallback may replace the blob. An empty blob is
    // handled like a missing one. Without a searchDate no file name can be formed, so such an item
    // ends under emptyBlobCount.
    std::optional<platform::Data> blob = item.blob;
    if ((!blob || blob->empty()) && metadata->searchDate)
        blob =
            PRVModelMigration1_SearchHistoryFormat1To2::blobForSearch(*metadata->searchDate, metadata->numResults, audioFolder());
    if (!blob || blob->empty()) return raise("emptyBlobCount");

    auto converted = PRVFormat2SearchConversion::convert(metadata->numResults, metadata->type, *blob);
    using R = PRVFormat2SearchConversion::Rejection;
    switch (converted.rejection) {
    case R::None: break;
    case R::BadBlob: return raise("badBlobCount");
    case R::BadType: return raise("badTypeCount");
    case R::MissingSearchTerm: return raise("missingSearchTermCount");
    case R::MissingSearchID: return raise("missingSearchIDCount");
    case R::BadItemID: return raise("badItemIDCount");
    }

    auto entry = VQDQuery::insertInManagedObjectContext(moc);
    if (uuid) entry->setSyncID(uuid);
    entry->setListSearchID(converted.listSearchID);
    // A position of 0/0 means no location, and a missing coordinate counts as 0. Latitude 0 with
    // longitude 10 is kept; 0 with 0 clears all three fields. The float values serve only this
    // test, and the stored ones keep their full precision.
    const float lat = static_cast<float>(metadata->locationLat.value_or(0));
    const float lon = static_cast<float>(metadata->locationLong.value_or(0));
    if (lat != 0 || lon != 0) {
        entry->setQueryLocationLat(metadata->locationLat);
        entry->setQueryLocationLong(metadata->locationLong);
        entry->setQueryLocationString(metadata->locationString);
    } else {
        entry->setQueryLocationLat(std::nullopt);
        entry->setQueryLocationLong(std::nullopt);
        entry->setQueryLocationString(std::nullopt);
    }
    entry->setQueryPrebufferDuration(metadata->prebufferDuration);
    entry->setQueryPerformedDate(metadata->searchDate);
    entry->setQueryType(converted.queryType);
    entry->setQuerySearchHistory(std::dynamic_pointer_cast<VQDSearchHistory>(root));
    // Raised only once the blob file is written, because a failed write deletes the record again.
    if (writeBlobOrDrop(entry, entry->syncID(), converted.blob, moc)) raise("convertedCount");
}
