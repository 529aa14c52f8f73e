#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"
#include "platform/ui/Color.h"

#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;

// The content of the feed artist and album cards: the item, its picture, the blur tint behind
// it, and the links of its taps and of its store button.
class VQFFeedPeravoItemCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFFeedPeravoItemCardContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;

    const platform::ColorPtr& blurColor() const { return blurColor_; }
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    const std::shared_ptr<PeravoItem>& item() const { return item_; }
    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }
    const std::shared_ptr<PeravoExternalLink>& buyDestination() const { return buyDestination_; }

    std::string className() const override { return kClassName; }

private:
    platform::ColorPtr blurColor_;
    std::optional<std::string> imageURL_;
    std::shared_ptr<PeravoItem> item_;
    std::shared_ptr<PeravoExternalLink> tapDestination_;
    std::shared_ptr<PeravoExternalLink> buyDestination_;
};
