#pragma once

#include "Classes/migration/PRVHistoryItem.h"
#include "Classes/migration/PRVModelMigrationStepPerformerProtocol.h"

#include <filesystem>
#include <memory>
#include <string>

class PeravoQuery;

// Step 9: turns the format-1 searches ("searches" and "oldSearches" in migration/1) into the
// format-2 package "convertedHistory.varnellohistory" in migration/2. Each search brings its
// recorded audio or archived results from the audio folder as its blob.
class PRVModelMigration1_SearchHistoryFormat1To2 : public PRVModelMigrationStepPerformerProtocol {
public:
    void performStep() override;

    // The format-2 item of a search filed under sectionKey, with the search's file from
    // blobFolder ("%f.audio" for a search without result, "%f.xml" otherwise) as its blob.
    static std::shared_ptr<PRVHistoryItem> cloudHistoryItemFromQuery(const PeravoQuery& query, const std::string& sectionKey,
                                                                     const std::filesystem::path& blobFolder);
    // The blob of a search made at that moment: its audio when it has no result, else its
    // results file; none when the file is missing.
    static std::optional<platform::Data> blobForSearch(platform::Date searchDate, std::int64_t numResults,
                                                       const std::filesystem::path& blobFolder);
};
