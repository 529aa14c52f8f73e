#include "platform/foundation/PropertyList.h"

#include "platform/foundation/BinaryPropertyListWriter.h"
#include <plist/plist.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

void PlistDeleter::operator()(void* node) const { plist_free(node); }

namespace {

const char* kErrorDomain = "NSCocoaErrorDomain";
constexpr long kReadCorruptError = 3840; // the platform's property-list read error

plist_t dateNode(Date date) {
    double s = date.timeIntervalSinceReferenceDate();
    if (!std::isfinite(s)) s = 0;
    double whole = std::floor(s);
    auto usec = static_cast<std::int32_t>(std::lround((s - whole) * 1e6));
    if (usec >= 1000000) {
        whole += 1;
        usec -= 1000000;
    }
    whole = std::fmin(std::fmax(whole, static_cast<double>(INT32_MIN)), static_cast<double>(INT32_MAX));
    return plist_new_date(static_cast<std::int32_t>(whole), usec);
}

// Text must be UTF-8: the binary writer turns other text into UTF-16 it cannot read back.
bool isUTF8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

Error corrupt(const char* why) { return Error(kErrorDomain, kReadCorruptError, why); }

Result<Value> convert(plist_t node, int depth) {
    if (depth > PropertyList::kMaxDepth) return Error(kErrorDomain, kReadCorruptError, "Property list nests too deeply.");
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    case PLIST_UINT: {
        std::uint64_t n = 0;
        plist_get_uint_val(node, &n);
        return Value(static_cast<long long>(n)); // the binary form stores signed 64-bit integers
    }
    case PLIST_UID: {
        std::uint64_t n = 0;
        plist_get_uid_val(node, &n);
        return Value(static_cast<long long>(n));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        std::string text = s ? std::string(s, length) : std::string();
        if (!isUTF8(text)) return corrupt("Property list text is not UTF-8.");
        return Value(std::move(text));
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        auto bytes = reinterpret_cast<const std::uint8_t*>(p);
        return Value(p ? Data(bytes, bytes + length) : Data());
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return Value(Date(sec + usec / 1e6));
    }
    case PLIST_ARRAY: {
        Array array;
        const std::vector<plist_t> items = PropertyList::arrayItems(node);
        array.reserve(items.size());
        for (plist_t member : items) {
            auto item = convert(member, depth + 1);
            if (!item) return item;
            array.push_back(std::move(item).value());
        }
        return Value(std::move(array));
    }
    case PLIST_DICT: {
        Dictionary dict;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        Result<Value> failure = Value();
        while (it) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, nullptr, &item);
            if (!item) break;
            if (plist_get_node_type(plist_dict_item_get_key(item)) != PLIST_KEY) {
                failure = Error(kErrorDomain, kReadCorruptError, "Property list dictionary without its keys.");
                break;
            }
            plist_get_key_val(plist_dict_item_get_key(item), &key);
            auto converted = convert(item, depth + 1);
            if (converted && !isUTF8(key ? key : "")) converted = corrupt("Property list key is not UTF-8.");
            if (converted) dict[key ? key : ""] = std::move(converted).value();
            std::free(key);
            if (!converted) {
                failure = converted;
                break;
            }
        }
        std::free(it);
        if (!failure) return failure;
        return Value(std::move(dict));
    }
    default: return Value();
    }
}

} // namespace

plist_t PropertyList::nodeFromValue(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Bool: return plist_new_bool(value.boolValue() ? 1 : 0);
    case Value::Type::Integer: return plist_new_uint(static_cast<std::uint64_t>(value.integerValue()));
    case Value::Type::Real: return plist_new_real(value.doubleValue());
    case Value::Type::String: return plist_new_string(value.string().c_str());
    case Value::Type::Data: return plist_new_data(reinterpret_cast<const char*>(value.data().data()), value.data().size());
    case Value::Type::Date: return dateNode(*value.dateValue());
    case Value::Type::Array: {
        plist_t array = plist_new_array();
        for (const Value& item : value.array())
            if (plist_t node = nodeFromValue(item)) plist_array_append_item(array, node);
        return array;
    }
    case Value::Type::Dictionary: {
        plist_t dict = plist_new_dict();
        for (const auto& [key, item] : value.dictionary())
            if (plist_t node = nodeFromValue(item)) plist_dict_set_item(dict, key.c_str(), node);
        return dict;
    }
    }
    return nullptr;
}

std::vector<plist_t> PropertyList::arrayItems(plist_t array) {
    std::vector<plist_t> items;
    items.reserve(plist_array_get_size(array));
    plist_array_iter it = nullptr;
    plist_array_new_iter(array, &it);
    while (it) {
        plist_t item = nullptr;
        plist_array_next_item(array, it, &item);
        if (!item) break;
        items.push_back(item);
    }
    std::free(it);
    return items;
}

Result<Value> PropertyList::valueFromNode(plist_t node) { return convert(node, 0); }

Data PropertyList::binaryData(plist_t node) { return BinaryPropertyListWriter::write(node); }

Data PropertyList::binaryData(const Value& root) {
    PlistPtr node(nodeFromValue(root));
    if (!node) node.reset(plist_new_dict());
    return binaryData(node.get());
}

bool PropertyList::isSoundBinary(const Data& bytes) {
    // The layout: "bplist00", objects, an offset table, and a 32-byte trailer that locates them.
    constexpr std::size_t kHeader = 8, kTrailer = 32;
    if (bytes.size() < kHeader + kTrailer || std::memcmp(bytes.data(), "bplist00", kHeader) != 0) return false;
    const std::uint8_t* trailer = bytes.data() + bytes.size() - kTrailer;
    auto readBig = [&](std::size_t at, std::size_t width) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i) v = v << 8 | bytes[at + i];
        return v;
    };
    const std::size_t offsetSize = trailer[6], refSize = trailer[7];
    const std::size_t trailerAt = bytes.size() - kTrailer;
    const std::uint64_t count = readBig(trailerAt + 8, 8), top = readBig(trailerAt + 16, 8);
    const std::uint64_t tableAt = readBig(trailerAt + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || count == 0 || top >= count || tableAt < kHeader ||
        tableAt > trailerAt || count > (trailerAt - tableAt) / offsetSize)
        return false;
    const std::uint64_t objectsEnd = tableAt;
    // The length of a variable-sized object: the low nibble, or an integer object after the marker.
    auto lengthAt = [&](std::uint64_t& at, std::uint8_t marker, std::uint64_t& length) {
        length = marker & 0x0F;
        if (length != 0x0F) return true;
        if (at >= objectsEnd || (bytes[at] & 0xF0) != 0x10) return false;
        const std::size_t width = std::size_t(1) << (bytes[at] & 0x0F);
        if (width > 8 || at + 1 + width > objectsEnd) return false;
        length = readBig(std::size_t(at + 1), width);
        at += 1 + width;
        return true;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t at = readBig(std::size_t(tableAt + i * offsetSize), offsetSize);
        if (at < kHeader || at >= objectsEnd) return false;
        const std::uint8_t marker = bytes[at++];
        std::uint64_t length = 0;
        switch (marker >> 4) {
        case 0x5: // ASCII text: the library reads it up to a NUL, so a NUL inside means damage
            if (!lengthAt(at, marker, length) || length > objectsEnd - at) return false;
            if (std::memchr(bytes.data() + at, 0, std::size_t(length))) return false;
            break;
        case 0x6: // UTF-16 text: a U+0000 inside makes the library abort when it reads the text
            if (!lengthAt(at, marker, length) || length > (objectsEnd - at) / 2) return false;
            for (std::uint64_t k = 0; k < length; ++k)
                if (bytes[at + 2 * k] == 0 && bytes[at + 2 * k + 1] == 0) return false;
            break;
        case 0x4: // data
            if (!lengthAt(at, marker, length) || length > objectsEnd - at) return false;
            break;
        case 0xA: // array: references to other objects
        case 0xD: // dictionary: keys, then values
            if (!lengthAt(at, marker, length)) return false;
            if ((marker >> 4) == 0xD && length > std::numeric_limits<std::uint64_t>::max() / 2) return false;
            if ((marker >> 4) == 0xD) length *= 2;
            if (length > (objectsEnd - at) / refSize) return false;
            for (std::uint64_t k = 0; k < length; ++k)
                if (readBig(std::size_t(at + k * refSize), refSize) >= count) return false;
            break;
        default: break; // fixed-size scalars: the library checks their bounds itself
        }
    }
    return true;
}

PlistPtr PropertyList::parse(const Data& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    if (plist_is_binary(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size())) &&
        !isSoundBinary(bytes))
        return nullptr;
    plist_t node = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &node);
    return PlistPtr(node);
}

Result<Value> PropertyList::valueFromData(const Data& bytes) {
    PlistPtr node = parse(bytes);
    if (!node) return Error(kErrorDomain, kReadCorruptError, "The data is not a property list.");
    return valueFromNode(node.get());
}

} // namespace platform
