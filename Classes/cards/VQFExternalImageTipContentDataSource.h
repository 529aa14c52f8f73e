#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class VQFTag;

// The content of the image tip card: a link whose image shows when the card opens, a tag and
// the card's own image address. Its own fields are not archived.
class VQFExternalImageTipContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFExternalImageTipContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }
    const std::shared_ptr<VQFTag>& tag() const { return tag_; }
    const std::optional<std::string>& imageURL() const { return imageURL_; }

private:
    std::shared_ptr<PeravoExternalLink> tapDestination_;
    std::shared_ptr<VQFTag> tag_;
    std::optional<std::string> imageURL_;
};
