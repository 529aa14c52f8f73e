#pragma once

#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/StringValues.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLAttributes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// A reader's attribute names, each with its slot, in a small hash table built once per reader
// class. One pass over an element's attributes then finds every text the reader wants, where a
// map search per name would compare strings again and again for names the element lacks.
template <std::size_t N>
class PeravoAttributeSlots {
public:
    // The string texts of one element, by slot; none where the element has none (or not a text).
    // Views of what was read, for as long as it lives.
    using Texts = std::array<std::optional<std::string_view>, N>;

    PeravoAttributeSlots(std::initializer_list<std::string_view> names) {
        std::uint8_t slot = 0;
        for (std::string_view name : names) {
            std::size_t at = hash(name) & kMask;
            while (entries_[at].slot != kEmpty) at = (at + 1) & kMask;
            entries_[at] = {name, slot++};
            lengths_ |= lengthBit(name.size());
        }
    }

    // The slot of a name, or N when the reader does not know it.
    std::size_t slotOf(std::string_view name) const {
        // Most of an element's names are another reader's: a name of no known length is told
        // without hashing it.
        if (!(lengths_ & lengthBit(name.size()))) return N;
        for (std::size_t at = hash(name) & kMask;; at = (at + 1) & kMask) {
            const Entry& entry = entries_[at];
            if (entry.slot == kEmpty) return N;
            if (entry.name == name) return entry.slot;
        }
    }

    Texts read(const platform::Dictionary& attributes) const {
        Texts texts{};
        for (const auto& [name, value] : attributes) {
            if (!value.isString()) continue;
            if (std::size_t slot = slotOf(name); slot < N) texts[slot] = value.string();
        }
        return texts;
    }

    // A later equal name wins, as in a map.
    Texts read(const platform::XMLAttributes& attributes) const {
        Texts texts{};
        for (const platform::XMLAttribute& attribute : attributes)
            if (std::size_t slot = slotOf(attribute.name); slot < N) texts[slot] = attribute.value;
        return texts;
    }

private:
    static constexpr std::uint8_t kEmpty = 0xff;
    static constexpr std::size_t kSize = [] {
        std::size_t size = 8;
        while (size < 2 * N) size *= 2;
        return size;
    }();
    static constexpr std::size_t kMask = kSize - 1;
    // One bit per name length, the longest sharing the last.
    static constexpr std::uint64_t lengthBit(std::size_t length) { return std::uint64_t(1) << (length < 63 ? length : 63); }
    static_assert(N < kEmpty, "one byte holds a slot");

    // Attribute names are short: their length and a few of their bytes tell them apart well.
    static std::size_t hash(std::string_view name) {
        std::size_t h = name.size() * 31;
        if (!name.empty()) h = h * 131 + static_cast<unsigned char>(name.front());
        if (name.size() > 1) h = h * 131 + static_cast<unsigned char>(name[name.size() / 2]);
        if (name.size() > 2) h = h * 131 + static_cast<unsigned char>(name.back());
        return h ^ (h >> 7);
    }

    struct Entry {
        std::string_view name;
        std::uint8_t slot = kEmpty;
    };
    std::array<Entry, kSize> entries_{};
    std::uint64_t lengths_ = 0;
};

// A slot's text copied; none where the element has none.
inline std::optional<std::string> slotText(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// A slot's integer by the text rule; absent where the element has none.
inline std::int32_t slotInt(std::optional<std::string_view> text, std::int32_t absent = 0) {
    return text ? platform::stringIntValue(*text) : absent;
}

// A slot's text trimmed; none where the element has none or it is only whitespace.
inline std::optional<std::string> slotTrimmed(std::optional<std::string_view> text) {
    return text ? vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*text) : std::nullopt;
}
