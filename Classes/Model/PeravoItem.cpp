/*
 * Answers questions about data types from one table and carries the base behaviour that item kinds
 * inherit. Type numbers coming in as plain integers are range-checked before they index the table,
 * so an unknown number gives a fallback and not a bad read.
 */
#include "Classes/Model/PeravoItem.h"

#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kPeravoItemRegistered = platform::ArchivableRegistry::registerClass<PeravoItem>(PeravoItem::kClassName);

struct TypeName {
    const char* name;
    const char* itemIDType;
};

// The row position is the PeravoDataType value: row 4 is User with "peravoUser", row 15 is Website
// with "site". Rows must keep the enum's order, and nullptr marks a type that has no ID type.
constexpr TypeName kTypes[] = {
    {"Peravo data type None", "none"},          {"Peravo data type Track", "track"},
    {"Peravo data type Artist", "artist"},      {"Peravo data type Album", "album"},
    {"Peravo data type User", "peravoUser"},    {"Peravo data type Video", "video"},
    {"Peravo data type Feedback", nullptr},     {"Peravo data type Query", nullptr},
    {"Peravo data type Search term", nullptr},  {"Peravo data type List", nullptr},
    {"Peravo data type Recording", nullptr},    {"Peravo data type Chart", "chart"},
    {"Peravo data type Lyrics Match", nullptr}, {"Peravo data type Share", nullptr},
    {"Peravo data type Profile", nullptr},      {"Peravo data type Website", "site"},
    {"Peravo data type Social", nullptr},       {"Peravo data type Map Marker", nullptr},
};
} // namespace

void PeravoItem::mergeWithItem(const PeravoItem& other) {
    if (other.gotMoreInfo_) gotMoreInfo_ = true;
    if (other.searchToken_) searchToken_ = other.searchToken_;
}

std::string PeravoItem::GALoggerStringForItem(const PeravoItem* item) {
    std::optional<std::string> text = item ? item->GALoggerItemString() : std::nullopt;
    return text ? *text : "unspecified";
}

std::optional<std::string> PeravoItem::itemIDTypeForPeravoDataType(std::uint64_t type) {
    // The bounds test comes first. Type 18 fails it; type 6 passes but holds nullptr, from which
    // no string may be built.
    if (type >= std::size(kTypes) || !kTypes[type].itemIDType) return std::nullopt;
    return kTypes[type].itemIDType;
}

std::string PeravoItem::stringFromPeravoType(std::uint64_t type) {
    return type < std::size(kTypes) ? kTypes[type].name : "Not a Peravo data type";
}
