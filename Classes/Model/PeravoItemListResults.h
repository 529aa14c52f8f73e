#pragma once

#include "Classes/Model/PeravoQueryResultList.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class PeravoItemList;

// A recognition answer's item list as the search record and the history store read it. It
// keeps the display facts of each item (title, artist, album) and the list's search ID, and
// archives those, so a stored search reads back the same lines whatever kinds its items were.
class PeravoItemListResults : public PeravoQueryResultList {
public:
    static constexpr const char* kClassName = "PeravoItemListResults";

    struct Entry {
        ItemSummary summary;
        std::optional<std::string> albumName;
    };

    PeravoItemListResults() = default;
    static std::shared_ptr<PeravoItemListResults> initWithList(const PeravoItemList& list);
    // The facts of one item, read from what the item kinds expose.
    static Entry entryForItem(const PeravoItem& item);

    const std::vector<Entry>& entries() const { return entries_; }

    long contentType() const override { return contentType_; }
    std::size_t itemCount() const override { return entries_.size(); }
    std::vector<ItemSummary> itemSummaries() const override;
    std::vector<std::shared_ptr<PeravoQueryResultList>> innerLists() const override { return {}; }
    std::optional<std::string> searchId() const override { return searchId_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    long contentType_ = 0;
    std::optional<std::string> searchId_;
    std::vector<Entry> entries_;
};
