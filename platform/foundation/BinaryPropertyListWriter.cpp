/*
 * Turns a libplist tree into binary property list bytes in two passes. Flattener first walks the
 * tree depth first and gives each object a number. The static write() then emits the objects in
 * that order, using the object count to fix the width of references. Each begin() records where
 * its object starts, and finish() turns those positions into the offset table. The output is right
 * only if begin() is called exactly once per object and as many times as the count given to the
 * constructor.
 */
#include "platform/foundation/BinaryPropertyListWriter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// One object of the flattened tree; containers hold the indexes of their members
// (a dictionary: its keys, then its values).
struct Object {
    // Borrowed from the caller's tree, which must stay alive until the object has been written.
    plist_t node = nullptr; // scalars
    std::string_view text;  // texts and keys: the node's own, or a key kept by the flattener
    bool isText = false;
    std::uint8_t container = 0; // 0xA array, 0xD dictionary
    std::vector<std::uint64_t> refs;
};

// Numbers objects by their position in the deque. The root is added first and so becomes object 0,
// which finish() names as the top object.
class Flattener {
public:
    // A deque: a million objects grow in small blocks, never copied into one ever larger array.
    std::deque<Object> objects;

    std::uint64_t text(std::string_view s) {
        // A key and a string value with the same characters share one object. The view stored in
        // the map must stay valid as long as the map, hence keep() for dictionary keys.
        if (auto it = texts_.find(s); it != texts_.end()) return it->second;
        const std::uint64_t index = objects.size();
        Object object;
        object.text = s;
        object.isText = true;
        objects.push_back(std::move(object));
        texts_.emplace(s, index);
        return index;
    }

    std::uint64_t add(plist_t node) {
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
        case PLIST_KEY: {
            std::uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            return text(s ? std::string_view(s, length) : std::string_view());
        }
        case PLIST_ARRAY: {
            // The container takes its number before its members are added, so a parent precedes
            // them and the root stays at 0. Its references are filled in once the members have
            // their numbers.
            const std::uint64_t index = reserve(0xA);
            std::vector<std::uint64_t> refs;
            plist_array_iter it = nullptr;
            plist_array_new_iter(node, &it);
            while (it) {
                plist_t item = nullptr;
                plist_array_next_item(node, it, &item);
                // A null item marks the end of the iteration.
                if (!item) break;
                refs.push_back(add(item));
            }
            std::free(it);
            objects[index].refs = std::move(refs);
            return index;
        }
        case PLIST_DICT: {
            const std::uint64_t index = reserve(0xD);
            std::vector<std::uint64_t> keys, values;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            while (it) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                if (!item) {
                    std::free(key);
                    break;
                }
                // The key is copied before it is freed, because both the object and the lookup
                // table hold views of its characters.
                keys.push_back(text(keep(key ? key : "")));
                std::free(key);
                values.push_back(add(item));
            }
            std::free(it);
            // For {a: 1, b: 2} at index 0, the walk numbers a, 1, b, 2 as 1 to 4, and the
            // references become 1, 3, 2, 4.
            keys.insert(keys.end(), values.begin(), values.end());
            objects[index].refs = std::move(keys);
            return index;
        }
        default: {
            Object object;
            object.node = node;
            objects.push_back(std::move(object));
            return objects.size() - 1;
        }
        }
    }

    // Returns the index rather than a reference, and leaves refs empty for add() to fill.
    std::uint64_t reserve(std::uint8_t container) {
        Object object;
        object.container = container;
        objects.push_back(std::move(object));
        return objects.size() - 1;
    }

private:
    // The library hands out copies of dictionary keys: they are kept here while texts point at them.
    std::string_view keep(const char* key) { return keys_.emplace_back(key); }

    std::unordered_map<std::string_view, std::uint64_t> texts_;
    // A deque, since appending to it leaves earlier strings in place. A growing vector would move
    // them and break views of short strings held inside the string object.
    std::deque<std::string> keys_;
};

// Most significant byte first, whatever the byte order of the machine: 0x1234 with width 2 gives
// 12 34. Bytes above the width are dropped, so callers pick a width that fits.
void putBig(Data& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The widths are powers of two: 255 takes 1 byte, 256 takes 2 and 65536 takes 4.
std::size_t widthFor(std::uint64_t largest) {
    return largest < 0x100 ? 1 : largest < 0x10000 ? 2 : largest < 0x100000000ULL ? 4 : 8;
}

// Integers are signed 64-bit in the format: small non-negative ones take 1, 2 or 4 bytes.
void putInteger(Data& out, std::uint64_t value) {
    const std::size_t width = widthFor(value);
    // The low bits hold the exponent of the width, not the width itself: 300 needs 2 bytes and
    // becomes 11 01 2C.
    out.push_back(static_cast<std::uint8_t>(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3)));
    putBig(out, value, width);
}

void putDouble(Data& out, std::uint8_t marker, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.push_back(marker);
    putBig(out, bits, 8);
}

void putScalar(BinaryPropertyListWriter& out, plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out.boolean(b != 0);
        return;
    }
    case PLIST_UINT: {
        std::uint64_t n = 0;
        plist_get_uint_val(node, &n);
        out.integer(n);
        return;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out.real(d);
        return;
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Seconds and microseconds are joined into one double: 10 and 500000 give 10.5.
        out.date(sec + usec / 1e6);
        return;
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        out.data(p ? Data(p, p + length) : Data());
        return;
    }
    case PLIST_UID: {
        std::uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        out.uid(uid);
        return;
    }
    default: out.null(); return; // nothing else has no form
    }
}

// A large list is written once, front to back, into memory the system has not mapped yet:
// large pages take one fault per 2 MB where small ones take one per 4 KB.
void adviseLargePages(const Data& buffer) {
    constexpr std::uintptr_t kLarge = 2 << 20;
    // Rounds the start up and the end down, so that only whole 2 MB blocks inside the buffer are
    // advised. A buffer from 3 MB to 9 MB gives 4 MB to 8 MB; one holding no whole block is
    // skipped.
    const auto begin = (reinterpret_cast<std::uintptr_t>(buffer.data()) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer.data()) + buffer.capacity()) & ~(kLarge - 1);
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

Data BinaryPropertyListWriter::write(plist_t root) {
    Flattener flat;
    flat.add(root);
    BinaryPropertyListWriter out(flat.objects.size(), 0);
    for (const Object& object : flat.objects) {
        out.begin();
        if (object.isText) {
            out.text(object.text);
        } else if (object.container) {
            if (object.container == 0xD)
                out.dictionary(object.refs.size() / 2);
            else
                out.array(object.refs.size());
            for (std::uint64_t ref : object.refs) out.reference(ref);
        } else {
            putScalar(out, object.node);
        }
    }
    return std::move(out).finish();
}

// The reference width comes from the highest object number, not the count: 256 objects end at 255
// and need 1 byte, 257 need 2. A count of 0 is handled apart so that the subtraction can't wrap.
BinaryPropertyListWriter::BinaryPropertyListWriter(std::uint64_t objectCount, std::size_t expectedBytes,
                                                   std::vector<std::uint64_t>* offsets, Data buffer)
    : out_(std::move(buffer)), offsets_(offsets ? *offsets : ownOffsets_), count_(objectCount),
      refSize_(widthFor(objectCount ? objectCount - 1 : 0)) {
    constexpr std::string_view kHeader = "bplist00";
    // The 32 bytes leave room for the trailer. A buffer that is too small is dropped before
    // reserving, so its old contents aren't copied into the new storage.
    if (out_.capacity() < kHeader.size() + expectedBytes + 32) {
        out_ = Data();
        out_.reserve(kHeader.size() + expectedBytes + 32);
        adviseLargePages(out_);
    }
    out_.assign(kHeader.begin(), kHeader.end());
    offsets_.clear();
    offsets_.reserve(objectCount);
}

// Offsets count from the start of the output, header included, so the first object is at 8.
void BinaryPropertyListWriter::begin() { offsets_.push_back(out_.size()); }

void BinaryPropertyListWriter::marker(std::uint8_t type, std::uint64_t length) {
    // Lengths up to 14 fit in the low four bits; 15 there means that an integer object with the
    // length follows. Three array members give A3, while 20 ASCII characters give 5F 10 14.
    if (length < 0xF) {
        out_.push_back(static_cast<std::uint8_t>(type << 4 | length));
        return;
    }
    out_.push_back(static_cast<std::uint8_t>(type << 4 | 0xF));
    putInteger(out_, length);
}

// ASCII stays one byte a character; other text is written as UTF-16, big-endian.
void BinaryPropertyListWriter::text(std::string_view text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        marker(0x5, text.size());
        out_.insert(out_.end(), text.begin(), text.end());
        return;
    }
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the UTF-8 sequence. A byte that can't start one, or a
        // sequence cut off by the end of the text, is taken as a single byte and becomes U+FFFD.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + length > text.size()) length = 1;
        // The mask keeps the payload bits of the lead byte: for C3 A9 it is 1F, leaving 3, and the
        // next byte makes that E9.
        std::uint32_t code = length == 1 ? (c < 0x80 ? c : 0xFFFD) : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (code >= 0x10000) {
            // Codes beyond 16 bits become a surrogate pair: 1F600 less 10000 is F600, which splits
            // into D83D and DE00.
            code -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 | (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
        i += length;
    }
    // The length counts 16-bit units, not bytes or characters, and it comes before them, so the
    // units are collected first.
    marker(0x6, units.size());
    for (std::uint16_t unit : units) putBig(out_, unit, 2);
}

void BinaryPropertyListWriter::integer(std::uint64_t value) { putInteger(out_, value); }

void BinaryPropertyListWriter::real(double value) { putDouble(out_, 0x23, value); }

void BinaryPropertyListWriter::date(double secondsSinceReferenceDate) { putDouble(out_, 0x33, secondsSinceReferenceDate); }

void BinaryPropertyListWriter::boolean(bool value) { out_.push_back(value ? 0x09 : 0x08); }

void BinaryPropertyListWriter::data(const Data& bytes) {
    marker(0x4, bytes.size());
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void BinaryPropertyListWriter::uid(std::uint64_t uid) {
    const std::size_t width = widthFor(uid);
    // Unlike an integer's marker, this one holds the width minus one: 300 becomes 81 01 2C.
    out_.push_back(static_cast<std::uint8_t>(0x80 | (width - 1)));
    putBig(out_, uid, width);
}

void BinaryPropertyListWriter::null() { out_.push_back(0x00); }

void BinaryPropertyListWriter::value(const Value& value) {
    switch (value.type()) {
    case Value::Type::Bool: return boolean(value.boolValue());
    // The cast keeps the bit pattern, so -1 becomes the largest unsigned value and takes all 8
    // bytes.
    case Value::Type::Integer: return integer(static_cast<std::uint64_t>(value.integerValue()));
    case Value::Type::Real: return real(value.doubleValue());
    case Value::Type::Date: return date(value.dateValue()->timeIntervalSinceReferenceDate());
    case Value::Type::Data: return data(value.data());
    case Value::Type::String: return text(value.string());
    default: return null(); // containers are never given as one value
    }
}

void BinaryPropertyListWriter::array(std::uint64_t count) { marker(0xA, count); }

// Counts entries, so twice as many reference() calls must follow.
void BinaryPropertyListWriter::dictionary(std::uint64_t count) { marker(0xD, count); }

void BinaryPropertyListWriter::reference(std::uint64_t object) { putBig(out_, object, refSize_); }

Data BinaryPropertyListWriter::finish() && {
    const std::uint64_t tableAt = out_.size();
    // Every object starts before the table, so a width that holds the table's position holds every
    // offset: a table at 300 gives 2-byte entries.
    const std::size_t offsetSize = widthFor(tableAt);
    out_.reserve(out_.size() + offsets_.size() * offsetSize + 32);
    for (std::uint64_t offset : offsets_) putBig(out_, offset, offsetSize);

    // The trailer: six unused bytes, the two widths, the object count, the top object, the table.
    out_.insert(out_.end(), 6, 0);
    out_.push_back(static_cast<std::uint8_t>(offsetSize));
    out_.push_back(static_cast<std::uint8_t>(refSize_));
    putBig(out_, count_, 8);
    putBig(out_, 0, 8);
    putBig(out_, tableAt, 8);
    return std::move(out_);
}

} // namespace platform
