/*
 * Turns up to two format-2 packages in the migration/2 folder into one merged package. Each
 * performStep of the two step classes hands its file names to mergeOrCull, which checks on the
 * calling thread what exists and picks a path; reading, merging and writing then run on a global
 * queue. Both paths end in write and in a single report on the main queue, which carries the first
 * error or none. Item and section counts from before and after the work go to the engine's log.
 */
#include "Classes/migration/PRVModelMigration1_MergeFormat2.h"

#include "Classes/migration/PRVHistoryPackage.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "platform/foundation/DispatchQueue.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<PRVModelMigrationEngine> mergeEngine() { return PRVModelMigrationEngine::sharedPRVModelMigrationEngine(); }

// The error_code overload does not throw: a lookup that fails gives false, so a path that cannot
// be examined is handled like an absent one.
bool mergeSourceExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error); // a link without a target counts as missing
}

// Gives nothing on success, so the result can go straight to reportOnMainQueue. Both a missing
// wrapper and a failed writeToURL come back as an error, which keeps the step from ending as done
// without its merged file.
std::optional<platform::Error> write(const std::shared_ptr<PRVHistoryItems>& items, const std::string& blobFilename,
                                     const fs::path& target) {
    auto package = PRVHistoryPackage::wrapperFromItems(items, blobFilename);
    if (!package) return platform::Error("kPRVModelMigrationErrorDomain", 0, "Nothing to write.");
    auto status = package->writeToURL(target);
    if (!status) return status.error();
    return std::nullopt;
}

} // namespace

// The names are joined to full paths before anything is queued, so the queued work needs no
// delegate. With only the cloud package present, convertedExists is false and the cloud path goes
// to cullWrapperAtURL; with both present the merge runs.
void PRVModelMigration1_MergeFormat2::mergeOrCull(const Names& names) {
    if (!delegate()) return;
    const fs::path folder = delegate()->folders.migration2Folder;
    const fs::path converted = folder / names.converted, cloud = folder / names.cloud;
    const bool convertedExists = mergeSourceExists(converted), cloudExists = mergeSourceExists(cloud);
    mergeEngine()->logBoolValue(convertedExists, "convertedDataExists");
    mergeEngine()->logBoolValue(cloudExists, "iCloudDataExists");
    // Having neither package is a normal outcome: the step reports without an error and writes no
    // merged package.
    if (!convertedExists && !cloudExists) {
        report();
        return;
    }
    if (convertedExists && cloudExists)
        mergeConvertedWrapperAtURL(converted, cloud, folder / names.deletedItems, names.blobFilename, names.insertRule,
                                   folder / names.merged);
    else
        cullWrapperAtURL(convertedExists ? converted : cloud, folder / names.deletedItems, names.blobFilename, names.insertRule,
                         folder / names.merged);
}

void PRVModelMigration1_MergeFormat2::mergeConvertedWrapperAtURL(const fs::path& converted, const fs::path& cloud,
                                                                 const fs::path& deletedItems, const std::string& blobFilename,
                                                                 std::uint64_t insertRule, const fs::path& target) {
    // The block owns a reference to this step, which keeps it alive until it has reported. Paths
    // and names are captured by copy, because the caller's references may be gone when the block
    // runs.
    platform::DispatchQueue::global()->async(
        [self = shared_from_this(), converted, cloud, deletedItems, blobFilename, insertRule, target, log = mergeEngine()] {
            auto mine = PRVHistoryPackage::itemsFromWrapperInsertRule(converted, insertRule, blobFilename);
            // A read error on either side ends the work before anything is written, so a
            // half-merged package is not left at the target.
            if (!mine) return self->reportOnMainQueue(mine.error());
            auto theirs = PRVHistoryPackage::itemsFromWrapperInsertRule(cloud, insertRule, blobFilename);
            if (!theirs) return self->reportOnMainQueue(theirs.error());
            log->logIntegerValue(static_cast<std::int64_t>((*theirs)->itemCount()), "iCloudItemCount");
            log->logIntegerValue(static_cast<std::int64_t>((*theirs)->sectionCount()), "iCloudSectionCount");
            auto deleted = VQDDeletedItemsList::deletedItemsListFromURL(deletedItems);
            (*mine)->mergeDeletedItemsList(deleted.get());
            // Where both copies hold one UUID, the cloud copy stays.
            (*theirs)->mergeItems(**mine);
            // Read after the merge, which keeps a shared UUID once: 10 cloud and 8 converted items
            // with 3 UUIDs in common and no deletions give 15.
            log->logIntegerValue(static_cast<std::int64_t>((*theirs)->itemCount()), "mergedItemCount");
            log->logIntegerValue(static_cast<std::int64_t>((*theirs)->sectionCount()), "mergedSectionCount");
            self->reportOnMainQueue(write(*theirs, blobFilename, target));
        });
}

void PRVModelMigration1_MergeFormat2::cullWrapperAtURL(const fs::path& wrapper, const fs::path& deletedItems,
                                                       const std::string& blobFilename, std::uint64_t insertRule,
                                                       const fs::path& target) {
    platform::DispatchQueue::global()->async(
        [self = shared_from_this(), wrapper, deletedItems, blobFilename, insertRule, target, log = mergeEngine()] {
            auto items = PRVHistoryPackage::itemsFromWrapperInsertRule(wrapper, insertRule, blobFilename);
            if (!items) return self->reportOnMainQueue(items.error());
            // These keys are used for whichever single package was passed in, the converted one
            // included, and hold its counts before the deletions.
            log->logIntegerValue(static_cast<std::int64_t>((*items)->itemCount()), "iCloudItemCount");
            log->logIntegerValue(static_cast<std::int64_t>((*items)->sectionCount()), "iCloudSectionCount");
            auto deleted = VQDDeletedItemsList::deletedItemsListFromURL(deletedItems);
            (*items)->mergeDeletedItemsList(deleted.get());
            (*items)->applyDeletedItemListToItems();
            // Taken after the deletions, so the gap to iCloudItemCount shows how many items went:
            // 12 before and 10 now means two.
            log->logIntegerValue(static_cast<std::int64_t>((*items)->itemCount()), "mergedItemCount");
            log->logIntegerValue(static_cast<std::int64_t>((*items)->sectionCount()), "mergedSectionCount");
            self->reportOnMainQueue(write(*items, blobFilename, target));
        });
}

void PRVModelMigration1_MergeBook2::performStep() {
    PRVModelMigration1_MergeFormat2::performStep();
    mergeOrCull({"convertedBookmarks.varnellobookmark", "Bookmarks.varnellobookmark", "mergedBookmarks.varnellobookmark",
                 "deletedBookmarkItems.data", "bookmark.data", PRVHistoryItems::kInsertFirst});
}

// The merged name and the blob name must match those in the setup() of the format-2-to-3 search
// step, which opens this package.
void PRVModelMigration1_MergeSearchHistory2::performStep() {
    PRVModelMigration1_MergeFormat2::performStep();
    mergeOrCull({"convertedHistory.varnellohistory", "History.varnellohistory", "mergedHistory.varnellohistory",
                 "deletedHistoryItems.data", "history.data", PRVHistoryItems::kInsertByDate});
}
