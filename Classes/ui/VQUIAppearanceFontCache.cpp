/*
 * Looks up fonts under one mutex and asks the platform only on a miss, holding the lock throughout
 * so two threads can't both create the same entry.
 */
#include "Classes/ui/VQUIAppearanceFontCache.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

platform::FontPtr VQUIAppearanceFontCache::fontWithName(const std::string& name, double size, const std::string& sizeString) {
    const std::string key = name + sizeString;
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = fontCacheDictionary_.find(key); it != fontCacheDictionary_.end()) return it->second;
    platform::FontPtr font = platform::Font::fontWithName(name, size);
    // A failed lookup is not remembered, so the next request for that face asks the platform
    // again.
    if (font) fontCacheDictionary_.emplace(key, font);
    return font;
}

std::map<std::string, platform::FontPtr> VQUIAppearanceFontCache::fontCacheDictionary() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, so later insertions don't disturb a caller's iteration.
    return fontCacheDictionary_;
}

std::shared_ptr<VQUIAppearanceFontCache> appearanceFontCache() { return VQUIAppearanceFactory::sharedCaches().classFonts; }
