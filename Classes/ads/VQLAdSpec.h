/*
 * Declares the record of a single ad: two dictionaries go in together through the factory, and
 * typed getters hand out the values the ad classes work with. Type, source and format travel as
 * plain numbers matching the enums, with static converters between number and text for types and
 * sources. The coder methods form the archiving pair, and initWithCoder fills an object that was
 * constructed empty.
 */
#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>

// One ad of an ad package: the ad's attributes as the server gave them (plus derived keys for
// its identifier, source, position, type and ad tags) and its group's attributes. Immutable.
class VQLAdSpec : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQLAdSpec";
    // The largest signed value held in an unsigned type, so a test such as index >= size() rejects
    // it along with real overruns. VQLAdTypeSource uses it for "no ad requested yet".
    static constexpr std::size_t NotFound = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());

    static constexpr const char* kIdentifierKey = "kVQLAdSpecAttributesIdentifierKey";
    static constexpr const char* kSourceKey = "kVQLAdSpecAttributesSourceKey";
    static constexpr const char* kPositionKey = "kVQLAdSpecAttributesPositionKey";
    static constexpr const char* kTypeKey = "kVQLAdSpecAttributesTypeKey";
    static constexpr const char* kExtraParametersKey = "kVQLAdSpecAttributesExtraParametersKey";

    enum Type : std::size_t { Banner = 0, Interstitial = 1, Tile = 2, PremiumRow = 3 };
    enum Format : std::size_t { FormatSDK = 0, FormatHouse = 1 };
    // VQLAdTypeSource finds an agent for SDK ads from AdMobSDK and DFPSDK only, and both get the
    // same agent kind.
    enum Source : std::size_t { AdMobSDK = 0, IAdSDK = 1, AdMarvelSDK = 2, MobclixSDK = 3, DFPSDK = 4, AmazonSDK = 5 };

    VQLAdSpec() = default;
    static std::shared_ptr<VQLAdSpec> specWithAdAttributes(platform::Dictionary adAttributes,
                                                           platform::Dictionary packageAttributes);

    const platform::Dictionary& attributes() const { return attributes_; }
    const platform::Dictionary& packageAttributes() const { return packageAttributes_; }

    std::string identifier() const;
    std::size_t type() const;
    std::size_t source() const;
    std::optional<std::string> sourceString() const;
    std::size_t format() const;
    std::size_t position() const;
    std::optional<std::string> URL() const;
    std::optional<std::string> HTMLString() const;
    // Measured from the start of the waterfall, with 0 meaning no limit. A minimum of 2 and a
    // maximum of 10 make the ad too early below 2 and too late from 10 on.
    double minimumDelay() const;
    double maximumDelay() const;

    static std::string stringForType(std::size_t type);
    static std::string stringForSource(std::size_t source);
    static std::size_t typeFromString(const std::string& text);
    static std::size_t sourceFromString(const std::string& text);

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    void deriveKeys();
    std::optional<std::string> attributeString(const char* key) const;

    platform::Dictionary attributes_;
    platform::Dictionary packageAttributes_;
};
