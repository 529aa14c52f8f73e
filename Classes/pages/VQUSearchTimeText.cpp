/*
 * Formats a date as a lower-cased short time and remembers the result, keyed by the date's seconds
 * since the reference date.
 */
#include "Classes/pages/VQUSearchTimeText.h"

#include "library/VQFoundation/NSDateFormatter+VQF.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <unordered_map>
#include <utility>

namespace {

// The map's iterators point into the list, so an entry must enter and leave both together.
struct SearchTimeTextCache {
    std::list<std::pair<double, std::string>> recent; // most recently used first
    std::unordered_map<double, std::list<std::pair<double, std::string>>::iterator> byDate;
};

SearchTimeTextCache& searchTimeTextCache() {
    // Allocated once and not destroyed, so it stays usable during program exit.
    static auto* cache = new SearchTimeTextCache;
    return *cache;
}

} // namespace

std::string VQUSearchTimeText::shortTimeText(platform::Date date) {
    auto& cache = searchTimeTextCache();
    const double key = date.timeIntervalSinceReferenceDate();
    if (auto found = cache.byDate.find(key); found != cache.byDate.end()) {
        // splice relinks the node without copying, so the iterator in the map stays valid.
        cache.recent.splice(cache.recent.begin(), cache.recent, found->second);
        return found->second->second;
    }
    std::string text = vqf_shortTimeFormatterWithLocale()->stringFromDate(date);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    cache.recent.emplace_front(key, text);
    cache.byDate[key] = cache.recent.begin();
    if (cache.recent.size() > kCapacity) {
        // The map entry goes first, since its key is read from the list node about to be removed.
        cache.byDate.erase(cache.recent.back().first);
        cache.recent.pop_back();
    }
    return text;
}

std::size_t VQUSearchTimeText::cachedCount() { return searchTimeTextCache().recent.size(); }

void VQUSearchTimeText::resetForTesting() {
    auto& cache = searchTimeTextCache();
    cache.recent.clear();
    cache.byDate.clear();
}
