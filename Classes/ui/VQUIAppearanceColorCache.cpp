/*
 * Looks colours up in a map guarded by one mutex, parsing a text on its first request, and gives
 * access to the shared instance the factory keeps as classColors.
 */
#include "Classes/ui/VQUIAppearanceColorCache.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

platform::ColorPtr VQUIAppearanceColorCache::colorWithRGBAHex(const std::string& hex) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = colorCacheDictionary_.find(hex); it != colorCacheDictionary_.end()) return it->second;
    platform::ColorPtr color = vqf_colorFromString("ch," + hex);
    if (color) colorCacheDictionary_.emplace(hex, color);
    return color;
}

std::map<std::string, platform::ColorPtr> VQUIAppearanceColorCache::colorCacheDictionary() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy made under the lock, so callers can walk it while others add colours.
    return colorCacheDictionary_;
}

std::shared_ptr<VQUIAppearanceColorCache> appearanceColorCache() { return VQUIAppearanceFactory::sharedCaches().classColors; }
