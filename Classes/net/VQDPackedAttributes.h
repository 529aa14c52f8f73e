#pragma once

#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

// A set of attributes kept compact: names and texts laid end to end in one run of bytes, made into
// a map only when someone asks for it, so that an object holding thousands of sets costs no map
// node and no string per attribute until one is read.
//
// Layout: the entry count, then per entry the key's and the value's lengths and their bytes, all
// lengths as native 32-bit integers at any alignment.
class VQDPackedAttributes {
public:
    // Bytes a set takes: the count, and per entry its two lengths besides its texts.
    static constexpr std::size_t HeaderSize = 4;
    static constexpr std::size_t EntryOverhead = 8;

    // Writes a set in place, into room the caller sized from the texts' lengths. Each entry's key
    // and value are written in pieces; a later equal key replaces an earlier one's value.
    class Writer {
    public:
        explicit Writer(std::byte* room) : room_(room), at_(room + HeaderSize) { writeLength(room_, 0); }

        void beginKey() {
            entry_ = at_;
            at_ += EntryOverhead;
        }
        void beginValue() {
            writeLength(entry_, static_cast<std::size_t>(at_ - (entry_ + EntryOverhead)));
            value_ = at_;
        }
        void append(std::string_view text) {
            std::memcpy(at_, text.data(), text.size());
            at_ += text.size();
        }
        void append(char c) { *at_++ = static_cast<std::byte>(c); }
        // Inline, as the rest: a parse writes an entry per attribute.
        void endEntry() {
            writeLength(entry_ + EntryOverhead / 2, static_cast<std::size_t>(at_ - value_));
            writeLength(room_, ++count_);
        }

        // Bytes written so far.
        std::size_t size() const { return static_cast<std::size_t>(at_ - room_); }

    private:
        static void writeLength(std::byte* at, std::size_t length) {
            const auto value = static_cast<std::uint32_t>(length);
            std::memcpy(at, &value, sizeof value);
        }

        std::byte* room_;
        std::byte* at_;
        std::byte* entry_ = nullptr; // where the entry being written starts, with its lengths
        std::byte* value_ = nullptr; // where its value starts
        std::uint32_t count_ = 0;
    };

    // The map of string values of a set; one without entries gives an empty map.
    static platform::Dictionary dictionary(const std::byte* packed);
    // The value of a key (the last one written under it), read in place.
    static std::optional<std::string_view> value(const std::byte* packed, std::string_view key);
    // Writes a map of string values into room sized HeaderSize plus, per entry, EntryOverhead and
    // the key's and value's lengths.
    static void write(const platform::Dictionary& map, std::byte* room);
};
