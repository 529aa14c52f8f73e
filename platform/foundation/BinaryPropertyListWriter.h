#pragma once

#include "platform/foundation/Value.h"

#include <plist/plist.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Writes a libplist node tree as a binary property list ("bplist00": objects, an offset table and
// a trailer). The library's own writer grows faster than linear with the number of objects;
// this one is linear: equal texts are written once, everything else once per use.
class BinaryPropertyListWriter {
public:
    // A value to write: a library node written whole, or a collection given by its parts.
    // Long collections are handed over this way: each append to a long library array copies
    // the array's whole index now and then, so building one grows faster than linear.
    struct Item {
        // Node: a library node written whole; Value: a plain value (no array or dictionary);
        // UID: a reference into a keyed archive's objects.
        enum class Kind { Node, Value, UID, UIDArray, Array, Dictionary };
        Kind kind = Kind::Node;
        plist_t node = nullptr;          // Node: stays the caller's
        platform::Value value;           // Value
        std::uint64_t uid = 0;           // UID
        std::vector<std::uint64_t> uids; // UIDArray
        std::vector<std::string> keys;   // Dictionary: keys[i] names values[i]
        std::vector<Item> values;        // Array, Dictionary
        const std::vector<Item>* members = nullptr; // Array: the caller's members instead of values

        static Item of(plist_t node) { return withKind(Kind::Node, [&](Item& i) { i.node = node; }); }
        static Item of(platform::Value value) {
            return withKind(Kind::Value, [&](Item& i) { i.value = std::move(value); });
        }
        static Item reference(std::uint64_t uid) { return withKind(Kind::UID, [&](Item& i) { i.uid = uid; }); }
        static Item uidArray(std::vector<std::uint64_t> uids) {
            return withKind(Kind::UIDArray, [&](Item& i) { i.uids = std::move(uids); });
        }
        static Item dictionary() { return withKind(Kind::Dictionary, [](Item&) {}); }

    private:
        template <typename Fill>
        static Item withKind(Kind kind, Fill fill) {
            Item item;
            item.kind = kind;
            fill(item);
            return item;
        }
    };

    static Data write(plist_t root);
    // A root dictionary of the given entries, in order.
    using Entries = std::vector<std::pair<std::string, Item>>;
    static Data writeDictionary(const Entries& entries);
};

} // namespace platform
