#pragma once

#include "Classes/ads/VQLAdSpec.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <array>
#include <memory>
#include <vector>

class VQDDataDocument;
class VQDDataElement;

// The server's getAdvertisements reply: per ad type (banner, interstitial, tile, premium row)
// the ads to try in order. A reply that breaks a rule is bad and holds nothing usable.
class VQLAdPackage : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQLAdPackage";
    using Specs = std::vector<std::shared_ptr<VQLAdSpec>>;
    using Elements = std::vector<std::shared_ptr<VQDDataElement>>;

    VQLAdPackage() = default;
    static std::shared_ptr<VQLAdPackage> initWithDataDocument(const VQDDataDocument& document);
    static std::shared_ptr<VQLAdPackage> packageWithAdvertisementsDataElements(const Elements& elements);

    // NotFound when bad; all types with NotFound; 0 for an unknown type.
    std::size_t countOfAdsForType(std::size_t type) const;
    // None when bad; every type in type order with NotFound; empty for an unknown type.
    std::optional<Specs> adsForType(std::size_t type) const;
    bool badParse() const { return badParse_; }
    const std::array<Specs, 4>& types() const { return types_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    static platform::KeyedUnarchiver::ClassSet archivableClasses();

private:
    void parseElements(const Elements& elements);
    void parseGroup(const VQDDataElement& group);

    std::array<Specs, 4> types_;
    bool badParse_ = false;
};
