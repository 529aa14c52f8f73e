#pragma once

#include "platform/system/DateFormatter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Date formatters are costly to make and belong to one thread, so each thread keeps its own,
// made on first use under a key and kept for the life of the thread. Every cache object is an
// owner with a key space of its own: two libraries may use the same key for formatters set up
// differently without being handed each other's.
class DateFormatterCache {
public:
    DateFormatterCache();
    DateFormatterCache(const DateFormatterCache&) = delete;
    DateFormatterCache& operator=(const DateFormatterCache&) = delete;

    // The calling thread's formatter under the key, set up by setUp when first made.
    std::shared_ptr<DateFormatter> formatter(const std::string& key, const std::function<void(DateFormatter&)>& setUp) const;

private:
    std::uint64_t owner_;
};

} // namespace platform
