/*
 * Registers both entry classes for unarchiving and writes and reads an entry's five fields by key.
 * The keys and the type's integer value are the stored format, so changing either makes existing
 * archives read differently.
 */
#include "Classes/cards/VQFPageMapEntry.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFPageMapEntryRegistered =
    platform::ArchivableRegistry::registerClass<VQFPageMapEntry>(VQFPageMapEntry::kClassName) &&
    platform::ArchivableRegistry::registerClass<VQFMutablePageMapEntry>(VQFMutablePageMapEntry::kClassName);
} // namespace

void VQFPageMapEntry::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(pageName_, "pageName");
    coder.encodeInteger(static_cast<std::int64_t>(pageType_), "pageType");
    coder.encodeString(pageUpdateURLTemplate_, "pageUpdateURL");
    coder.encodeBool(shouldDoServerUpdate_, "shouldDoServerUpdate");
    coder.encodeBool(showBannerAd_, "showBannerAd");
}

void VQFPageMapEntry::initWithCoder(platform::KeyedUnarchiver& coder) {
    pageName_ = coder.decodeString("pageName");
    const std::int64_t type = coder.decodeInteger("pageType");
    // Only 1 to kVQFPageTypeLast is accepted; a negative, zero or larger number from an archive
    // becomes 0 instead of an invalid type.
    pageType_ = type > 0 && type <= static_cast<std::int64_t>(kVQFPageTypeLast) ? static_cast<VQFPageType>(type) : 0;
    pageUpdateURLTemplate_ = coder.decodeString("pageUpdateURL");
    // The key is looked for first so that an absent flag gives true while a stored false stays
    // false.
    shouldDoServerUpdate_ = !coder.containsValueForKey("shouldDoServerUpdate") || coder.decodeBool("shouldDoServerUpdate");
    showBannerAd_ = !coder.containsValueForKey("showBannerAd") || coder.decodeBool("showBannerAd");
}
