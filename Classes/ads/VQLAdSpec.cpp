/*
 * Wraps an ad's attributes and those of its package, and answers typed questions about them.
 * deriveKeys copies four values under the spec's own keys, so that the accessors need to read only
 * the ad's dictionary. Type, source, format and position are indexes into fixed name tables, with
 * NotFound for text that matches no name. Archiving stores both dictionaries, and decoding derives
 * the keys again.
 */
#include "Classes/ads/VQLAdSpec.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The initializer is there for its side effect: it registers the class under its archive name
// during static initialization.
const bool vqlAdSpecRegistered = platform::ArchivableRegistry::registerClass<VQLAdSpec>(VQLAdSpec::kClassName);

// A name's place in its table is the number callers see, so reordering changes results: "tile" is
// 2. Each array size must equal its count of names, since a spare slot would hold a null pointer
// that adSpecIndexOf compares against.
constexpr std::array<const char*, 4> kAdSpecTypeNames = {"banner", "interstitial", "tile", "premium_row"};
constexpr std::array<const char*, 6> kAdSpecSourceNames = {"admobsdk",   "iadsdk", "admarvelsdk",
                                                           "mobclixsdk", "dfpsdk", "amazonadvertisingsdk"};
// The result is the index and not the number in the text: "5" gives 0 and "4" gives 1.
constexpr std::array<const char*, 2> kAdSpecFormatNames = {"5", "4"};
constexpr std::array<const char*, 2> kAdSpecPositionNames = {"top", "bottom"};

template <std::size_t N>
std::size_t adSpecIndexOf(const std::array<const char*, N>& names, const std::optional<std::string>& text) {
    if (!text) return VQLAdSpec::NotFound;
    // The match is exact and case-sensitive, so "Banner" is not found.
    for (std::size_t i = 0; i < N; ++i)
        if (*text == names[i]) return i;
    return VQLAdSpec::NotFound;
}

std::string adSpecText(const platform::Dictionary& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    return it->second.stringValue().value_or("");
}

// A delay attribute: its decimal value, never below 0.
double adSpecDelay(const std::optional<std::string>& text) {
    if (!text) return 0;
    // Parsing stops at the first character that does not fit: "2.5s" gives 2.5, while "-3" and
    // "abc" give 0. With 0.0 as the first argument, a NaN also yields 0.
    return std::max(0.0, std::strtod(text->c_str(), nullptr));
}

} // namespace

std::shared_ptr<VQLAdSpec> VQLAdSpec::specWithAdAttributes(platform::Dictionary adAttributes,
                                                           platform::Dictionary packageAttributes) {
    auto spec = std::make_shared<VQLAdSpec>();
    spec->attributes_ = std::move(adAttributes);
    spec->packageAttributes_ = std::move(packageAttributes);
    // Must follow both moves, because it reads from both dictionaries.
    spec->deriveKeys();
    return spec;
}

void VQLAdSpec::deriveKeys() {
    // Values already under the derived keys are overwritten. A missing source value becomes an
    // empty string, which the name tables turn into NotFound.
    attributes_[kIdentifierKey] = platform::Value(adSpecText(attributes_, "ad_id"));
    attributes_[kSourceKey] = platform::Value(adSpecText(attributes_, "source"));
    attributes_[kPositionKey] = platform::Value(adSpecText(packageAttributes_, "position"));
    attributes_[kTypeKey] = platform::Value(adSpecText(packageAttributes_, "type"));
}

std::optional<std::string> VQLAdSpec::attributeString(const char* key) const {
    auto it = attributes_.find(key);
    if (it == attributes_.end()) return std::nullopt;
    return it->second.stringValue();
}

std::string VQLAdSpec::identifier() const { return attributeString(kIdentifierKey).value_or(""); }
std::size_t VQLAdSpec::type() const { return adSpecIndexOf(kAdSpecTypeNames, attributeString(kTypeKey)); }
std::size_t VQLAdSpec::source() const { return adSpecIndexOf(kAdSpecSourceNames, attributeString("source")); }
// Reads the raw attribute, so a missing source stays nullopt here instead of the empty string kept
// under the derived key.
std::optional<std::string> VQLAdSpec::sourceString() const { return attributeString("source"); }
std::size_t VQLAdSpec::format() const { return adSpecIndexOf(kAdSpecFormatNames, attributeString("format")); }
std::size_t VQLAdSpec::position() const { return adSpecIndexOf(kAdSpecPositionNames, attributeString(kPositionKey)); }
std::optional<std::string> VQLAdSpec::URL() const {
    auto url = attributeString("url");
    // An empty address counts as none, whereas HTMLString passes an empty snippet through.
    if (!url || url->empty()) return std::nullopt;
    return url;
}
std::optional<std::string> VQLAdSpec::HTMLString() const { return attributeString("src"); }
double VQLAdSpec::minimumDelay() const { return adSpecDelay(attributeString("delay_mininum")); }
double VQLAdSpec::maximumDelay() const { return adSpecDelay(attributeString("delay_maximum")); }

// An index beyond the table gives an empty string: 3 is "premium_row", 4 is empty.
std::string VQLAdSpec::stringForType(std::size_t type) { return type < kAdSpecTypeNames.size() ? kAdSpecTypeNames[type] : ""; }
std::string VQLAdSpec::stringForSource(std::size_t source) {
    return source < kAdSpecSourceNames.size() ? kAdSpecSourceNames[source] : "";
}
std::size_t VQLAdSpec::typeFromString(const std::string& text) { return adSpecIndexOf(kAdSpecTypeNames, text); }
std::size_t VQLAdSpec::sourceFromString(const std::string& text) { return adSpecIndexOf(kAdSpecSourceNames, text); }

void VQLAdSpec::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(1, "revision");
    // These key names must stay the same as those in initWithCoder. The derived entries are
    // archived along with the rest.
    coder.encodeValue(platform::Value(attributes_), "attributes");
    coder.encodeValue(platform::Value(packageAttributes_), "packageAttributes");
}

void VQLAdSpec::initWithCoder(platform::KeyedUnarchiver& coder) {
    (void)vqlAdSpecRegistered;
    platform::Value attributes = coder.decodeValue("attributes");
    platform::Value packageAttributes = coder.decodeValue("packageAttributes");
    // Anything decoded that is not a dictionary is replaced by an empty one, so a damaged archive
    // yields a spec without attributes.
    attributes_ = attributes.isDictionary() ? attributes.dictionary() : platform::Dictionary{};
    packageAttributes_ = packageAttributes.isDictionary() ? packageAttributes.dictionary() : platform::Dictionary{};
    // Rebuilds the derived entries from the decoded dictionaries, replacing the archived copies so
    // that they cannot disagree with their sources.
    deriveKeys();
}
