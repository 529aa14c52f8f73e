#include "Classes/net/VQDPackedAttributes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

namespace {

std::uint32_t readLength(const std::byte*& at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

std::string_view readText(const std::byte*& at, std::size_t length) {
    std::string_view text(reinterpret_cast<const char*>(at), length);
    at += length;
    return text;
}

// Byte order, as the map's; inline, as keys are short and mostly differ in their first byte.
bool keyBefore(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
}

} // namespace

platform::Dictionary VQDPackedAttributes::dictionary(const std::byte* packed) {
    platform::Dictionary map;
    const std::byte* at = packed;
    const std::uint32_t count = readLength(at);
    // A set that fits is put in key order first, so that each entry goes in at the end of the map
    // without a search; sets are a handful of entries, larger ones take the general way.
    constexpr std::size_t kSortedAtOnce = 16;
    if (count <= kSortedAtOnce) {
        std::array<std::pair<std::string_view, std::string_view>, kSortedAtOnce> entries;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t keyLength = readLength(at);
            const std::uint32_t valueLength = readLength(at);
            const std::string_view key = readText(at, keyLength);
            entries[i] = {key, readText(at, valueLength)};
            // Stable: of equal keys the one written last stays last.
            for (std::uint32_t j = i; j > 0 && keyBefore(entries[j].first, entries[j - 1].first); --j)
                std::swap(entries[j], entries[j - 1]);
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto& [key, value] = entries[i];
            if (i + 1 < count && entries[i + 1].first == key) continue; // a later value replaces it
            map.emplace_hint(map.end(), std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(value));
        }
        return map;
    }
    for (std::uint32_t left = count; left > 0; --left) {
        const std::uint32_t keyLength = readLength(at);
        const std::uint32_t valueLength = readLength(at);
        const std::string_view key = readText(at, keyLength);
        map.insert_or_assign(std::string(key), platform::Value(std::string(readText(at, valueLength))));
    }
    return map;
}

std::optional<std::string_view> VQDPackedAttributes::value(const std::byte* packed, std::string_view key) {
    std::optional<std::string_view> found;
    const std::byte* at = packed;
    for (std::uint32_t left = readLength(at); left > 0; --left) {
        const std::uint32_t keyLength = readLength(at);
        const std::uint32_t valueLength = readLength(at);
        const std::string_view entryKey = readText(at, keyLength);
        const std::string_view entryValue = readText(at, valueLength);
        if (entryKey == key) found = entryValue;
    }
    return found;
}

void VQDPackedAttributes::write(const platform::Dictionary& map, std::byte* room) {
    Writer out(room);
    for (const auto& [key, value] : map) {
        out.beginKey();
        out.append(key);
        out.beginValue();
        out.append(value.string());
        out.endEntry();
    }
}
