#pragma once

#include "Classes/migration/PRVBookmarkItemMetadata.h"
#include "Classes/migration/PRVHistoryItemMetadata.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// One entry of a format-2 collection: a search or bookmark record and its blob (the result
// list or recorded audio of a search, the archived item of a bookmark). Packages of older
// releases hold no blob; ours archive it under "blob" so that it reaches the format-3 stores.
class PRVHistoryItem : public platform::Archivable {
public:
    static constexpr const char* kClassName = "PRVHistoryItem";

    std::shared_ptr<platform::Archivable> metadata; // PRVHistoryItemMetadata or PRVBookmarkItemMetadata
    std::optional<platform::Data> blob;

    std::shared_ptr<PRVHistoryItemMetadata> searchMetadata() const {
        return std::dynamic_pointer_cast<PRVHistoryItemMetadata>(metadata);
    }
    std::shared_ptr<PRVBookmarkItemMetadata> bookmarkMetadata() const {
        return std::dynamic_pointer_cast<PRVBookmarkItemMetadata>(metadata);
    }
    std::optional<std::string> UUID() const;
    std::optional<std::string> sectionKey() const;
    void setUpdatedDate(platform::Date date);
    // Deep: the metadata and the blob are copied.
    std::shared_ptr<PRVHistoryItem> copy() const;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
