/*
 * Reads one "item" element by acting as the parser's delegate until its end tag. The factory
 * creates an empty item and takes the parser; start tags then fill in the catalogue item and the
 * ad tracking, and the end tag gives the parser back. An item can also be built directly from
 * ready objects or restored from an archive, and neither of those paths uses the parser hand-over.
 */
#include "Classes/Model/VQFItem.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemKinds.h"
#include "Classes/Model/VQFAdTracking.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace std::string_view_literals;

namespace {
const bool kVQFItemRegistered = platform::ArchivableRegistry::registerClass<VQFItem>(VQFItem::kClassName);
} // namespace

std::shared_ptr<VQFItem> VQFItem::initWithXMLAttributes(const platform::Dictionary&, platform::XMLParser& parser) {
    auto item = std::make_shared<VQFItem>();
    // The hand-over is given the shared pointer, so it has to follow make_shared.
    item->handOver_.take(parser, item);
    return item;
}

// Both pointers are stored as given, without a check, so either getter can return null.
std::shared_ptr<VQFItem> VQFItem::initWithPeravoItem(std::shared_ptr<PeravoItem> peravoItem, std::shared_ptr<VQFAdTracking> ad) {
    auto item = std::make_shared<VQFItem>();
    item->peravoItem_ = std::move(peravoItem);
    item->ad_ = std::move(ad);
    return item;
}

void VQFItem::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                    const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                    const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    std::shared_ptr<PeravoItem> made;
    if (name == "track"sv)
        made = PeravoItemKinds::track(attributes, std::string(), parser);
    else if (name == "artist"sv)
        made = PeravoItemKinds::artist(attributes.dictionary(), std::string(), parser);
    else if (name == "album"sv)
        made = PeravoItemKinds::album(attributes.dictionary(), std::string(), parser);
    else if (name == "video"sv)
        made = PeravoItemKinds::video(attributes.dictionary(), parser);
    else if (name == "ad_tracking"sv)
        ad_ = VQFAdTracking::initWithXMLAttributes(attributes, &parser);
    // A factory that returns null leaves the earlier item in place: a track followed by an album
    // that could not be made keeps the track. The ad tracking differs, as its branch assigns
    // whatever the factory returns.
    if (made) peravoItem_ = std::move(made);
}

void VQFItem::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName, const std::optional<std::string>&,
                                  const std::optional<std::string>& qualifiedName) {
    // Other end tags are ignored; giving the parser back at one of them would cut the item short.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == "item"sv) handOver_.giveBack(parser);
}

void VQFItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeObject(peravoItem_, "peravoItem");
    coder.encodeObject(ad_, "ad");
}

void VQFItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    peravoItem_ = coder.decodeObjectOfClass<PeravoItem>("peravoItem");
    ad_ = coder.decodeObjectOfClass<VQFAdTracking>("ad");
}
