/*
 * Decodes the objects of a binary property list on demand from the caller's bytes. open() reads
 * the trailer, sizes the object cache and parses the top object. After that object() parses an
 * index at its first read, through firstRead(), and the typed getters decode from the cached kind,
 * length and body. Containers hand out indices, resolved by reference(), that go back into the
 * same getters. Damage met on the way is kept in damaged_, which no read clears. value() builds a
 * whole tree through Expander, which limits depth, cycles and total work.
 */
#include "platform/foundation/BinaryPropertyListReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

constexpr long kReadCorruptError = 3840; // the platform's property-list read error
constexpr std::size_t kTrailer = 32;

Error corrupt(const std::string& why) { return Error(NSCocoaErrorDomain, kReadCorruptError, why); }

// Expects a code point already checked by the caller: surrogates and values above 0x10FFFF are not
// refused here. For example 0x20AC takes the three-byte branch and gives E2 82 AC.
void appendUTF8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The tree walk of value(): depth, the containers on the current path, and the work left.
class Expander {
public:
    using Index = BinaryPropertyListReader::Index;
    using Kind = BinaryPropertyListReader::Kind;

    Expander(const BinaryPropertyListReader& list, std::uint64_t budget) : list_(list), budget_(budget) {}

    // Each visit costs one unit of budget, not each object, so a container reached by two
    // references is paid for twice, along with everything under it. That is what stops small files
    // from expanding exponentially.
    Status expand(Index index, int depth, Value& out) {
        if (budget_ == 0) return corrupt("Property list shares containers beyond the expansion limit.");
        --budget_;
        const Kind kind = list_.kind(index);
        if (kind != Kind::Array && kind != Kind::Dictionary) {
            // An index out of range has kind Null and ends here too, so the onPath_ lookups below
            // only see indices under count().
            if (!list_.scalar(index, out)) return corrupt("Property list holds invalid text or a null.");
            return {};
        }
        // The root is at depth 0, so 512 containers may nest. The limit also bounds the recursion,
        // and with it the stack.
        if (depth >= BinaryPropertyListReader::kMaxDepth) return corrupt("Property list nests too deeply.");
        if (onPath_.empty()) onPath_.assign(list_.count(), false); // scalars, read one at a time, never need it
        if (onPath_[index]) return corrupt("Property list holds a container inside itself.");
        onPath_[index] = true;
        Status status = kind == Kind::Array ? array(index, depth, out) : dictionary(index, depth, out);
        // Cleared on failure as well as success. Only ancestors stay marked, so siblings may share
        // a container while a loop back to an ancestor is refused.
        onPath_[index] = false;
        return status;
    }

private:
    Status array(Index index, int depth, Value& out) {
        const std::uint64_t n = list_.size(index);
        // The length can't be inflated by a false count: parse() has checked that all n references
        // lie inside the file. Members are then expanded straight into their slots.
        Array array(n);
        for (std::uint64_t i = 0; i < n; ++i)
            if (Status status = expand(list_.member(index, i), depth + 1, array[i]); !status) return status;
        out = Value(std::move(array));
        return {};
    }

    Status dictionary(Index index, int depth, Value& out) {
        Dictionary dict;
        const std::uint64_t n = list_.size(index);
        for (std::uint64_t i = 0; i < n; ++i) {
            // Keys don't go through expand() and cost no budget; a key that is a number, a
            // container or out of range has no text and fails the whole dictionary.
            auto key = list_.text(list_.key(index, i));
            if (!key) return corrupt("Property list dictionary key is not valid text.");
            // A repeated key keeps its last value.
            if (Status status = expand(list_.member(index, i), depth + 1, dict[std::move(*key)]); !status) return status;
        }
        out = Value(std::move(dict));
        return {};
    }

    const BinaryPropertyListReader& list_;
    std::vector<bool> onPath_;
    std::uint64_t budget_;
};

} // namespace

bool BinaryPropertyListReader::isUTF8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, so each character has one spelling: C0 80 decodes to 0, below
        // the two-byte minimum 0x80. Surrogate halves and codes past the Unicode range fail as
        // well.
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Big-endian, unsigned, and without a bounds check: the caller makes sure that width bytes are
// there and that width is at most 8, beyond which the leading bytes would be shifted out.
std::uint64_t BinaryPropertyListReader::readBig(const std::uint8_t* at, std::size_t width) const {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = v << 8 | at[i];
    return v;
}

Result<BinaryPropertyListReader> BinaryPropertyListReader::open(std::span<const std::uint8_t> bytes) {
    // "bplist00", the objects, the offset table, and a 32-byte trailer that locates them: six
    // unused bytes, the offset and reference widths, the object count, the top object, the table.
    if (bytes.size() < kHeaderSize + kTrailer || std::memcmp(bytes.data(), "bplist00", kHeaderSize) != 0)
        return corrupt("The data is not a binary property list.");
    BinaryPropertyListReader list;
    list.bytes_ = bytes;
    const std::uint64_t trailerAt = bytes.size() - kTrailer;
    const std::uint8_t* trailer = bytes.data() + trailerAt;
    list.offsetSize_ = trailer[6];
    list.refSize_ = trailer[7];
    list.count_ = list.readBig(trailer + 8, 8);
    list.top_ = list.readBig(trailer + 16, 8);
    list.tableAt_ = list.readBig(trailer + 24, 8);
    if (list.offsetSize_ < 1 || list.offsetSize_ > 8 || list.refSize_ < 1 || list.refSize_ > 8)
        return corrupt("The property list's trailer gives impossible widths.");
    // The order matters: the table must be known to end before the trailer before the subtraction,
    // or it would wrap. Dividing instead of multiplying keeps a huge count from overflowing; with
    // 10 bytes of table and 2-byte offsets, at most 5 objects pass.
    if (list.count_ == 0 || list.top_ >= list.count_ || list.tableAt_ < kHeaderSize || list.tableAt_ > trailerAt ||
        list.count_ > (trailerAt - list.tableAt_) / list.offsetSize_)
        return corrupt("The property list's offset table lies outside the data.");
    // The offset table holds one entry per object, so the data bound the count.
    list.objects_.resize(static_cast<std::size_t>(list.count_));
    (void)list.object(list.top_);
    // Only the top object has been read by now, so the flag speaks for that one alone.
    if (list.damaged_) return corrupt("The property list holds a malformed object.");
    return list;
}

Status BinaryPropertyListReader::checkAll() const {
    for (Index i = 0; i < count_; ++i) {
        // Parsed into a local, so the check neither fills the cache nor relies on what earlier
        // reads left in it.
        Object object;
        if (!parse(i, object)) return corrupt("The property list holds a malformed object.");
        if (object.kind != Kind::Array && object.kind != Kind::Dictionary) continue;
        const std::uint64_t refs = object.kind == Kind::Dictionary ? 2 * object.length : object.length;
        // One comparison with the largest reference covers the whole container. An empty container
        // gives 0, which passes because open() refuses a count of 0.
        if (largestReference(object.body, refs) >= count_)
            return corrupt("The property list refers to an object it does not hold.");
    }
    return {};
}

// The loops read refs without bounds checks; parse() has already found that the container's
// references lie before the offset table.
BinaryPropertyListReader::Index BinaryPropertyListReader::largestReference(const std::uint8_t* refs, std::uint64_t count) const {
    Index largest = 0;
    switch (refSize_) { // the widths nearly every list uses, without a call per reference
    case 1:
        for (std::uint64_t k = 0; k < count; ++k) largest = std::max<Index>(largest, refs[k]);
        return largest;
    case 2:
        for (std::uint64_t k = 0; k < count; ++k)
            largest = std::max<Index>(largest, std::uint64_t(refs[2 * k]) << 8 | refs[2 * k + 1]);
        return largest;
    default:
        for (std::uint64_t k = 0; k < count; ++k) largest = std::max(largest, reference(refs, k));
        return largest;
    }
}

// Decodes an object's marker and length into `object`, and checks that all of it lies before
// the offset table; false when the object is malformed.
bool BinaryPropertyListReader::parse(Index index, Object& object) const {
    if (index >= count_) return false;
    const std::uint8_t* entry = bytes_.data() + tableAt_ + index * offsetSize_;
    const std::uint64_t at = offsetSize_ == 1   ? entry[0]
                             : offsetSize_ == 2 ? (std::uint64_t(entry[0]) << 8 | entry[1])
                                                : readBig(entry, offsetSize_);
    // An object can start neither in the header nor in the offset table, which also makes the
    // marker byte below readable.
    if (at < kHeaderSize || at >= tableAt_) return false;
    const std::uint8_t* p = bytes_.data() + at;
    const std::uint8_t* end = bytes_.data() + tableAt_;
    const std::uint8_t marker = *p++;
    const unsigned type = marker >> 4, low = marker & 0x0F;
    object = Object{};
    // Set even for objects without a body, such as null and booleans: object() takes a non-null
    // body as the sign that the index was parsed, and boolean() finds the marker just before it.
    object.body = p;
    // Fixed-size objects: the width of the body after the marker.
    auto fixed = [&](Kind kind, std::size_t width) {
        if (static_cast<std::size_t>(end - p) < width) return false;
        object.kind = kind;
        object.length = width;
        return true;
    };
    // Variable-sized ones: the low nibble, or an integer object after the marker, counts units of `unit` bytes.
    auto sized = [&](Kind kind, std::uint64_t unit) {
        std::uint64_t length = low;
        if (low == 0x0F) {
            // The long form of a length: the bytes 5F 10 14 mean text whose length follows as a
            // one-byte integer, 0x14, so 20 characters start right after the third byte.
            if (p >= end || (*p & 0xF0) != 0x10 || (*p & 0x0F) > 3) return false;
            const std::size_t width = std::size_t(1) << (*p & 0x0F);
            if (static_cast<std::size_t>(end - p) < 1 + width) return false;
            length = readBig(p + 1, width);
            p += 1 + width;
        }
        // Divides the bytes left rather than multiplying the length, which may be any 64-bit
        // number and could overflow into a small product.
        if (length > static_cast<std::uint64_t>(end - p) / unit) return false;
        object.kind = kind;
        object.length = length;
        object.body = p;
        return true;
    };
    switch (type) {
    case 0x0:
        if (low == 0x0) return fixed(Kind::Null, 0);
        if (low == 0x8 || low == 0x9) return fixed(Kind::Bool, 0);
        return false;
    // The low nibble is a power of two: marker 0x13 has 8 bytes after it, and 0x14, the widest
    // accepted, has 16.
    case 0x1: return low <= 4 && fixed(Kind::Integer, std::size_t(1) << low);
    case 0x2: return (low == 2 || low == 3) && fixed(Kind::Real, std::size_t(1) << low);
    case 0x3: return low == 3 && fixed(Kind::Date, 8);
    case 0x4: return sized(Kind::Data, 1);
    case 0x5: return sized(Kind::Text, 1);
    case 0x6: object.wide = true; return sized(Kind::Text, 2);
    case 0x8: return low <= 7 && fixed(Kind::UID, low + 1);
    case 0xA:
    case 0xC: return sized(Kind::Array, refSize_); // a set reads as an array of its members
    // A pair takes two references, one for its key and one for its value.
    case 0xD: return sized(Kind::Dictionary, 2 * refSize_);
    default: return false;
    }
}

BinaryPropertyListReader::Object BinaryPropertyListReader::firstRead(Index index) const {
    Object& slot = objects_[static_cast<std::size_t>(index)];
    if (!parse(index, slot)) {
        // A failed parse may leave the slot half filled, so it is overwritten with a null. The
        // body must be non-null, and any pointer will do, so that the next read finds the slot
        // known and doesn't parse it again.
        slot = Object{Kind::Null, false, 0, bytes_.data()};
        damaged_ = true;
    }
    return slot;
}

bool BinaryPropertyListReader::boolean(Index index) const {
    const Object o = object(index);
    // The kind is tested first because body[-1] is the marker only for a parsed object; the null
    // that replaces a damaged one has no byte before its body.
    return o.kind == Kind::Bool && (o.body[-1] & 0x0F) == 0x9;
}

std::int64_t BinaryPropertyListReader::integer(Index index) const {
    const Object o = object(index);
    if (o.kind != Kind::Integer) return 0;
    // Sixteen-byte integers keep their low 64 bits.
    const std::size_t width = o.length > 8 ? 8 : static_cast<std::size_t>(o.length);
    // Narrow integers are not sign-extended: a single byte FF reads as 255, while eight bytes of
    // FF read as -1.
    return static_cast<std::int64_t>(readBig(o.body + (o.length - width), width));
}

double BinaryPropertyListReader::real(Index index) const {
    const Object o = object(index);
    if (o.kind != Kind::Real && o.kind != Kind::Date) return 0;
    if (o.length == 4) {
        float f = 0;
        // The bytes are assembled into a host integer first and its bits copied into the float, so
        // the result doesn't depend on the machine's byte order.
        const auto bits = static_cast<std::uint32_t>(readBig(o.body, 4));
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    double d = 0;
    const std::uint64_t bits = readBig(o.body, 8);
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::uint64_t BinaryPropertyListReader::uid(Index index) const {
    const Object o = object(index);
    return o.kind == Kind::UID ? readBig(o.body, static_cast<std::size_t>(o.length)) : 0;
}

std::span<const std::uint8_t> BinaryPropertyListReader::data(Index index) const {
    const Object o = object(index);
    if (o.kind != Kind::Data) return {};
    // A view into the caller's bytes, not a copy.
    return {o.body, static_cast<std::size_t>(o.length)};
}

std::optional<std::string> BinaryPropertyListReader::text(Index index) const {
    const Object o = object(index);
    if (o.kind != Kind::Text) return std::nullopt;
    // A U+0000 inside counts as damage, as it always has here: text goes on to code that stops at one.
    if (!o.wide) {
        std::string out(reinterpret_cast<const char*>(o.body), static_cast<std::size_t>(o.length));
        // One-byte text is taken as UTF-8, not just ASCII, so it has to pass the full check.
        if (!isUTF8(out) || out.find('\0') != std::string::npos) return std::nullopt;
        return out;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(o.length));
    for (std::uint64_t i = 0; i < o.length; ++i) {
        std::uint32_t code = static_cast<std::uint32_t>(readBig(o.body + 2 * i, 2));
        if (code == 0 || (code >= 0xDC00 && code <= 0xDFFF)) return std::nullopt; // or a second half without its first
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A first half at the very end gets 0 as its partner and fails the range test. The
            // pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const std::uint32_t low = i + 1 < o.length ? static_cast<std::uint32_t>(readBig(o.body + 2 * (i + 1), 2)) : 0;
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the second half, which would otherwise be refused as an unpaired one on
            // the next turn.
            ++i;
        }
        appendUTF8(out, code);
    }
    return out;
}

bool BinaryPropertyListReader::textEquals(Index index, std::string_view text) const {
    const Object o = object(index);
    if (o.kind != Kind::Text) return false;
    if (!o.wide) return o.length == text.size() && std::memcmp(o.body, text.data(), text.size()) == 0;
    // UTF-16 text is converted for the comparison, so invalid text equals nothing. The parameter
    // hides the method of the same name, hence this->.
    const auto wide = this->text(index);
    return wide && *wide == text;
}

// Doesn't check position; callers keep it within the container's references. An index out of range
// is still returned, and object() answers it with a null.
BinaryPropertyListReader::Index BinaryPropertyListReader::reference(const std::uint8_t* refs, std::uint64_t position) const {
    const std::uint8_t* at = refs + position * refSize_;
    Index index;
    switch (refSize_) { // the widths nearly every list uses
    case 1: index = at[0]; break;
    case 2: index = std::uint64_t(at[0]) << 8 | at[1]; break;
    default: index = readBig(at, refSize_); break;
    }
    if (index >= count_) damaged_ = true; // it reads as null
    return index;
}

BinaryPropertyListReader::Index BinaryPropertyListReader::member(Index container, std::uint64_t position) const {
    const Object o = object(container);
    // count_ is one past the last index, so the getters read it as a null, and asking past the end
    // doesn't mark the list damaged.
    if ((o.kind != Kind::Array && o.kind != Kind::Dictionary) || position >= o.length) return count_; // out of range: null
    // A dictionary stores all its key references, then all its value references: with 3 pairs,
    // keys are at 0 to 2 and the value of pair 1 is at 3 + 1 = 4.
    return reference(o.body, o.kind == Kind::Dictionary ? o.length + position : position);
}

BinaryPropertyListReader::Index BinaryPropertyListReader::key(Index dictionary, std::uint64_t position) const {
    const Object o = object(dictionary);
    if (o.kind != Kind::Dictionary || position >= o.length) return count_;
    return reference(o.body, position);
}

// Keyed archives look up every key of an object this way: one-byte text keys are compared in
// place, the rare UTF-16 ones through text().
bool BinaryPropertyListReader::isKey(Index index, std::string_view key) const {
    const Object candidate = object(index);
    if (candidate.kind != Kind::Text) return false;
    return candidate.wide
               ? textEquals(index, key)
               : candidate.length == key.size() && (key.empty() || std::memcmp(candidate.body, key.data(), key.size()) == 0);
}

std::optional<BinaryPropertyListReader::Index> BinaryPropertyListReader::find(Index dictionary, std::string_view key) const {
    const Object o = object(dictionary);
    if (o.kind != Kind::Dictionary) return std::nullopt;
    for (std::uint64_t i = 0; i < o.length; ++i)
        if (isKey(reference(o.body, i), key)) return reference(o.body, o.length + i);
    return std::nullopt;
}

std::optional<BinaryPropertyListReader::Index> BinaryPropertyListReader::findLast(Index dictionary, std::string_view key) const {
    const Object o = object(dictionary);
    if (o.kind != Kind::Dictionary) return std::nullopt;
    // The test comes before the decrement, so the body sees length - 1 down to 0 and an empty
    // dictionary doesn't wrap around.
    for (std::uint64_t i = o.length; i-- > 0;)
        if (isKey(reference(o.body, i), key)) return reference(o.body, o.length + i);
    return std::nullopt;
}

bool BinaryPropertyListReader::scalar(Index index, Value& out) const {
    switch (kind(index)) {
    case Kind::Bool: out = Value(boolean(index)); return true;
    case Kind::Integer: out = Value(integer(index)); return true;
    case Kind::UID: out = Value(static_cast<std::int64_t>(uid(index))); return true; // what a keyed archive's links read as
    case Kind::Real: out = Value(real(index)); return true;
    case Kind::Date: out = Value(Date(real(index))); return true;
    case Kind::Data: {
        auto bytes = data(index);
        // Copied, so the Value doesn't depend on the file's bytes.
        out = Value(Data(bytes.begin(), bytes.end()));
        return true;
    }
    case Kind::Text: {
        auto string = text(index);
        if (!string) return false;
        out = Value(std::move(*string));
        return true;
    }
    default: return false;
    }
}

Result<Value> BinaryPropertyListReader::value(Index index) const {
    // A tree without shared containers holds one value per reference and the root: anything
    // far beyond that is sharing multiplying itself.
    constexpr std::uint64_t kSlack = std::uint64_t(1) << 16;
    // With 100 bytes of objects and one-byte references the budget is 100 + 1 + 65536 = 65637
    // visits. Thirty arrays that each hold the next one twice would need over a billion and are
    // cut off.
    Expander expander(*this, maxReferences() + 1 + kSlack);
    Result<Value> out = Value();
    if (Status status = expander.expand(index, 0, *out); !status) return status.error();
    // The flag covers the reader's whole life, so damage met by an earlier read elsewhere in the
    // list fails this call too.
    if (damaged_) return corrupt("The property list holds a malformed object.");
    return out;
}

} // namespace platform
