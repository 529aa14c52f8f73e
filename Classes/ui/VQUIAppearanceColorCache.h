#pragma once

#include "platform/ui/Color.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// Colours by their hexadecimal text exactly as given ("cccccc" and "CCCCCC" are two entries).
class VQUIAppearanceColorCache {
public:
    VQUIAppearanceColorCache() = default;

    // The cached colour, else the colour string "ch,<hex>" read and stored; none (and nothing
    // stored) for a text that is no colour.
    platform::ColorPtr colorWithRGBAHex(const std::string& hex);

    std::map<std::string, platform::ColorPtr> colorCacheDictionary() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, platform::ColorPtr> colorCacheDictionary_;
};

// The process-wide colour cache of the colour classes and of screens (not the factory's own).
std::shared_ptr<VQUIAppearanceColorCache> appearanceColorCache();
