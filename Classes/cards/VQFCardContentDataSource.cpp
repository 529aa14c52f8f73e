#include "Classes/cards/VQFCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/cards/VQFAdTracking.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFDataXMLServerClientUtility.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFSponsor.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFCardContentDataSource>(VQFCardContentDataSource::kClassName);

// A line count: the integer rule, where a negative count reads as absent rather than as a huge
// unsigned one.
std::uint64_t count(const platform::Dictionary& attributes, std::string_view key, std::uint64_t absent) {
    auto text = attributeText(attributes, key);
    if (!text) return absent;
    const std::int32_t value = platform::stringIntValue(*text);
    return value < 0 ? absent : static_cast<std::uint64_t>(value);
}

std::shared_ptr<PeravoItem> itemOfType(const VQFPageObject& object, std::uint64_t type) {
    auto item = VQFPageObjectAs<PeravoItem>(object);
    return item && item->itemType() == type ? item : nullptr;
}
} // namespace

VQFCardContentDataSource::VQFCardContentDataSource() = default;

void VQFCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& a) {
    if (auto title = attributeText(a, "title")) title_ = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*title).value_or("");
    if (auto subtitle = attributeText(a, "subtitle"))
        subtitle_ = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*subtitle).value_or("");
    contentTitle_ = attributeText(a, "content_title");
    contentSubtitle_ = attributeText(a, "content_subtitle");
    auto arrow = attributeText(a, "show_title_arrow");
    showTitleArrow_ = !arrow || platform::stringBoolValue(*arrow);
    minSubtitleLines_ = count(a, "subtitle_min_lines", 0);
    maxSubtitleLines_ = count(a, "subtitle_max_lines", 1);
    headerHeight_ = count(a, "header_height", 0);
    cardTypeString_ = attributeText(a, "type");
    cardType_ = VQFDataXMLServerClientUtility::cardTypeWithCardTypeString(cardTypeString_);
    if (auto name = attributeText(a, "name")) cardName_ = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*name);
    if (auto variant = attributeText(a, "type_variant"))
        cardTypeVariantString_ = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*variant);
    cardTypeVariant_ = VQFDataXMLServerClientUtility::cardTypeVariantFromCardTypeVariantString(cardTypeVariantString_);
    if (auto category = attributeText(a, "category"))
        category_ = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*category).value_or("");
    appearanceDataSource_ = VQFCardAppearanceDataSource::initWithXMLAttributes(a);
}

void VQFCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    if (!other) return;
    if (other->title_) title_ = other->title_;
    if (other->subtitle_) subtitle_ = other->subtitle_;
    if (other->cardName_) cardName_ = other->cardName_;
}

void VQFCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    const VQFPageObject& object = dataObject->dataObject();
    switch (dataObject->dataType()) {
    case VQFDataObjectDataTypeSponsor:
        if (auto sponsor = VQFPageObjectAs<VQFSponsor>(object)) {
            sponsor_ = sponsor;
            return;
        }
        break;
    case VQFDataObjectDataTypeTracks:
        if (itemOfType(object, PeravoDataTypeTrack)) return setLocalObject(kSharedTrackKey, object);
        break;
    case VQFDataObjectDataTypeArtists:
        if (itemOfType(object, PeravoDataTypeArtist)) return setLocalObject(kSharedArtistKey, object);
        break;
    case VQFDataObjectDataTypeAlbums:
        if (itemOfType(object, PeravoDataTypeAlbum)) return setLocalObject(kSharedAlbumKey, object);
        break;
    case VQFDataObjectDataTypeAdTracking:
        if (auto ad = VQFPageObjectAs<VQFAdTracking>(object)) {
            cardAd_ = ad;
            return;
        }
        break;
    default: break;
    }
    if (dataObject->name() && !dataObject->name()->empty()) setLocalObject(*dataObject->name(), object);
}

std::shared_ptr<PeravoItem> VQFCardContentDataSource::sharedTrack() const {
    return itemOfType(sharedObjectForKey(kSharedTrackKey), PeravoDataTypeTrack);
}
std::shared_ptr<PeravoItem> VQFCardContentDataSource::sharedArtist() const {
    return itemOfType(sharedObjectForKey(kSharedArtistKey), PeravoDataTypeArtist);
}
std::shared_ptr<PeravoItem> VQFCardContentDataSource::sharedAlbum() const {
    return itemOfType(sharedObjectForKey(kSharedAlbumKey), PeravoDataTypeAlbum);
}

namespace {
std::shared_ptr<PeravoItem> inContext(std::shared_ptr<PeravoItem> local, std::shared_ptr<PeravoItem> shared, bool* isLocal) {
    if (isLocal) *isLocal = local != nullptr;
    return local ? local : shared;
}
} // namespace

std::shared_ptr<PeravoItem> VQFCardContentDataSource::trackInContext(bool* local) const {
    return inContext(VQFPageObjectAs<PeravoItem>(localTrack()), sharedTrack(), local);
}
std::shared_ptr<PeravoItem> VQFCardContentDataSource::artistInContext(bool* local) const {
    return inContext(VQFPageObjectAs<PeravoItem>(localArtist()), sharedArtist(), local);
}
std::shared_ptr<PeravoItem> VQFCardContentDataSource::albumInContext(bool* local) const {
    return inContext(VQFPageObjectAs<PeravoItem>(localAlbum()), sharedAlbum(), local);
}

void VQFCardContentDataSource::sharedObjectWillBeUpdatedWithKey(const std::string& key) {
    if (auto d = delegate()) d->cardContentDataSourceWillUpdateSharedObjectWithKey(*this, key);
}

void VQFCardContentDataSource::sharedObjectDidUpdateWithKey(const std::string& key, const VQFPageObject& fromObject,
                                                            const VQFPageObject& toObject) {
    if (auto d = delegate()) d->cardContentDataSourceDidUpdateSharedObjectWithKey(*this, key, fromObject, toObject);
}

VQFPageObject VQFCardContentDataSource::sharedObjectForKey(const std::string& key) const {
    auto owner = owner_.lock();
    return owner ? owner->sharedObjectForKey(key) : VQFPageObject();
}

VQFPageObject VQFCardContentDataSource::localObjectForKey(const std::string& key) const {
    auto it = localObjects_.find(key);
    return it == localObjects_.end() ? VQFPageObject() : it->second;
}

std::vector<std::string> VQFCardContentDataSource::localObjectsKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, object] : localObjects_) keys.push_back(key);
    return keys;
}

void VQFCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(title_, "title");
    coder.encodeString(subtitle_, "subtitle");
    coder.encodeInt32(static_cast<std::int32_t>(cardType_), "cardType");
    coder.encodeString(cardName_, "cardName");
    coder.encodeObject(appearanceDataSource_, "cardAppearanceDataSource");
}

void VQFCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    title_ = coder.decodeString("title");
    subtitle_ = coder.decodeString("subtitle");
    const std::int32_t type = coder.decodeInt32("cardType"); // 0 when absent
    cardType_ = type > 0 ? static_cast<VQFCardType>(type) : 0;
    cardName_ = coder.decodeString("cardName");
    appearanceDataSource_ = coder.decodeObjectOfClass<VQFCardAppearanceDataSource>("cardAppearanceDataSource");
}
