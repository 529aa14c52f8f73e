/*
 * Holds the content of one card: its titles, line counts, type, appearance and the objects parsed
 * from inside its element. initWithXMLAttributes() reads the card's own attributes, while
 * setParsedDataObject() sorts each parsed object into the sponsor, the ad or the local objects.
 * Shared objects belong to an owner that the card links to weakly, and the in-context getters
 * prefer a local object to a shared one. Updates of shared objects are passed on to the delegate.
 */
#include "Classes/cards/VQFCardContentDataSource.h"

#include "Classes/Model/PeravoAttributeSlots.h"
#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFSponsor.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFCardContentDataSource>(VQFCardContentDataSource::kClassName);

// A line count: the integer rule, where a negative count reads as absent rather than as a huge
// unsigned one.
std::uint64_t count(std::optional<std::string_view> text, std::uint64_t absent) {
    // With 1 as the absent value, as for the most subtitle lines, a missing attribute and "-2"
    // both give 1, while "3" gives 3 and "0" stays 0.
    if (!text) return absent;
    const std::int32_t value = platform::stringIntValue(*text);
    return value < 0 ? absent : static_cast<std::uint64_t>(value);
}

// The attributes of a card element the base reads, in one pass: a page reads them for every card.
enum CardKey : std::size_t {
    // The order must match the names in cardSlots(), since each enumerator is the index of its
    // name: kTitle is 0 for "title", kCategory is 11 for "category".
    kTitle,
    kSubtitle,
    kContentTitle,
    kContentSubtitle,
    kShowTitleArrow,
    kSubtitleMinLines,
    kSubtitleMaxLines,
    kHeaderHeight,
    kType,
    kName,
    kTypeVariant,
    kCategory,
    kCardKeyCount
};

const PeravoAttributeSlots<kCardKeyCount>& cardSlots() {
    static const PeravoAttributeSlots<kCardKeyCount> slots{"title",
                                                           "subtitle",
                                                           "content_title",
                                                           "content_subtitle",
                                                           "show_title_arrow",
                                                           "subtitle_min_lines",
                                                           "subtitle_max_lines",
                                                           "header_height",
                                                           "type",
                                                           "name",
                                                           "type_variant",
                                                           "category"};
    return slots;
}

std::shared_ptr<PeravoItem> itemOfType(const VQFPageObject& object, std::uint64_t type) {
    auto item = VQFPageObjectAs<PeravoItem>(object);
    // Null covers both a wrong class and a wrong item type, so callers need only test the pointer.
    return item && item->itemType() == type ? item : nullptr;
}

} // namespace

VQFCardContentDataSource::VQFCardContentDataSource() = default;

// Fields set under an "if" keep their earlier value when the attribute is missing; the others are
// overwritten on every call.
void VQFCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& a) {
    const auto t = cardSlots().read(a);
    // A title that is present but leaves nothing after trimming is stored as an empty text, not as
    // none. updateWithDataSourceObject() relies on the difference: an empty title replaces the old
    // one, an absent title does not.
    if (t[kTitle]) title_ = slotTrimmed(t[kTitle]).value_or("");
    if (t[kSubtitle]) subtitle_ = slotTrimmed(t[kSubtitle]).value_or("");
    contentTitle_ = slotText(t[kContentTitle]);
    contentSubtitle_ = slotText(t[kContentSubtitle]);
    const auto arrow = t[kShowTitleArrow];
    // The arrow is shown unless the attribute is there and reads as false.
    showTitleArrow_ = !arrow || platform::stringBoolValue(*arrow);
    minSubtitleLines_ = count(t[kSubtitleMinLines], 0);
    maxSubtitleLines_ = count(t[kSubtitleMaxLines], 1);
    headerHeight_ = count(t[kHeaderHeight], 0);
    cardTypeString_ = slotText(t[kType]);
    cardType_ = VQFDataXMLServerClientUtility::cardTypeWithCardTypeString(cardTypeString_);
    if (t[kName]) cardName_ = slotTrimmed(t[kName]);
    if (t[kTypeVariant]) cardTypeVariantString_ = slotTrimmed(t[kTypeVariant]);
    // Worked out from the member and not from the attribute, so a variant text kept from before
    // still counts when the attribute is missing.
    cardTypeVariant_ = VQFDataXMLServerClientUtility::cardTypeVariantFromCardTypeVariantString(cardTypeVariantString_);
    if (t[kCategory]) category_ = slotTrimmed(t[kCategory]).value_or("");
    // Replaced on every call and never null afterwards, even if the element has no appearance
    // attributes.
    appearanceDataSource_ = VQFCardAppearanceDataSource::initWithXMLAttributes(a);
}

void VQFCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    if (!other) return;
    forgetXMLRange();
    // Only these three fields are merged, and only where the other source has a value: over
    // "News", an absent title leaves "News" and "Sport" gives "Sport".
    if (other->title_) title_ = other->title_;
    if (other->subtitle_) subtitle_ = other->subtitle_;
    if (other->cardName_) cardName_ = other->cardName_;
}

void VQFCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    const VQFPageObject& object = dataObject->dataObject();
    // A case that can use the object returns; one that finds the wrong class or item type breaks
    // out, so that the object can still be stored by name below.
    switch (dataObject->dataType()) {
    case VQFDataObjectDataTypeSponsor:
        if (auto sponsor = VQFPageObjectAs<VQFSponsor>(object)) {
            sponsor_ = sponsor;
            return;
        }
        break;
    case VQFDataObjectDataTypeTracks:
        // The shared key wins over the object's own name: a track named "hero" is stored under
        // kSharedTrackKey and not under "hero".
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
    // Without a name there is no key to store the object under, so it is dropped.
    if (dataObject->name() && !dataObject->name()->empty()) setLocalObject(*dataObject->name(), object);
}

std::shared_ptr<PeravoItem> VQFCardContentDataSource::sharedTrack() const {
    // The owner returns a general page object, so the class and item type are checked on each
    // read.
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
    // The flag speaks of the local object only: false can mean that the shared one was returned or
    // that neither exists, so test the result as well. Callers that don't need the flag may pass
    // null.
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
    // Without a delegate the notice is dropped; d keeps the delegate alive during the call.
    if (auto d = delegate()) d->cardContentDataSourceWillUpdateSharedObjectWithKey(*this, key);
}

void VQFCardContentDataSource::sharedObjectDidUpdateWithKey(const std::string& key, const VQFPageObject& fromObject,
                                                            const VQFPageObject& toObject) {
    if (auto d = delegate()) d->cardContentDataSourceDidUpdateSharedObjectWithKey(*this, key, fromObject, toObject);
}

VQFPageObject VQFCardContentDataSource::sharedObjectForKey(const std::string& key) const {
    // The lock keeps the owner alive during the lookup. A card without an owner, or one that
    // outlives it, gets an empty object.
    auto owner = owner_.lock();
    return owner ? owner->sharedObjectForKey(key) : VQFPageObject();
}

VQFPageObject VQFCardContentDataSource::localObjectForKey(const std::string& key) const {
    // A lookup by find leaves the map unchanged, so asking for an unknown key adds no empty entry.
    auto it = localObjects_.find(key);
    return it == localObjects_.end() ? VQFPageObject() : it->second;
}

// The keys are copies, so a caller may change the local objects while walking through them.
std::vector<std::string> VQFCardContentDataSource::localObjectsKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, object] : localObjects_) keys.push_back(key);
    return keys;
}

// Only these five values are archived. Line counts, content titles, variant, category, sponsor, ad
// and local objects are not, and a decoded card has them as a new object does.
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
    // An absent, zero or negative number becomes type 0, and a positive one is taken over without
    // a check against the known types.
    cardType_ = type > 0 ? static_cast<VQFCardType>(type) : 0;
    cardName_ = coder.decodeString("cardName");
    appearanceDataSource_ = coder.decodeObjectOfClass<VQFCardAppearanceDataSource>("cardAppearanceDataSource");
}
