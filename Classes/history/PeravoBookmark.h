#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PeravoItem;
class VQDBookContent;

// A stored bookmark as the list screens hand it around, detached from its store: the record's
// identity and kind and the bookmarked catalogue item.
class PeravoBookmark {
public:
    // Reads the record where its context may be used.
    static std::shared_ptr<PeravoBookmark> initWithBookContent(VQDBookContent& content);

    const std::optional<std::string>& syncID() const { return syncID_; }
    const std::optional<std::string>& itemID() const { return itemID_; }
    std::int32_t itemTypeValue() const { return itemType_; }
    // Null when the record's blob could not be read.
    const std::shared_ptr<PeravoItem>& blobItem() const { return blobItem_; }

private:
    std::optional<std::string> syncID_, itemID_;
    std::int32_t itemType_ = 0;
    std::shared_ptr<PeravoItem> blobItem_;
};
