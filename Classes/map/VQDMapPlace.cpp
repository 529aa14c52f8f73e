/*
 * Builds immutable map places, either from values directly or from a property-list style
 * dictionary, and converts their type to and from text. The dictionary route checks the values
 * first and then goes through the same factory as other callers.
 */
#include "Classes/map/VQDMapPlace.h"

#include <cstdio>

VQDMapPlace::VQDMapPlace(std::string key, std::string localizedName, std::string localizedCountry,
                         platform::CoordinateRegion region, std::uint64_t type, std::optional<std::string> imageURLString)
    : key_(std::move(key)), localizedName_(std::move(localizedName)), localizedCountry_(std::move(localizedCountry)),
      region_(region), type_(type), imageURLString_(std::move(imageURLString)) {}

std::shared_ptr<VQDMapPlace> VQDMapPlace::placeWithKey(std::string key, std::string localizedName, std::string localizedCountry,
                                                       platform::CoordinateRegion region, std::uint64_t type,
                                                       std::optional<std::string> imageURLString) {
    return std::make_shared<VQDMapPlace>(std::move(key), std::move(localizedName), std::move(localizedCountry), region, type,
                                         std::move(imageURLString));
}

std::shared_ptr<VQDMapPlace> VQDMapPlace::mapPlaceWithDictionary(const platform::Dictionary& d) {
    // Null for a missing key or a value that is not a string. The pointer refers into the
    // dictionary, so it is used before this method returns.
    auto text = [&](const char* key) -> const std::string* {
        auto it = d.find(key);
        return it != d.end() && it->second.isString() ? &it->second.string() : nullptr;
    };
    // Accepts integers and reals; a number written as a string counts as missing.
    auto number = [&](const char* key) -> std::optional<double> {
        auto it = d.find(key);
        if (it == d.end() || !(it->second.isInteger() || it->second.isReal())) return std::nullopt;
        return it->second.doubleValue();
    };
    const std::string *key = text("key"), *name = text("localizedName"), *country = text("localizedCountry");
    auto lat = number("centerLat"), lon = number("centerLon"), spanLat = number("spanLat"), spanLon = number("spanLon");
    // The name and country must be present but may be empty, whereas an empty key is refused.
    if (!key || key->empty() || !name || !country || !lat || !lon || !spanLat || !spanLon) return nullptr;
    const std::string* type = text("type");
    // A zero span becomes 1.0 degree on its own axis: spans 0 and 0.5 give 1.0 by 0.5. A missing
    // or empty type means city, unlike an unknown word, which typeFromString turns into kTypeNone.
    return placeWithKey(*key, *name, *country, {{*lat, *lon}, {*spanLat == 0 ? 1.0 : *spanLat, *spanLon == 0 ? 1.0 : *spanLon}},
                        type && !type->empty() ? typeFromString(*type) : kTypeCity);
}

// The match is exact, so "City" gives kTypeNone.
std::uint64_t VQDMapPlace::typeFromString(const std::string& text) { return text == "city" ? kTypeCity : kTypeNone; }

std::string VQDMapPlace::stringFromType(std::uint64_t type) {
    if (type == kTypeCity) return "city";
    if (type == kTypeNone) return "(none)";
    // A value such as 5 reads "Unknown type 5".
    return "Unknown type " + std::to_string(static_cast<long>(type));
}

std::string VQDMapPlace::description() const {
    char text[160];
    // The numbers alone go through the fixed buffer, and snprintf cuts rather than overruns it.
    // The names are joined as strings, so their length does not matter here.
    std::snprintf(text, sizeof text, " centre %f, %f span %f, %f ", region_.center.latitude, region_.center.longitude,
                  region_.span.latitudeDelta, region_.span.longitudeDelta);
    return "<VQDMapPlace " + key_ + ": " + localizedName_ + ", " + localizedCountry_ + text + stringFromType(type_) + ">";
}
