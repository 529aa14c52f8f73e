#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>
#include <memory>
#include <string>

class PeravoExternalLink;
class VQFDataObjectList;

// The content of the side-scrolling cards: the strip's items or links, the tap destination, the
// mastheads and how many tiles to show. Archives only the inherited fields.
class VQFPeravoItemsSideScrollingCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFPeravoItemsSideScrollingCardContentDataSource";
    // The items presenter's default when the card does not say.
    static constexpr std::int64_t kDefaultNumberOfCellsToDisplay = 7;

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    // Moves the first link with this ID to the front; nothing when none has it or it leads already.
    void promoteExternalLinkWithID(const std::string& linkID);

    bool recentTapFirst() const { return recentTapFirst_; }
    const std::shared_ptr<VQFDataObjectList>& items() const { return items_; }
    void setItems(std::shared_ptr<VQFDataObjectList> items) { items_ = std::move(items); }
    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }
    const std::shared_ptr<PeravoExternalLink>& miniMastHead() const { return miniMastHead_; }
    const std::shared_ptr<PeravoExternalLink>& mastHead() const { return mastHead_; }
    std::int64_t numberOfItemsToDisplay() const { return numberOfItemsToDisplay_; }

    std::string className() const override { return kClassName; }

private:
    bool recentTapFirst_ = false;
    std::shared_ptr<VQFDataObjectList> items_;
    std::shared_ptr<PeravoExternalLink> tapDestination_;
    std::shared_ptr<PeravoExternalLink> miniMastHead_;
    std::shared_ptr<PeravoExternalLink> mastHead_;
    std::int64_t numberOfItemsToDisplay_ = kDefaultNumberOfCellsToDisplay;
};
