#include "platform/foundation/BinaryPropertyListWriter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// One object of the flattened tree; containers hold the indexes of their members
// (a dictionary: its keys, then its values).
struct Object {
    plist_t node = nullptr; // scalars
    const Value* value = nullptr; // scalars given as values
    bool isUID = false;     // a UID given by value
    std::uint64_t uid = 0;
    std::string text;       // texts and keys
    bool isText = false;
    std::uint8_t container = 0; // 0xA array, 0xD dictionary
    std::vector<std::uint64_t> refs;
};

class Flattener {
public:
    // A deque: a million objects grow in small blocks, never copied into one ever larger array.
    std::deque<Object> objects;

    std::uint64_t text(std::string_view s) {
        if (auto it = texts_.find(std::string(s)); it != texts_.end()) return it->second;
        const std::uint64_t index = objects.size();
        Object object;
        object.text = std::string(s);
        object.isText = true;
        objects.push_back(std::move(object));
        texts_.emplace(std::string(s), index);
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
            const std::uint64_t index = reserve(0xA);
            std::vector<std::uint64_t> refs;
            plist_array_iter it = nullptr;
            plist_array_new_iter(node, &it);
            while (it) {
                plist_t item = nullptr;
                plist_array_next_item(node, it, &item);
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
                keys.push_back(text(key ? key : ""));
                std::free(key);
                values.push_back(add(item));
            }
            std::free(it);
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

    std::uint64_t add(const BinaryPropertyListWriter::Item& item) {
        using Kind = BinaryPropertyListWriter::Item::Kind;
        switch (item.kind) {
        case Kind::Node: return add(item.node);
        case Kind::Value: {
            if (item.value.isString()) return text(item.value.string());
            Object object;
            object.value = &item.value;
            objects.push_back(std::move(object));
            return objects.size() - 1;
        }
        case Kind::UID: {
            Object object;
            object.isUID = true;
            object.uid = item.uid;
            objects.push_back(std::move(object));
            return objects.size() - 1;
        }
        case Kind::UIDArray: {
            const std::uint64_t index = reserve(0xA);
            std::vector<std::uint64_t> refs;
            refs.reserve(item.uids.size());
            for (std::uint64_t uid : item.uids) {
                Object object;
                object.isUID = true;
                object.uid = uid;
                refs.push_back(objects.size());
                objects.push_back(std::move(object));
            }
            objects[index].refs = std::move(refs);
            return index;
        }
        case Kind::Array: {
            const std::uint64_t index = reserve(0xA);
            std::vector<std::uint64_t> refs;
            const auto& members = item.members ? *item.members : item.values;
            refs.reserve(members.size());
            for (const auto& value : members) refs.push_back(add(value));
            objects[index].refs = std::move(refs);
            return index;
        }
        case Kind::Dictionary: {
            const std::uint64_t index = reserve(0xD);
            std::vector<std::uint64_t> refs;
            refs.reserve(2 * item.values.size());
            for (std::size_t i = 0; i < item.values.size(); ++i)
                refs.push_back(text(i < item.keys.size() ? item.keys[i] : std::string()));
            for (const auto& value : item.values) refs.push_back(add(value));
            objects[index].refs = std::move(refs);
            return index;
        }
        }
        return add(static_cast<plist_t>(nullptr));
    }

    std::uint64_t reserve(std::uint8_t container) {
        Object object;
        object.container = container;
        objects.push_back(std::move(object));
        return objects.size() - 1;
    }

private:
    std::unordered_map<std::string, std::uint64_t> texts_;
};

void putBig(Data& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::size_t widthFor(std::uint64_t largest) {
    return largest < 0x100 ? 1 : largest < 0x10000 ? 2 : largest < 0x100000000ULL ? 4 : 8;
}

// Integers are signed 64-bit in the format: small non-negative ones take 1, 2 or 4 bytes.
void putInteger(Data& out, std::uint64_t value) {
    const std::size_t width = value < 0x100 ? 1 : value < 0x10000 ? 2 : value < 0x100000000ULL ? 4 : 8;
    out.push_back(static_cast<std::uint8_t>(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3)));
    putBig(out, value, width);
}

void putMarker(Data& out, std::uint8_t type, std::uint64_t length) {
    if (length < 0xF) {
        out.push_back(static_cast<std::uint8_t>(type << 4 | length));
        return;
    }
    out.push_back(static_cast<std::uint8_t>(type << 4 | 0xF));
    putInteger(out, length);
}

void putDouble(Data& out, std::uint8_t marker, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.push_back(marker);
    putBig(out, bits, 8);
}

// ASCII stays one byte a character; other text is written as UTF-16, big-endian.
void putText(Data& out, const std::string& text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        putMarker(out, 0x5, text.size());
        out.insert(out.end(), text.begin(), text.end());
        return;
    }
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + length > text.size()) length = 1;
        std::uint32_t code = length == 1 ? (c < 0x80 ? c : 0xFFFD) : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 | (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
        i += length;
    }
    putMarker(out, 0x6, units.size());
    for (std::uint16_t unit : units) putBig(out, unit, 2);
}

void putUID(Data& out, std::uint64_t uid) {
    const std::size_t width = widthFor(uid);
    out.push_back(static_cast<std::uint8_t>(0x80 | (width - 1)));
    putBig(out, uid, width);
}

void putScalar(Data& out, plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out.push_back(b ? 0x09 : 0x08);
        return;
    }
    case PLIST_UINT: {
        std::uint64_t n = 0;
        plist_get_uint_val(node, &n);
        putInteger(out, n);
        return;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        putDouble(out, 0x23, d);
        return;
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        putDouble(out, 0x33, sec + usec / 1e6);
        return;
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        putMarker(out, 0x4, p ? length : 0);
        if (p) out.insert(out.end(), p, p + length);
        return;
    }
    case PLIST_UID: {
        std::uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        putUID(out, uid);
        return;
    }
    default: out.push_back(0x00); return; // null: nothing else has no form
    }
}

void putValue(Data& out, const Value& value) {
    switch (value.type()) {
    case Value::Type::Bool: out.push_back(value.boolValue() ? 0x09 : 0x08); return;
    case Value::Type::Integer: putInteger(out, static_cast<std::uint64_t>(value.integerValue())); return;
    case Value::Type::Real: putDouble(out, 0x23, value.doubleValue()); return;
    case Value::Type::Date: putDouble(out, 0x33, value.dateValue()->timeIntervalSinceReferenceDate()); return;
    case Value::Type::Data:
        putMarker(out, 0x4, value.data().size());
        out.insert(out.end(), value.data().begin(), value.data().end());
        return;
    case Value::Type::String: putText(out, value.string()); return;
    default: out.push_back(0x00); return; // null; containers are never given as one value
    }
}

Data bytesOf(const Flattener& flat);

} // namespace

Data BinaryPropertyListWriter::write(plist_t root) {
    Flattener flat;
    flat.add(root);
    return bytesOf(flat);
}

Data BinaryPropertyListWriter::writeDictionary(const Entries& entries) {
    Flattener flat;
    const std::uint64_t index = flat.reserve(0xD);
    std::vector<std::uint64_t> keys, values;
    for (const auto& [key, node] : entries) {
        keys.push_back(flat.text(key));
        values.push_back(flat.add(node));
    }
    keys.insert(keys.end(), values.begin(), values.end());
    flat.objects[index].refs = std::move(keys);
    return bytesOf(flat);
}

namespace {

Data bytesOf(const Flattener& flat) {
    const std::uint64_t count = flat.objects.size();
    const std::size_t refSize = widthFor(count - 1);

    Data out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    offsets.reserve(count);
    for (const Object& object : flat.objects) {
        offsets.push_back(out.size());
        if (object.isText) {
            putText(out, object.text);
        } else if (object.container) {
            const std::uint64_t length = object.container == 0xD ? object.refs.size() / 2 : object.refs.size();
            putMarker(out, object.container, length);
            for (std::uint64_t ref : object.refs) putBig(out, ref, refSize);
        } else if (object.isUID) {
            putUID(out, object.uid);
        } else if (object.value) {
            putValue(out, *object.value);
        } else {
            putScalar(out, object.node);
        }
    }
    const std::uint64_t tableAt = out.size();
    const std::size_t offsetSize = widthFor(tableAt);
    for (std::uint64_t offset : offsets) putBig(out, offset, offsetSize);

    // The trailer: six unused bytes, the two widths, the object count, the top object, the table.
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<std::uint8_t>(offsetSize));
    out.push_back(static_cast<std::uint8_t>(refSize));
    putBig(out, count, 8);
    putBig(out, 0, 8);
    putBig(out, tableAt, 8);
    return out;
}

} // namespace

} // namespace platform
