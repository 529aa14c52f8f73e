/*
 * Adds a link and a layout variant to the base card content. Callers can only read them; they
 * change through the overridden loading, update and decoding steps.
 */
#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>
#include <string>

class PeravoExternalLink;

// The content of the custom image cards: the card's link and its layout variant.
class VQFCustomCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFCustomCardContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;

    // "type_variant"; "" without one.
    const std::string& typeVariant() const { return typeVariant_; }
    // Null until a link is parsed, copied in or decoded, so callers test it first.
    const std::shared_ptr<PeravoExternalLink>& externalLink() const { return externalLink_; }

    std::string className() const override { return kClassName; }
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string typeVariant_;
    // Shared, not cloned: after an update two data sources can point at the same link object.
    std::shared_ptr<PeravoExternalLink> externalLink_;
};
