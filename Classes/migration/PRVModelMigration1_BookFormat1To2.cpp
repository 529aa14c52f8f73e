/*
 * Converts the archived format-1 bookmark sections into a format-2 package that the later merge
 * and format-3 steps can work from. Paths are taken from the delegate on the calling thread, and
 * reading, conversion and writing happen on a global queue. A missing source counts as success
 * without a package, while an unreadable one is an error.
 */
#include "Classes/migration/PRVModelMigration1_BookFormat1To2.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/migration/PRVFormat1Archive.h"
#include "Classes/migration/PRVHistoryPackage.h"
#include "Classes/migration/PRVModelMigration1.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "Classes/migration/PRVModelMigrationErrorCodes.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"

namespace fs = std::filesystem;

// A type outside these six has no section, so callers must test the result before using it as a
// key.
std::optional<std::string> PRVModelMigration1_BookFormat1To2::keyForType(std::uint64_t itemType) {
    switch (itemType) {
    case PeravoDataTypeTrack: return "Tracks";
    case PeravoDataTypeArtist: return "Artists";
    case PeravoDataTypeAlbum: return "Albums";
    case PeravoDataTypeUser: return "Users";
    case PeravoDataTypeRecording: return "Recordings";
    case PeravoDataTypeWebsite: return "WebSites";
    default: return std::nullopt;
    }
}

std::shared_ptr<PRVHistoryItem>
PRVModelMigration1_BookFormat1To2::cloudBookmarkItemFromBookmark(const std::shared_ptr<PeravoItem>& item,
                                                                 const std::string& sectionKey) {
    auto metadata = PRVBookmarkItemMetadata::make();
    // An item without a cloud UID keeps whatever UUID make() set.
    if (item->cloudUID()) metadata->UUID = item->cloudUID();
    metadata->type = item->itemType();
    metadata->itemId = item->itemId();
    metadata->sectionKey = sectionKey;
    auto bookmark = std::make_shared<PRVHistoryItem>();
    bookmark->metadata = metadata;
    // The blob holds the whole item, not just its ID: the format-3 step unarchives it to check the
    // name and then stores the same bytes.
    bookmark->blob = platform::KeyedArchiver::archivedData(platform::ArchiveNode(item));
    return bookmark;
}

void PRVModelMigration1_BookFormat1To2::performStep() {
    if (!delegate()) return;
    const fs::path source = delegate()->folders.migration1Folder / "bookmarks";
    const fs::path target = delegate()->folders.migration2Folder / "convertedBookmarks.varnellobookmark";
    // No bookmarks file means there is nothing to convert, so the crash span is left alone and no
    // package is written.
    if (!platform::FileManager::fileExists(source)) {
        report();
        return;
    }
    platform::DispatchQueue::global()->async(
        [self = shared_from_this(), source, target, log = PRVModelMigrationEngine::sharedPRVModelMigrationEngine()] {
            auto sections = PRVFormat1Archive::sectionsFromURL(source, PeravoItemList::archivableClasses());
            // Unreadable, the file would lose every bookmark without a word.
            if (!sections) {
                // The span is ended before the error is reported, so the flag is already settled
                // when the controller reacts.
                PRVModelMigration1::endSpanOfRefusedStep(PRVModelMigration1::kBookCrashedKey);
                return self->reportOnMainQueue(PRVModelMigrationErrorCodes::migrationErrorWithCode(
                    PRVModelMigrationErrorCodes::kItemsWouldBeDropped, source, std::nullopt));
            }
            // Both totals describe the archive as read, before the loop below passes over objects
            // that are not a PeravoItem.
            log->logIntegerValue(static_cast<std::int64_t>(PRVFormat1Archive::itemCount(sections)), "totalItemCount");
            log->logIntegerValue(static_cast<std::int64_t>(PRVFormat1Archive::sectionCount(sections)), "totalSectionCount");

            auto items = std::make_shared<PRVHistoryItems>();
            // Set before any item is added; it is the same rule that BookFormat2To3 names in its
            // setup for reading the merged package.
            items->setInsertRule(PRVHistoryItems::kInsertFirst);
            // The archive's own section key is kept: two items under "Tracks" become two bookmarks
            // whose sectionKey is "Tracks".
            for (const auto& [key, list] : *sections)
                for (const auto& object : list)
                    if (auto item = std::dynamic_pointer_cast<PeravoItem>(object))
                        items->addItem(cloudBookmarkItemFromBookmark(item, key));
            auto status = PRVHistoryPackage::wrapperFromItems(items, "bookmark.data")->writeToURL(target);
            // A successful write maps to an empty error, which is how this step reports success.
            self->reportOnMainQueue(status ? std::nullopt : std::optional<platform::Error>(status.error()));
        });
}
