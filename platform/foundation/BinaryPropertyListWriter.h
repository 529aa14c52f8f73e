#pragma once

#include "platform/foundation/Value.h"

#include <plist/plist.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// Writes a binary property list ("bplist00": objects, an offset table and a trailer).
// write() turns a libplist node tree into one; the library's own writer grows faster than
// linear with the number of objects, this one is linear: equal texts are written once,
// everything else once per use.
//
// Writers that number their own objects use an instance: knowing the number of objects up
// front fixes the width of references, so each object goes straight to the output, in the
// order of its number, with nothing built in between.
class BinaryPropertyListWriter {
public:
    static Data write(plist_t root);

    // `offsets` lends storage for the offset table, which the caller keeps for its next list;
    // `buffer` gives the output's storage, its contents replaced.
    BinaryPropertyListWriter(std::uint64_t objectCount, std::size_t expectedBytes, std::vector<std::uint64_t>* offsets = nullptr,
                             Data buffer = {});

    // Each object starts with begin(); objects must come in the order of their numbers.
    void begin();
    void text(std::string_view text);
    void integer(std::uint64_t value); // signed 64-bit in the format: negative ones take 8 bytes
    void real(double value);
    void date(double secondsSinceReferenceDate);
    void boolean(bool value);
    void data(const Data& bytes);
    void uid(std::uint64_t uid);
    void null();
    void value(const Value& value); // a plain value: never an array or dictionary
    // A container's header, then its references: a dictionary's keys first, then its values.
    void array(std::uint64_t count);
    void dictionary(std::uint64_t count);
    void reference(std::uint64_t object);

    // The offset table and trailer; the top object is object 0.
    Data finish() &&;

private:
    void marker(std::uint8_t type, std::uint64_t length);

    Data out_;
    std::vector<std::uint64_t> ownOffsets_;
    std::vector<std::uint64_t>& offsets_;
    std::uint64_t count_;
    std::size_t refSize_;
};

} // namespace platform
