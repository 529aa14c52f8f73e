#pragma once

#include "platform/ui/Font.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// Fonts by face name and size text. The key is the face name followed directly by the size text
// ("HelveticaNeue-Light" and "12" give "HelveticaNeue-Light12"); a stored font is returned whatever
// point size is asked for. Caches only grow.
class VQUIAppearanceFontCache {
public:
    VQUIAppearanceFontCache() = default;

    // The cached font, else the platform's font of that face and size (stored); none for an
    // unknown face, and then nothing is stored.
    platform::FontPtr fontWithName(const std::string& name, double size, const std::string& sizeString);

    std::map<std::string, platform::FontPtr> fontCacheDictionary() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, platform::FontPtr> fontCacheDictionary_;
};

// The process-wide font cache of the font and size classes (not the factory's own).
std::shared_ptr<VQUIAppearanceFontCache> appearanceFontCache();
