#pragma once

#include "Classes/Model/_VQDBookContent.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PeravoItem;
class VQDDataDocument;

// One bookmark. The bookmarked catalogue item is archived in a blob file named after the sync
// ID in the blob folder shared with the search history; decoded items stay in a process-wide
// cache of their own.
class VQDBookContent : public _VQDBookContent {
public:
    static std::int32_t format3ItemTypeFromBookMetadataType(long catalogueItemType);

    void awakeFromInsert() override;
    // Also sets the display order to the same value.
    void setItemType(std::optional<std::int32_t> type) override;
    std::string bookmarksSectionName();
    void setFromPeravoItem(const PeravoItem* item);

    std::shared_ptr<platform::Archivable> blobItem();
    [[nodiscard]] platform::Status setBlobItem(const std::shared_ptr<platform::Archivable>& item, bool cached);

    std::shared_ptr<VQDDataDocument> syncDataDocumentRepresentation();
    bool setFromSyncDataDocument(const std::shared_ptr<VQDDataDocument>& document, const std::optional<std::string>& syncID,
                                 bool storeBlob);
};
