#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <vector>

// libplist's node handle, declared as the library does so its header stays out of ours.
typedef void* plist_t;

namespace platform {

struct PlistDeleter {
    void operator()(void* node) const;
};
// Owns a libplist node and everything below it.
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Property lists: Value trees in and out of binary or XML form. Binary lists are written and
// read by our own code; libplist serves the XML form and callers that work on its nodes.
class PropertyList {
public:
    // The value as a binary property list. Nulls have no property-list form and are left out
    // of containers (a null root gives an empty dictionary); dates are kept to whole
    // microseconds within the years 1933-2069 that the library's date type holds.
    static Data binaryData(const Value& root);
    static Data binaryData(plist_t node);

    // Reads a binary or XML property list; nullptr when the bytes are not one. A binary list is
    // checked whole first, since the library aborts the process on some damaged ones.
    static PlistPtr parse(const Data& bytes);
    // Whether a binary property list's trailer, offsets, references and texts are all sound.
    static bool isSoundBinary(const Data& bytes);

    // The value of a binary or XML property list.
    static Result<Value> valueFromData(const Data& bytes);

    // The node for a value, or nullptr for null. The caller owns the node.
    static plist_t nodeFromValue(const Value& value);
    // The value of a node tree; an error when it nests deeper than the limit.
    static Result<Value> valueFromNode(plist_t node);

    // An array node's members in one walk: the library finds an item of an array read from binary
    // by walking its list, so indexed reads of large arrays are quadratic.
    static std::vector<plist_t> arrayItems(plist_t array);

    static constexpr int kMaxDepth = 512;
};

} // namespace platform
