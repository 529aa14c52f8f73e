#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads a binary property list ("bplist00") where it lies: nothing is copied or allocated, and
// only the objects read are decoded, once each (a listing reads a few fields of thousands of archives).
// The input is untrusted: open() checks the trailer, the offset table and the top object; any
// other object is checked as it is read (its marker, its extent, each reference read from it), so
// reads stay inside the bytes whatever they hold. A read that meets damage gives null, zero or
// empty and marks the list damaged(): a reader that relies on what it read checks that at its end.
// checkAll() checks every object at once. One thread at a time (a read may mark the list damaged);
// the bytes must outlive the reader.
class BinaryPropertyListReader {
public:
    using Index = std::uint64_t;
    enum class Kind : std::uint8_t { Null, Bool, Integer, Real, Date, Data, Text, UID, Array, Dictionary };

    // One object as it lies in the file: `length` counts bytes of data, units of text, members
    // of an array or pairs of a dictionary; `body` is where they start.
    struct Object {
        Kind kind = Kind::Null;
        bool wide = false; // text in UTF-16 (big-endian) rather than one byte a character
        std::uint64_t length = 0;
        const std::uint8_t* body = nullptr;
    };

    static Result<BinaryPropertyListReader> open(std::span<const std::uint8_t> bytes);

    Index top() const { return top_; }
    std::uint64_t count() const { return count_; }
    // At most this many references in all containers: each takes its width before the offset table.
    std::uint64_t maxReferences() const { return (tableAt_ - kHeaderSize) / refSize_; }
    // Whether a read so far met a malformed object or a reference to none.
    bool damaged() const { return damaged_; }
    // Every object and reference, as a reader of the whole list needs them sound.
    [[nodiscard]] Status checkAll() const;

    // Reads of an index out of range, or of the wrong kind, give null, zero or empty.
    Object object(Index index) const {
        if (index >= count_) return Object{}; // a reference to none marked the list when it was read
        const Object& known = objects_[static_cast<std::size_t>(index)];
        return known.body ? known : firstRead(index);
    }
    Kind kind(Index index) const { return object(index).kind; }
    bool boolean(Index index) const;
    std::int64_t integer(Index index) const; // the format's integers are signed 64-bit
    double real(Index index) const;          // a real, or a date's seconds since the reference date
    std::uint64_t uid(Index index) const;
    std::span<const std::uint8_t> data(Index index) const;
    // The text as UTF-8; absent when the object is no text or its text is not valid.
    std::optional<std::string> text(Index index) const;
    bool textEquals(Index index, std::string_view text) const;

    // Members of an array (or set), the keys and values of a dictionary, by position.
    std::uint64_t size(Index container) const { return object(container).length; }
    Index member(Index container, std::uint64_t position) const;
    Index key(Index dictionary, std::uint64_t position) const;
    // The value under a key of a dictionary; the first one when a key repeats.
    std::optional<Index> find(Index dictionary, std::string_view key) const;
    // The same, searched from the end: the last one when a key repeats (as value() keeps it).
    // For a key its writers put after the others.
    std::optional<Index> findLast(Index dictionary, std::string_view key) const;

    // A scalar's value into `out` (a UID gives its number); false for containers, nulls and invalid text.
    bool scalar(Index index, Value& out) const;
    // The object and everything under it as a Value. Fails on nesting deeper than kMaxDepth, a
    // container that holds itself, invalid text, nulls and shared containers
    // that would expand far beyond the file.
    Result<Value> value(Index index) const;

    static bool isUTF8(std::string_view text);

    static constexpr int kMaxDepth = 512;

private:
    static constexpr std::uint64_t kHeaderSize = 8;
    BinaryPropertyListReader() = default;
    bool parse(Index index, Object& object) const; // false when the object is malformed
    Object firstRead(Index index) const;
    Index largestReference(const std::uint8_t* refs, std::uint64_t count) const;
    std::uint64_t readBig(const std::uint8_t* at, std::size_t width) const;
    Index reference(const std::uint8_t* refs, std::uint64_t position) const;
    bool isKey(Index index, std::string_view key) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t offsetSize_ = 1, refSize_ = 1;
    std::uint64_t count_ = 0, top_ = 0, tableAt_ = kHeaderSize;
    mutable bool damaged_ = false;
    // By index, each as parse() found it at its first read (a damaged one as a null), and without
    // a body before it: a keyed archive looks up every key of an object by scanning its keys, so
    // an object is read many times.
    mutable std::vector<Object> objects_;
};

} // namespace platform
