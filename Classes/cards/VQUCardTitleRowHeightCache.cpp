/*
 * Keeps heights in two generations: a lookup that hits the older one moves the entry to the
 * current one, and each new build discards what stayed behind.
 */
#include "Classes/cards/VQUCardTitleRowHeightCache.h"

#include <functional>

// Fonts and the minimum line count are left out. Keys differing only there share a hash and are
// told apart by operator==, and fonts that are equal but distinct objects still hash alike.
std::size_t VQUCardTitleRowHeightCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::string>{}(key.title);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(key.subtitle));
    mix(std::hash<double>{}(key.rowWidth));
    mix(std::hash<double>{}(key.accessoryWidth));
    mix(std::hash<long>{}(key.maxSubtitleLines));
    return h;
}

namespace {

bool sameFont(const platform::FontPtr& a, const platform::FontPtr& b) { return a == b || (a && b && *a == *b); }

} // namespace

bool VQUCardTitleRowHeightCache::Key::operator==(const Key& other) const {
    return title == other.title && subtitle == other.subtitle && sameFont(titleFont, other.titleFont) &&
           sameFont(subtitleFont, other.subtitleFont) && minSubtitleLines == other.minSubtitleLines &&
           maxSubtitleLines == other.maxSubtitleLines && rowWidth == other.rowWidth && accessoryWidth == other.accessoryWidth;
}

std::optional<double> VQUCardTitleRowHeightCache::heightForKey(const Key& key) {
    if (auto it = current_.find(key); it != current_.end()) return it->second;
    auto old = previous_.find(key);
    if (old == previous_.end()) return std::nullopt;
    const double height = old->second;
    // Moves the map node itself, so the key's strings are not copied.
    current_.insert(previous_.extract(old));
    return height;
}

void VQUCardTitleRowHeightCache::setHeightForKey(const Key& key, double height) { current_[key] = height; }

void VQUCardTitleRowHeightCache::beginBuild() {
    previous_ = std::move(current_);
    // A moved-from map has no guaranteed contents, so it is emptied explicitly.
    current_.clear();
}
