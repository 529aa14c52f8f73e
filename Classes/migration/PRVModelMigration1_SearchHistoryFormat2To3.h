#pragma once

#include "Classes/migration/PRVModelMigration1_Format2To3.h"

// Step 11: the merged search history ("mergedHistory.varnellohistory") into a new
// search-history store. A search of an older package without its blob takes its audio or
// results file from the captured format-1 audio folder.
class PRVModelMigration1_SearchHistoryFormat2To3 : public PRVModelMigration1_Format2To3 {
protected:
    Setup setup() const override;
    void migrateItem(const PRVHistoryItem& item, const std::shared_ptr<platform::ManagedObject>& root,
                     platform::ManagedObjectContext& moc) override;
};
