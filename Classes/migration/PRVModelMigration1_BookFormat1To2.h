#pragma once

#include "Classes/migration/PRVHistoryItem.h"
#include "Classes/migration/PRVModelMigrationStepPerformerProtocol.h"

#include <memory>
#include <optional>
#include <string>

class PeravoItem;

// Step 6: turns the format-1 bookmarks ("bookmarks" in migration/1) into the format-2 package
// "convertedBookmarks.varnellobookmark" in migration/2. Each bookmark brings the archive of
// its catalogue item as its blob.
class PRVModelMigration1_BookFormat1To2 : public PRVModelMigrationStepPerformerProtocol {
public:
    void performStep() override;

    static std::shared_ptr<PRVHistoryItem> cloudBookmarkItemFromBookmark(const std::shared_ptr<PeravoItem>& item,
                                                                         const std::string& sectionKey);
    // The format-1 section of an item type: "Tracks", "Artists", "Albums", "Users",
    // "Recordings", "WebSites"; none for any other.
    static std::optional<std::string> keyForType(std::uint64_t itemType);
};
