#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/MapGeometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A place of the world map to jump to. Never changes, so a copy is the same object.
class VQDMapPlace {
public:
    static constexpr std::uint64_t kTypeCity = 0;
    static constexpr std::uint64_t kTypeNone = ~std::uint64_t{0};

    VQDMapPlace(std::string key, std::string localizedName, std::string localizedCountry, platform::CoordinateRegion region,
                std::uint64_t type, std::optional<std::string> imageURLString);
    static std::shared_ptr<VQDMapPlace> placeWithKey(std::string key, std::string localizedName, std::string localizedCountry,
                                                     platform::CoordinateRegion region, std::uint64_t type,
                                                     std::optional<std::string> imageURLString = std::nullopt);
    // An entry of the built-in list; none when a required value is missing or the key is empty.
    static std::shared_ptr<VQDMapPlace> mapPlaceWithDictionary(const platform::Dictionary& dictionary);

    static std::uint64_t typeFromString(const std::string& text);
    static std::string stringFromType(std::uint64_t type);

    const std::string& key() const { return key_; }
    const std::string& localizedName() const { return localizedName_; }
    const std::string& localizedCountry() const { return localizedCountry_; }
    const platform::CoordinateRegion& region() const { return region_; }
    std::uint64_t type() const { return type_; }
    const std::optional<std::string>& imageURLString() const { return imageURLString_; }
    std::string description() const;

private:
    const std::string key_;
    const std::string localizedName_;
    const std::string localizedCountry_;
    const platform::CoordinateRegion region_;
    const std::uint64_t type_;
    const std::optional<std::string> imageURLString_;
};
