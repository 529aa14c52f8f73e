/*
 * Converts between Value trees and property-list bytes. Writing builds a libplist node tree and
 * passes it to the binary writer; reading hands data that starts with the binary magic to the
 * binary reader, and anything else to libplist, whose nodes are then turned into values. parse()
 * serves callers that want the nodes themselves, and checks binary data before the library decodes
 * it. Read errors made here share one domain and code and differ in their message.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/BinaryPropertyListReader.h"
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

constexpr long kReadCorruptError = 3840; // the platform's property-list read error

// Splits the time into whole seconds and microseconds. Rounding down keeps the microseconds
// positive before the reference date too: -0.25 becomes -1 s and 750000 us.
plist_t dateNode(Date date) {
    double s = date.timeIntervalSinceReferenceDate();
    // NaN and infinity have no integer form, so they are stored as the reference date itself.
    if (!std::isfinite(s)) s = 0;
    double whole = std::floor(s);
    auto usec = static_cast<std::int32_t>(std::lround((s - whole) * 1e6));
    // Rounding can reach a full second: 0.9999996 gives 1000000 us, which is carried over as 1 s
    // and 0 us.
    if (usec >= 1000000) {
        whole += 1;
        usec -= 1000000;
    }
    // Clamped while still a double, because casting an out-of-range double to an integer is
    // undefined.
    whole = std::fmin(std::fmax(whole, static_cast<double>(INT32_MIN)), static_cast<double>(INT32_MAX));
    return plist_new_date(static_cast<std::int32_t>(whole), usec);
}

Error corrupt(const char* why) { return Error(NSCocoaErrorDomain, kReadCorruptError, why); }

// Recurses through the node tree, with the root at depth 0, so a node at depth 512 is still read
// and one at 513 is refused. The limit bounds the use of the call stack. An error in a member ends
// the walk and becomes the result for the whole tree.
Result<Value> convert(plist_t node, int depth) {
    if (depth > PropertyList::kMaxDepth) return Error(NSCocoaErrorDomain, kReadCorruptError, "Property list nests too deeply.");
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
        if (!BinaryPropertyListReader::isUTF8(text)) return corrupt("Property list text is not UTF-8.");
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
        // Starts out as a success; only the breaks below that set an error change it.
        Result<Value> failure = Value();
        while (it) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, nullptr, &item);
            // The iterator gives no item once the dictionary is used up, which is the normal way
            // out.
            if (!item) break;
            if (plist_get_node_type(plist_dict_item_get_key(item)) != PLIST_KEY) {
                failure = Error(NSCocoaErrorDomain, kReadCorruptError, "Property list dictionary without its keys.");
                break;
            }
            // The library allocates this copy of the key, so it has to be freed on the failing
            // path as well; that is why the free comes before the break.
            plist_get_key_val(plist_dict_item_get_key(item), &key);
            auto converted = convert(item, depth + 1);
            if (converted && !BinaryPropertyListReader::isUTF8(key ? key : ""))
                converted = corrupt("Property list key is not UTF-8.");
            if (converted) dict[key ? key : ""] = std::move(converted).value();
            std::free(key);
            // Moving the value out above leaves the result in its success state, so this test
            // still tells the two cases apart.
            if (!converted) {
                failure = converted;
                break;
            }
        }
        // Frees the iterator only; the items belong to the dictionary node.
        std::free(it);
        if (!failure) return failure;
        return Value(std::move(dict));
    }
    default: return Value();
    }
}

} // namespace

// Builds the tree bottom up; each child appended or set below belongs to its container from then
// on, so freeing the root frees everything. Null members are skipped, which shifts the later ones
// in an array: [1, null, 2] becomes [1, 2].
plist_t PropertyList::nodeFromValue(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Bool: return plist_new_bool(value.boolValue() ? 1 : 0);
    // The bits pass through unchanged: -1 goes in as 2^64 - 1, and convert() casts it back to -1.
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

// The returned nodes are borrowed from the array: they are valid only while it lives and must not
// be freed one by one.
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
    // Owns the temporary tree, which is freed once the bytes are written.
    PlistPtr node(nodeFromValue(root));
    if (!node) node.reset(plist_new_dict());
    return binaryData(node.get());
}

bool PropertyList::isSoundBinary(const Data& bytes) {
    auto list = BinaryPropertyListReader::open(bytes);
    if (!list || !list->checkAll()) return false;
    // Sound for the library too: it reads ASCII text up to a NUL, and aborts on a U+0000 in
    // UTF-16 text, so either inside a text means damage.
    for (BinaryPropertyListReader::Index i = 0; i < list->count(); ++i) {
        const auto object = list->object(i);
        if (object.kind != BinaryPropertyListReader::Kind::Text) continue;
        if (!object.wide && std::memchr(object.body, 0, std::size_t(object.length))) return false;
        // The length counts 16-bit units, so unit k is at bytes 2k and 2k + 1. Both must be zero
        // to be U+0000: "A" has one zero byte and passes.
        if (object.wide)
            for (std::uint64_t k = 0; k < object.length; ++k)
                if (object.body[2 * k] == 0 && object.body[2 * k + 1] == 0) return false;
    }
    return true;
}

PlistPtr PropertyList::parse(const Data& bytes) {
    // The library takes a 32-bit length, so a larger size would be cut short by the casts below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    if (plist_is_binary(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size())) &&
        !isSoundBinary(bytes))
        return nullptr;
    plist_t node = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &node);
    // The node is still null if the library could not read the bytes, which gives the caller an
    // empty pointer.
    return PlistPtr(node);
}

Result<Value> PropertyList::valueFromData(const Data& bytes) {
    // Binary lists are read in place; the library is kept for the XML form.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist00", 8) == 0) {
        auto list = BinaryPropertyListReader::open(bytes);
        if (!list) return list.error();
        return list->value(list->top());
    }
    PlistPtr node = parse(bytes);
    if (!node) return Error(NSCocoaErrorDomain, kReadCorruptError, "The data is not a property list.");
    return valueFromNode(node.get());
}

} // namespace platform
