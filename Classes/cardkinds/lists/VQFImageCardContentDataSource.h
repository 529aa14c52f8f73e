#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

class PeravoExternalLink;

// The content of the image card: one link with its picture, texts and background colour.
class VQFImageCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFImageCardContentDataSource";
    std::string className() const override { return kClassName; }

    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    // A newer image content's link replaces this one's, even when it has none.
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    const std::shared_ptr<PeravoExternalLink>& externalLink() const { return externalLink_; }
    void setExternalLink(std::shared_ptr<PeravoExternalLink> link) { externalLink_ = std::move(link); }

private:
    std::shared_ptr<PeravoExternalLink> externalLink_;
};
