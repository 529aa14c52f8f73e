/*
 * Finds or makes a date formatter in a map local to the calling thread, keyed by the cache
 * object's number and the caller's key.
 */
#include "platform/system/DateFormatterCache.h"

#include <atomic>
#include <map>
#include <utility>

namespace platform {

namespace {
// Numbers are handed out in turn, so a new cache doesn't meet entries left by a destroyed one.
std::atomic<std::uint64_t> nextOwner{1};
} // namespace

DateFormatterCache::DateFormatterCache() : owner_(nextOwner++) {}

std::shared_ptr<DateFormatter> DateFormatterCache::formatter(const std::string& key,
                                                             const std::function<void(DateFormatter&)>& setUp) const {
    // One map per thread: no lock, and no formatter crosses threads.
    thread_local std::map<std::pair<std::uint64_t, std::string>, std::shared_ptr<DateFormatter>> formatters;
    auto& slot = formatters[{owner_, key}];
    if (!slot) {
        slot = std::make_shared<DateFormatter>();
        // Runs for a new entry only; a different setUp under the same key is ignored.
        if (setUp) {
            setUp(*slot);
        }
    }
    return slot;
}

} // namespace platform
