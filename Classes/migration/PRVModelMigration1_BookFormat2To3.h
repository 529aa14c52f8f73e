#pragma once

#include "Classes/migration/PRVModelMigration1_Format2To3.h"

// Step 8: the merged bookmarks ("mergedBookmarks.varnellobookmark") into a new bookmark store;
// each bookmark's blob, the archive of its item, is written unchanged.
class PRVModelMigration1_BookFormat2To3 : public PRVModelMigration1_Format2To3 {
protected:
    Setup setup() const override;
    void migrateItem(const PRVHistoryItem& item, const std::shared_ptr<platform::ManagedObject>& root,
                     platform::ManagedObjectContext& moc) override;
};
