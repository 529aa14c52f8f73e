/*
 * Reads the archived format-1 searches, joins the older and the current file section by section
 * and writes them as one format-2 package. performStep looks for input on the calling thread and
 * moves the rest to a global queue, where each search passes through cloudHistoryItemFromQuery and
 * gets its data file from blobForSearch. An archive that exists but cannot be read stops the step
 * before anything is written; a search whose data file is missing is still carried over, without a
 * blob.
 */
#include "Classes/migration/PRVModelMigration1_SearchHistoryFormat1To2.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/migration/PRVFormat1Archive.h"
#include "Classes/migration/PRVHistoryPackage.h"
#include "Classes/migration/PRVModelMigration1.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "Classes/migration/PRVModelMigrationErrorCodes.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"

namespace fs = std::filesystem;

namespace {

// Takes the optional itself, so the counts can be logged before an absent archive is replaced by
// empty sections.
void logCounts(PRVModelMigrationEngine& log, const std::optional<PRVFormat1Archive::Sections>& sections, const char* items,
               const char* count) {
    log.logIntegerValue(static_cast<std::int64_t>(PRVFormat1Archive::itemCount(sections)), items);
    log.logIntegerValue(static_cast<std::int64_t>(PRVFormat1Archive::sectionCount(sections)), count);
}

} // namespace

// Only -1 stands for a search without a result and leads to the audio file; 0 takes the results
// file just as 5 does.
std::optional<platform::Data> PRVModelMigration1_SearchHistoryFormat1To2::blobForSearch(platform::Date searchDate,
                                                                                        std::int64_t numResults,
                                                                                        const fs::path& blobFolder) {
    // Only the file name of the search record's own paths: the folder is the captured one.
    const fs::path name = numResults == -1 ? PeravoQuery::queryAudioPathForDate(searchDate).filename()
                                           : PeravoQuery::resultsAudioPathForDate(searchDate).filename();
    auto bytes = platform::FileManager::contentsOfFile(blobFolder / name);
    // A failed read becomes an empty optional instead of an error: one lost file costs a search
    // its blob, not the whole step.
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

std::shared_ptr<PRVHistoryItem>
PRVModelMigration1_SearchHistoryFormat1To2::cloudHistoryItemFromQuery(const PeravoQuery& query, const std::string& sectionKey,
                                                                      const fs::path& blobFolder) {
    auto metadata = PRVHistoryItemMetadata::make();
    // Without a cloudUID the UUID stays as make() left it.
    if (query.cloudUID()) metadata->UUID = query.cloudUID();
    metadata->type = query.queryType();
    metadata->numResults = query.numResults();
    metadata->searchDate = query.when();
    metadata->prebufferDuration = query.prebufferDuration();
    metadata->locationLat = query.location().first;
    metadata->locationLong = query.location().second;
    metadata->locationString = query.locationString();
    // Keeps a missing list apart from an empty one: no list becomes an empty Value, while a list
    // without strings becomes an Array of length zero.
    auto strings = [](const std::optional<std::vector<std::string>>& list) {
        if (!list) return platform::Value();
        platform::Array array(list->begin(), list->end());
        return platform::Value(std::move(array));
    };
    metadata->topResultsStrings = strings(query.topResults());
    metadata->topResultsIds = strings(query.topResultIds());
    metadata->sectionKey = sectionKey;
    auto item = std::make_shared<PRVHistoryItem>();
    item->metadata = metadata;
    // May stay unset; the format-3 step looks in the captured audio folder again for items that
    // arrive without a blob.
    item->blob = blobForSearch(query.when(), query.numResults(), blobFolder);
    return item;
}

void PRVModelMigration1_SearchHistoryFormat1To2::performStep() {
    if (!delegate()) return;
    const auto& f = delegate()->folders;
    const fs::path current = f.migration1Folder / "searches", old = f.migration1Folder / "oldSearches";
    const fs::path blobFolder = f.migration1Folder / "query_audio";
    const fs::path target = f.migration2Folder / "convertedHistory.varnellohistory";
    // One of the two archives is enough to go on. With neither, the step reports without an error
    // and writes no package, and the merge step later finds no converted copy.
    if (!platform::FileManager::fileExists(current) && !platform::FileManager::fileExists(old)) {
        report();
        return;
    }
    // The delegate is not used inside the block: the paths made from its folders are captured by
    // copy, and self keeps the step alive until it reports.
    platform::DispatchQueue::global()->async([self = shared_from_this(), current, old, blobFolder, target,
                                              log = PRVModelMigrationEngine::sharedPRVModelMigrationEngine()] {
        const platform::KeyedUnarchiver::ClassSet classes{"PeravoQuery"};
        auto sections = PRVFormat1Archive::sectionsFromURL(current, classes);
        auto oldSections = PRVFormat1Archive::sectionsFromURL(old, classes);
        // A file that is there but cannot be read would lose its searches without a word.
        for (const auto& [url, read] : {std::pair{current, sections.has_value()}, std::pair{old, oldSections.has_value()}})
            if (!read && platform::FileManager::fileExists(url)) {
                PRVModelMigration1::endSpanOfRefusedStep(PRVModelMigration1::kSearchHistoryCrashedKey);
                return self->reportOnMainQueue(PRVModelMigrationErrorCodes::migrationErrorWithCode(
                    PRVModelMigrationErrorCodes::kItemsWouldBeDropped, url, std::nullopt));
            }
        logCounts(*log, sections, "currentItemCount", "currentSectionCount");
        // Gives the older sections a map to go into when there is no current archive.
        if (!sections) sections.emplace();
        if (oldSections) {
            logCounts(*log, oldSections, "oldItemCount", "oldSectionCount");
            // A section in both files takes its list from the older file.
            for (auto& [key, list] : *oldSections) (*sections)[key] = std::move(list);
        }
        // With 3 current and 5 older searches under one key, the joined list holds 5, not 8. The
        // total is taken before the loop below skips duplicates and objects of other classes, so
        // it can exceed the number of items in the package.
        logCounts(*log, sections, "totalItemCount", "totalSectionCount");

        auto items = std::make_shared<PRVHistoryItems>();
        items->setInsertRule(PRVHistoryItems::kInsertByDate);
        for (const auto& [key, list] : *sections) {
            for (const auto& object : list) {
                auto query = std::dynamic_pointer_cast<PeravoQuery>(object);
                // Date and section together identify a search: of two with the same date in one
                // section the first stays, while the same date under another key is kept. An
                // object that is not a PeravoQuery casts to null and is passed over.
                if (!query || items->containsItemWithSearchDate(query->when(), key)) continue;
                items->addItem(cloudHistoryItemFromQuery(*query, key, blobFolder));
            }
        }
        auto status = PRVHistoryPackage::wrapperFromItems(items, "history.data")->writeToURL(target);
        self->reportOnMainQueue(status ? std::nullopt : std::optional<platform::Error>(status.error()));
    });
}
