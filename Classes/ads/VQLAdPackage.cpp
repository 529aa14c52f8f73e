/*
 * Turns "advertisements" groups into ad specs sorted into one list per type. Parsing is all or
 * nothing for the caller: the first malformed group or ad sets badParse_, and from then on the
 * queries report failure even though earlier specs are still held. The lists are archived by
 * position, so an index in the archive is the ad type.
 */
#include "Classes/ads/VQLAdPackage.h"

#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDDataElement.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {

const bool vqlAdPackageRegistered = platform::ArchivableRegistry::registerClass<VQLAdPackage>(VQLAdPackage::kClassName);

bool adPackageHasAttributes(const VQDDataElement& element) { return element.attributes() && !element.attributes()->empty(); }

// The name/value pairs of the ad's first "advertisement_tags" child, when it has one.
std::optional<platform::Dictionary> adPackageTags(const VQDDataElement& ad) {
    // Returns at the first matching child, so later ones are ignored; a matching child without
    // usable tags gives an empty dictionary, not nullopt.
    for (const auto& child : ad.elements()) {
        if (!child || child->name() != "advertisement_tags") continue;
        platform::Dictionary tags;
        for (const auto& tag : child->elements()) {
            if (!tag || tag->name() != "advertisement_tag" || !tag->attributes()) continue;
            const auto& a = *tag->attributes();
            auto name = a.find("name");
            auto value = a.find("value");
            if (name == a.end() || value == a.end()) continue;
            // A repeated name keeps its last value.
            tags[name->second.stringValue().value_or("")] = value->second;
        }
        return tags;
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<VQLAdPackage> VQLAdPackage::initWithDataDocument(const VQDDataDocument& document) {
    auto package = std::make_shared<VQLAdPackage>();
    // A document without a root element gives an empty package, not a bad one: its count is 0.
    if (document.rootElement()) package->parseElements(document.rootElement()->elements());
    return package;
}

std::shared_ptr<VQLAdPackage> VQLAdPackage::packageWithAdvertisementsDataElements(const Elements& elements) {
    auto package = std::make_shared<VQLAdPackage>();
    package->parseElements(elements);
    return package;
}

void VQLAdPackage::parseElements(const Elements& elements) {
    for (const auto& group : elements) {
        // Stops once parseGroup has rejected an ad of an earlier group.
        if (badParse_) return;
        if (!group || group->name() != "advertisements" || !adPackageHasAttributes(*group)) {
            badParse_ = true;
            return;
        }
        parseGroup(*group);
    }
}

void VQLAdPackage::parseGroup(const VQDDataElement& group) {
    for (const auto& ad : group.elements()) {
        if (!ad || ad->name() != "advertisement" || !adPackageHasAttributes(*ad)) {
            badParse_ = true;
            return;
        }
        // A copy, so adding the tags below does not alter the document's element.
        platform::Dictionary attributes = *ad->attributes();
        // Tags replace an attribute that already has this key; without a tags child the attributes
        // stay as given.
        if (auto tags = adPackageTags(*ad)) attributes[VQLAdSpec::kExtraParametersKey] = platform::Value(std::move(*tags));
        auto spec = VQLAdSpec::specWithAdAttributes(std::move(attributes), *group.attributes());
        const std::size_t format = spec->format();
        if (format == VQLAdSpec::NotFound) {
            badParse_ = true;
            return;
        }
        if (format == VQLAdSpec::FormatHouse) {
            auto html = spec->HTMLString();
            // A house ad needs something to show: an address, or HTML that is not empty.
            if (!spec->URL() && (!html || html->empty())) {
                badParse_ = true;
                return;
            }
        }
        const std::size_t type = spec->type();
        // A type outside the table drops the ad without failing the parse. The type is read
        // beforehand because spec is moved from here.
        if (type < types_.size()) types_[type].push_back(std::move(spec));
    }
}

// NotFound has two meanings here: as the argument it asks for the total over the types, as the
// result it says the parse failed. With lists of 2 and 1 specs the total is 3; an unknown type
// gives 0.
std::size_t VQLAdPackage::countOfAdsForType(std::size_t type) const {
    if (badParse_) return VQLAdSpec::NotFound;
    if (type == VQLAdSpec::NotFound) {
        std::size_t total = 0;
        for (const auto& list : types_) total += list.size();
        return total;
    }
    return type < types_.size() ? types_[type].size() : 0;
}

// Callers can tell failure from absence: nullopt after a bad parse, an empty list when there are
// no ads of the type. For NotFound the lists are joined in type order.
std::optional<VQLAdPackage::Specs> VQLAdPackage::adsForType(std::size_t type) const {
    if (badParse_) return std::nullopt;
    if (type == VQLAdSpec::NotFound) {
        Specs all;
        for (const auto& list : types_) all.insert(all.end(), list.begin(), list.end());
        return all;
    }
    return type < types_.size() ? types_[type] : Specs{};
}

void VQLAdPackage::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(1, "revision");
    platform::ArchiveNode::List lists;
    // Empty lists are written too, since leaving one out would shift the types after it.
    for (const auto& list : types_) lists.push_back(platform::ArchiveNode::fromObjects(list));
    coder.encodeObject(platform::ArchiveNode(std::move(lists)), "types");
}

void VQLAdPackage::initWithCoder(platform::KeyedUnarchiver& coder) {
    (void)vqlAdPackageRegistered;
    // Clears earlier specs first, so decoding into a used package does not mix the two.
    types_ = {};
    platform::ArchiveNode node = coder.decodeObject("types");
    if (!node.isList()) return; // no ads of any type (or lists that hold no specs)
    const auto& lists = node.list();
    // Bounded by both sizes: an archive with fewer lists leaves the remaining types empty, and
    // surplus lists are ignored. Items that are not specs are skipped.
    for (std::size_t type = 0; type < types_.size() && type < lists.size(); ++type)
        for (const auto& item : lists[type].list())
            if (auto spec = item.objectAs<VQLAdSpec>()) types_[type].push_back(std::move(spec));
}

// Both names are needed to decode a package, because its specs are objects nested inside it.
platform::KeyedUnarchiver::ClassSet VQLAdPackage::archivableClasses() { return {kClassName, VQLAdSpec::kClassName}; }
