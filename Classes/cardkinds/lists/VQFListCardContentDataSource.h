#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoExternalLink;

// The content of every list card: its items and their total on the server, its links (tap
// destination, the detail page's masthead, its own mini masthead) and how more items are asked for.
class VQFListCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFListCardContentDataSource";
    using Items = std::vector<std::shared_ptr<PeravoItem>>;

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;

    // None until a list arrived or items were set.
    const std::optional<Items>& items() const { return items_; }
    void setItems(const std::optional<Items>& items) {
        items_ = items.value_or(Items{});
        forgetXMLRange();
    }
    void addItems(const Items& items);
    std::uint64_t totalItemCount() const { return totalItemCount_; }
    void setTotalItemCount(std::uint64_t count) {
        totalItemCount_ = count;
        forgetXMLRange();
    }
    // YES when the attribute is absent.
    bool showBuyButton() const { return showBuyButton_; }
    // -1: every item.
    std::int64_t numberOfItemsToDisplay() const { return numberOfItemsToDisplay_; }
    const std::optional<std::string>& listUpdateURL() const { return listUpdateURL_; }
    const platform::Dictionary& listUpdateURLParams() const { return listUpdateURLParams_; }
    void setListUpdateURLParams(platform::Dictionary params) {
        listUpdateURLParams_ = std::move(params);
        forgetXMLRange();
    }
    std::uint64_t dataType() const { return dataType_; }
    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }
    const std::shared_ptr<PeravoExternalLink>& mastHead() const { return mastHead_; }
    const std::shared_ptr<PeravoExternalLink>& miniMastHead() const { return miniMastHead_; }

    bool forgetsItsRangeWhenChanged() const override { return true; }

    std::string className() const override { return kClassName; }
    // The base's keys, the items under "items" and the total under "totalItemCount".
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    bool showBuyButton_ = true;
    std::uint64_t totalItemCount_ = 0;
    std::shared_ptr<PeravoExternalLink> tapDestination_;
    std::shared_ptr<PeravoExternalLink> mastHead_;
    std::shared_ptr<PeravoExternalLink> miniMastHead_;
    std::optional<std::string> listUpdateURL_;
    std::uint64_t dataType_ = 0;
    platform::Dictionary listUpdateURLParams_;
    std::int64_t numberOfItemsToDisplay_ = -1;
    std::optional<Items> items_;
};
