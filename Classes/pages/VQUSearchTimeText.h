#pragma once

#include "platform/foundation/Date.h"

#include <cstddef>
#include <string>

// The time of day of a search as the search rows show it: the short time format, lower-cased.
// Texts are kept in one cache shared by the rows, bounded: the least recently used goes first.
// Main thread.
class VQUSearchTimeText {
public:
    static constexpr std::size_t kCapacity = 256;

    static std::string shortTimeText(platform::Date date);
    static std::size_t cachedCount();
    static void resetForTesting();
};
