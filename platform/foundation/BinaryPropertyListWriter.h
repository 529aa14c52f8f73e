#pragma once

#include "platform/foundation/Value.h"

#include <plist/plist.h>

#include <string>
#include <utility>
#include <vector>

namespace platform {

// Writes a libplist node tree as a binary property list ("bplist00": objects, an offset table and
// a trailer). The library's own writer grows faster than linear with the number of objects;
// this one is linear: equal texts are written once, everything else once per use.
class BinaryPropertyListWriter {
public:
    static Data write(plist_t root);
    // A root dictionary of the given entries, in order; the nodes stay the caller's.
    using Entries = std::vector<std::pair<std::string, plist_t>>;
    static Data writeDictionary(const Entries& entries);
};

} // namespace platform
