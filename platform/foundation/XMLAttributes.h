#pragma once

#include "platform/foundation/Value.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// One attribute as an element's start reports it: its name (prefixed as written) and its value,
// entities replaced.
struct XMLAttribute {
    std::string_view name;
    std::string_view value;
};

// The attributes of one element, read-only, in document order. The parser's views point into its
// own buffers and hold only for the callback they are handed to: a reader copies what it keeps.
// The map of them is made only for a reader that asks for it, once per element. Used on the
// parsing thread only.
class XMLAttributes {
public:
    // Builds the map on the first call to dictionary(); it outlives the callback no more than
    // the views do.
    using MapMaker = const Dictionary& (*)(void* context);

    XMLAttributes(std::span<const XMLAttribute> list, MapMaker makeMap, void* context)
        : list_(list), makeMap_(makeMap), context_(context) {}
    // The string values of a map, for readers given one outside a parse; they hold while the map
    // does. A function rather than a constructor, so that a braced list stays a map's.
    static XMLAttributes of(const Dictionary& map) { return XMLAttributes(map, 0); }
    XMLAttributes(const XMLAttributes&) = delete;
    XMLAttributes& operator=(const XMLAttributes&) = delete;

    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }
    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }

    // The value of a name; a later equal name wins, as in the map.
    std::optional<std::string_view> find(std::string_view name) const {
        for (auto at = list_.rbegin(); at != list_.rend(); ++at)
            if (at->name == name) return at->value;
        return std::nullopt;
    }

    // The attributes as a map of strings.
    const Dictionary& dictionary() const {
        if (!map_) map_ = makeMap_ ? &makeMap_(context_) : &none();
        return *map_;
    }

private:
    XMLAttributes(const Dictionary& map, int) : map_(&map) {
        own_.reserve(map.size());
        for (const auto& [name, value] : map)
            if (value.isString()) own_.push_back({name, value.string()});
        list_ = own_;
    }

    // Out of line: one empty map for every library that reads attributes.
    static const Dictionary& none();

    std::span<const XMLAttribute> list_;
    std::vector<XMLAttribute> own_;
    MapMaker makeMap_ = nullptr;
    void* context_ = nullptr;
    mutable const Dictionary* map_ = nullptr;
};

} // namespace platform
