#include "platform/foundation/KeyedUnarchiver.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"

#include <plist/plist.h>

#include <limits>

namespace platform {

namespace {

const char* kErrorDomain = "NSCocoaErrorDomain";
constexpr long kCoderReadCorruptError = 4864;

bool isType(plist_t node, plist_type type) { return node && plist_get_node_type(node) == type; }

std::optional<std::string> stringOf(plist_t node) {
    if (!isType(node, PLIST_STRING)) return std::nullopt;
    std::uint64_t length = 0;
    const char* s = plist_get_string_ptr(node, &length);
    return s ? std::string(s, length) : std::string();
}

bool isScalar(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN:
    case PLIST_UINT:
    case PLIST_REAL:
    case PLIST_STRING:
    case PLIST_DATA:
    case PLIST_DATE: return true;
    default: return false;
    }
}

Value scalarValue(plist_t node) {
    auto value = PropertyList::valueFromNode(node); // cannot fail: nothing nests
    return value ? value.value() : Value();
}

} // namespace

KeyedUnarchiver::KeyedUnarchiver(const Data& data, ClassSet allowedClasses) : allowedClasses_(std::move(allowedClasses)) {
    auto bytes = reinterpret_cast<const char*>(data.data());
    if (data.size() > std::numeric_limits<std::uint32_t>::max() ||
        !plist_is_binary(bytes, static_cast<std::uint32_t>(data.size()))) {
        fail("The data is not a binary property list.");
        return;
    }
    root_ = PropertyList::parse(data);
    plist_t root = root_.get();
    if (!isType(root, PLIST_DICT)) {
        fail("The property list is not a dictionary.");
        return;
    }
    if (stringOf(plist_dict_get_item(root, "$archiver")) != "NSKeyedArchiver") {
        fail("The data is not a keyed archive.");
        return;
    }
    plist_t objects = plist_dict_get_item(root, "$objects");
    plist_t top = plist_dict_get_item(root, "$top");
    if (!isType(objects, PLIST_ARRAY) || plist_array_get_size(objects) == 0) {
        fail("The archive has no objects.");
        return;
    }
    if (!isType(top, PLIST_DICT)) {
        fail("The archive has no top level.");
        return;
    }
    objects_ = PropertyList::arrayItems(objects);
    count_ = static_cast<std::uint32_t>(objects_.size());
    slots_.resize(count_);
    current_ = top;
}

Result<ArchiveNode> KeyedUnarchiver::unarchivedRoot(const Data& data, const ClassSet& allowedClasses) {
    KeyedUnarchiver unarchiver(data, allowedClasses);
    if (!unarchiver.failed_ && !unarchiver.containsValueForKey("root")) unarchiver.fail("The archive has no root object.");
    ArchiveNode root = unarchiver.decodeObject("root");
    if (unarchiver.failed_) return unarchiver.error_;
    return root;
}

Result<std::shared_ptr<Archivable>> KeyedUnarchiver::unarchiveObject(const Data& data, const ClassSet& allowedClasses) {
    auto root = unarchivedRoot(data, allowedClasses);
    if (!root) return root.error();
    if (!root->isObject()) return Error(kErrorDomain, kCoderReadCorruptError, "The archive's root is not an object.");
    return root->object();
}

Result<Value> KeyedUnarchiver::unarchiveValue(const Data& data) {
    auto root = unarchivedRoot(data, {});
    if (!root) return root.error();
    if (!root->isValue()) return Error(kErrorDomain, kCoderReadCorruptError, "The archive's root holds objects.");
    return root->value();
}

void KeyedUnarchiver::failWithError(Error error) {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(error);
}

void KeyedUnarchiver::fail(const std::string& description) {
    failWithError(Error(kErrorDomain, kCoderReadCorruptError, description));
}

void KeyedUnarchiver::wrongType(std::string_view key) {
    fail("The value for key \"" + std::string(key) + "\" has the wrong type.");
}

void KeyedUnarchiver::charge(std::size_t weight) {
    work_ += weight;
    if (work_ > kMaxWork) fail("The archive expands beyond the decoding limit.");
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const {
    return !failed_ && current_ && plist_dict_get_item(current_, KeyedArchiver::archiveKey(key).c_str());
}

ArchiveNode KeyedUnarchiver::lookup(std::string_view key, bool allowInProgress) {
    if (failed_ || !current_) return {};
    plist_t entry = plist_dict_get_item(current_, KeyedArchiver::archiveKey(key).c_str());
    if (!entry) return {};
    if (isType(entry, PLIST_UID)) return decodeReference(entry, allowInProgress, nullptr);
    if (isScalar(entry)) return scalarValue(entry);
    wrongType(key);
    return {};
}

ArchiveNode KeyedUnarchiver::decodeReference(plist_t uidNode, bool allowInProgress, std::size_t* weight) {
    if (!isType(uidNode, PLIST_UID)) {
        fail("The archive holds a value where a reference belongs.");
        return {};
    }
    std::uint64_t uid = 0;
    plist_get_uid_val(uidNode, &uid);
    return decodeIndex(uid, allowInProgress, weight);
}

ArchiveNode KeyedUnarchiver::decodeIndex(std::uint64_t uid, bool allowInProgress, std::size_t* weightOut) {
    if (weightOut) *weightOut = 1;
    if (failed_) return {};
    if (uid >= count_) {
        fail("The archive refers to an object it does not hold.");
        return {};
    }
    if (uid == 0) return {}; // "$null"
    if (slots_[uid].state == State::Busy) {
        if (allowInProgress && slots_[uid].node.isObject()) return slots_[uid].node;
        fail("The archive links back to an object it is still decoding.");
        return {};
    }
    if (slots_[uid].state == State::Unvisited) {
        if (depth_ >= kMaxDepth) {
            fail("The archive nests too deeply.");
            return {};
        }
        slots_[uid].state = State::Busy;
        ++depth_;
        std::size_t weight = 1;
        ArchiveNode node = decodeEntry(uid, objects_[uid], weight);
        --depth_;
        if (failed_) return {};
        slots_[uid] = Slot{State::Done, std::move(node), weight};
    }
    // Every hand-out copies the node, so each counts against the limit: shared containers
    // cannot multiply into an exponential amount of work.
    const Slot& slot = slots_[uid];
    charge(slot.weight);
    if (failed_) return {};
    if (weightOut) *weightOut = slot.weight;
    return slot.node;
}

std::optional<std::string> KeyedUnarchiver::classNameOf(plist_t entry) {
    plist_t classRef = plist_dict_get_item(entry, "$class");
    std::uint64_t uid = 0;
    if (isType(classRef, PLIST_UID)) plist_get_uid_val(classRef, &uid);
    plist_t classEntry = uid > 0 && uid < count_ ? objects_[uid] : nullptr;
    auto name = isType(classEntry, PLIST_DICT) ? stringOf(plist_dict_get_item(classEntry, "$classname")) : std::nullopt;
    if (!name) fail("The archive holds an object without a valid class.");
    return name;
}

ArchiveNode KeyedUnarchiver::decodeEntry(std::uint64_t uid, plist_t entry, std::size_t& weight) {
    if (isScalar(entry)) {
        Value value = scalarValue(entry);
        weight = 1 + (value.string().size() + value.data().size()) / 64;
        return value;
    }
    if (!isType(entry, PLIST_DICT)) {
        fail("The archive holds a malformed entry.");
        return {};
    }

    auto className = classNameOf(entry);
    if (!className) return {};
    // A set reads as a list of its members, in the archive's order.
    if (*className == "NSArray" || *className == "NSMutableArray" || *className == "NSSet" || *className == "NSMutableSet")
        return decodeArray(entry, weight);
    if (*className == "NSDictionary" || *className == "NSMutableDictionary") return decodeDictionary(entry, weight);
    if (*className == "NSNull") return Value();
    if (*className == "NSDate") {
        plist_t time = plist_dict_get_item(entry, "NS.time");
        if (isType(time, PLIST_REAL) || isType(time, PLIST_UINT)) return Value(Date(scalarValue(time).doubleValue()));
    } else if (*className == "NSData" || *className == "NSMutableData") {
        plist_t data = plist_dict_get_item(entry, "NS.data");
        if (isType(data, PLIST_DATA)) return scalarValue(data);
    } else if (*className == "NSString" || *className == "NSMutableString") {
        if (auto string = stringOf(plist_dict_get_item(entry, "NS.string"))) return Value(*string);
    } else {
        if (!allowedClasses_.count(*className)) {
            fail("The archive holds an object of class \"" + *className + "\", which is not allowed here.");
            return {};
        }
        auto object = ArchivableRegistry::create(*className);
        if (!object) {
            fail("The archive holds an object of unknown class \"" + *className + "\".");
            return {};
        }
        // Known before its members are read, so weak links back to it resolve.
        slots_[uid].node = object;
        plist_t outer = current_;
        current_ = entry;
        object->initWithCoder(*this);
        current_ = outer;
        return object;
    }
    fail("The archive holds a malformed \"" + *className + "\".");
    return {};
}

ArchiveNode KeyedUnarchiver::decodeArray(plist_t entry, std::size_t& weight) {
    plist_t members = plist_dict_get_item(entry, "NS.objects");
    if (!isType(members, PLIST_ARRAY)) {
        fail("The archive holds an array without members.");
        return {};
    }
    const std::vector<plist_t> items = PropertyList::arrayItems(members);
    const std::size_t n = items.size();
    ArchiveNode::List list;
    list.reserve(n);
    bool plain = true;
    for (plist_t item : items) {
        std::size_t memberWeight = 1;
        list.push_back(decodeReference(item, false, &memberWeight));
        if (failed_) return {};
        weight += memberWeight;
        plain = plain && list.back().isValue();
    }
    if (!plain) return list;
    Array array;
    array.reserve(n);
    for (ArchiveNode& item : list) array.push_back(item.takeValue());
    return Value(std::move(array));
}

ArchiveNode KeyedUnarchiver::decodeDictionary(plist_t entry, std::size_t& weight) {
    plist_t keys = plist_dict_get_item(entry, "NS.keys");
    plist_t members = plist_dict_get_item(entry, "NS.objects");
    if (!isType(keys, PLIST_ARRAY) || !isType(members, PLIST_ARRAY) ||
        plist_array_get_size(keys) != plist_array_get_size(members)) {
        fail("The archive holds a malformed dictionary.");
        return {};
    }
    const std::vector<plist_t> keyItems = PropertyList::arrayItems(keys), memberItems = PropertyList::arrayItems(members);
    ArchiveNode::Map map;
    bool plain = true;
    for (std::size_t i = 0; i < memberItems.size() && i < keyItems.size(); ++i) {
        std::size_t keyWeight = 1, memberWeight = 1;
        ArchiveNode key = decodeReference(keyItems[i], false, &keyWeight);
        if (!failed_ && !key.value().isString()) fail("The archive holds a dictionary key that is not a string.");
        ArchiveNode member = decodeReference(memberItems[i], false, &memberWeight);
        if (failed_) return {};
        weight += keyWeight + memberWeight;
        plain = plain && member.isValue();
        map.insert_or_assign(key.value().string(), std::move(member));
    }
    if (!plain) return map;
    Dictionary dict;
    for (auto& [key, item] : map) dict.emplace(key, item.takeValue());
    return Value(std::move(dict));
}

ArchiveNode KeyedUnarchiver::decodeObject(std::string_view key) { return lookup(key, false); }

Value KeyedUnarchiver::scalar(std::string_view key) {
    ArchiveNode node = lookup(key, false);
    if (!node.isValue()) wrongType(key);
    return node.value();
}

Value KeyedUnarchiver::decodeValue(std::string_view key) { return scalar(key); }

std::optional<std::string> KeyedUnarchiver::decodeString(std::string_view key) {
    Value value = scalar(key);
    if (value.isString()) return value.string();
    if (!value.isNull()) wrongType(key);
    return std::nullopt;
}

std::optional<Data> KeyedUnarchiver::decodeData(std::string_view key) {
    Value value = scalar(key);
    if (value.isData()) return value.data();
    if (!value.isNull()) wrongType(key);
    return std::nullopt;
}

std::optional<Date> KeyedUnarchiver::decodeDate(std::string_view key) {
    Value value = scalar(key);
    if (value.isDate()) return value.dateValue();
    if (!value.isNull()) wrongType(key);
    return std::nullopt;
}

std::int64_t KeyedUnarchiver::decodeInteger(std::string_view key) {
    Value value = scalar(key);
    if (value.isNumber()) return value.integerValue();
    if (!value.isNull()) wrongType(key);
    return 0;
}

std::int32_t KeyedUnarchiver::decodeInt32(std::string_view key) {
    std::int64_t n = decodeInteger(key);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
        fail("The value for key \"" + std::string(key) + "\" does not fit in 32 bits.");
        return 0;
    }
    return static_cast<std::int32_t>(n);
}

double KeyedUnarchiver::decodeDouble(std::string_view key) {
    Value value = scalar(key);
    if (value.isNumber()) return value.doubleValue();
    if (!value.isNull()) wrongType(key);
    return 0;
}

bool KeyedUnarchiver::decodeBool(std::string_view key) {
    Value value = scalar(key);
    if (value.isNumber()) return value.boolValue();
    if (!value.isNull()) wrongType(key);
    return false;
}

} // namespace platform
