#include "platform/foundation/KeyedArchiver.h"

#include <plist/plist.h>
#include "platform/foundation/BinaryPropertyListWriter.h"

namespace platform {

std::string KeyedArchiver::archiveKey(std::string_view key) {
    std::string out;
    if (!key.empty() && key.front() == '$') out += '$';
    out += key;
    return out;
}

KeyedArchiver::KeyedArchiver() : top_(plist_new_dict()), current_(top_.get()) {
    append(plist_new_string("$null"));
}

Data KeyedArchiver::archivedData(const ArchiveNode& rootObject) {
    KeyedArchiver archiver;
    archiver.encodeObject(rootObject, "root");
    return archiver.encodedData();
}

Data KeyedArchiver::encodedData() const {
    using Item = BinaryPropertyListWriter::Item;
    PlistPtr version(plist_new_uint(100000));
    PlistPtr archiver(plist_new_string("NSKeyedArchiver"));
    Item objects;
    objects.kind = Item::Kind::Array;
    objects.members = &objects_;
    return BinaryPropertyListWriter::writeDictionary({{"$version", Item::of(version.get())},
                                                      {"$archiver", Item::of(archiver.get())},
                                                      {"$top", Item::of(top_.get())},
                                                      {"$objects", std::move(objects)}});
}

void KeyedArchiver::set(std::string_view key, plist_t node) {
    plist_dict_set_item(current_, archiveKey(key).c_str(), node);
}

void KeyedArchiver::encodeObject(const ArchiveNode& object, std::string_view key) {
    set(key, plist_new_uid(reference(object)));
}

void KeyedArchiver::encodeString(const std::optional<std::string>& string, std::string_view key) {
    set(key, plist_new_uid(string ? referenceString(*string) : 0));
}

void KeyedArchiver::encodeSet(const Array& members, std::string_view key) {
    std::vector<std::uint64_t> uids;
    for (const Value& member : members) uids.push_back(referenceMember(member));
    set(key, plist_new_uid(appendContainer(uids, nullptr, "NSSet")));
}

void KeyedArchiver::encodeValue(const Value& value, std::string_view key) {
    set(key, plist_new_uid(referenceValue(value)));
}

void KeyedArchiver::encodeData(const std::optional<Data>& data, std::string_view key) {
    encodeValue(data ? Value(*data) : Value(), key);
}

void KeyedArchiver::encodeDate(const std::optional<Date>& date, std::string_view key) {
    encodeValue(date ? Value(*date) : Value(), key);
}

void KeyedArchiver::encodeInteger(std::int64_t value, std::string_view key) {
    set(key, plist_new_uint(static_cast<std::uint64_t>(value))); // written as a signed 64-bit integer
}

void KeyedArchiver::encodeDouble(double value, std::string_view key) { set(key, plist_new_real(value)); }

void KeyedArchiver::encodeBool(bool value, std::string_view key) { set(key, plist_new_bool(value ? 1 : 0)); }

std::uint64_t KeyedArchiver::append(plist_t node) {
    nodes_.emplace_back(node);
    return appendItem(BinaryPropertyListWriter::Item::of(node));
}

std::uint64_t KeyedArchiver::appendItem(BinaryPropertyListWriter::Item item) {
    objects_.push_back(std::move(item));
    return objects_.size() - 1;
}

std::uint64_t KeyedArchiver::reference(const ArchiveNode& node) {
    if (node.isObject()) return referenceObject(node.object());
    if (node.isList()) {
        std::vector<std::uint64_t> members;
        for (const ArchiveNode& item : node.list()) members.push_back(reference(item));
        return appendContainer(members, nullptr);
    }
    if (node.isMap()) {
        std::vector<std::uint64_t> keys, members;
        for (const auto& [key, item] : node.map()) {
            keys.push_back(referenceString(key));
            members.push_back(reference(item));
        }
        return appendContainer(members, &keys);
    }
    return referenceValue(node.value());
}

std::uint64_t KeyedArchiver::appendContainer(const std::vector<std::uint64_t>& members,
                                             const std::vector<std::uint64_t>* keys, const char* className) {
    using Item = BinaryPropertyListWriter::Item;
    Item dict;
    dict.kind = Item::Kind::Dictionary;
    if (keys) {
        dict.keys.push_back("NS.keys");
        dict.values.push_back(Item::uidArray(*keys));
    }
    dict.keys.push_back("NS.objects");
    dict.values.push_back(Item::uidArray(members));
    if (!className) className = keys ? "NSDictionary" : "NSArray";
    plist_t classRef = plist_new_uid(referenceClass({className, "NSObject"}));
    nodes_.emplace_back(classRef);
    dict.keys.push_back("$class");
    dict.values.push_back(Item::of(classRef));
    return appendItem(std::move(dict));
}

// A collection cannot hold "$null": an absent member is the null marker object.
std::uint64_t KeyedArchiver::referenceMember(const Value& value) {
    if (!value.isNull()) return referenceValue(value);
    plist_t marker = plist_new_dict();
    plist_dict_set_item(marker, "$class", plist_new_uid(referenceClass({"NSNull", "NSObject"})));
    return append(marker);
}

std::uint64_t KeyedArchiver::referenceValue(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null: return 0;
    case Value::Type::String: return referenceString(value.string());
    case Value::Type::Bool:
    case Value::Type::Integer:
    case Value::Type::Real:
    case Value::Type::Data: {
        PlistPtr node(PropertyList::nodeFromValue(value));
        return append(node.release());
    }
    case Value::Type::Date: {
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, "NS.time", plist_new_real(value.dateValue()->timeIntervalSinceReferenceDate()));
        plist_dict_set_item(dict, "$class", plist_new_uid(referenceClass({"NSDate", "NSObject"})));
        return append(dict);
    }
    case Value::Type::Array: {
        std::vector<std::uint64_t> members;
        for (const Value& item : value.array()) members.push_back(referenceMember(item));
        return appendContainer(members, nullptr);
    }
    case Value::Type::Dictionary: {
        std::vector<std::uint64_t> keys, members;
        for (const auto& [key, item] : value.dictionary()) {
            keys.push_back(referenceString(key));
            members.push_back(referenceMember(item));
        }
        return appendContainer(members, &keys);
    }
    }
    return 0;
}

std::uint64_t KeyedArchiver::referenceObject(const ArchiveNode::Object& object) {
    if (!object) return 0;
    if (auto it = objectUids_.find(object.get()); it != objectUids_.end()) return it->second;

    // Registered before its members are written, so links back to it (cycles) find it.
    plist_t dict = plist_new_dict();
    std::uint64_t uid = append(dict);
    objectUids_.emplace(object.get(), uid);
    keepAlive_.push_back(object);

    plist_t outer = current_;
    current_ = dict;
    object->encodeWithCoder(*this);
    current_ = outer;
    plist_dict_set_item(dict, "$class", plist_new_uid(referenceClass(object->classHierarchy())));
    return uid;
}

std::uint64_t KeyedArchiver::referenceString(const std::string& string) {
    if (auto it = stringUids_.find(string); it != stringUids_.end()) return it->second;
    std::uint64_t uid = append(plist_new_string(string.c_str()));
    stringUids_.emplace(string, uid);
    return uid;
}

std::uint64_t KeyedArchiver::referenceClass(const std::vector<std::string>& hierarchy) {
    std::string name = hierarchy.empty() ? "NSObject" : hierarchy.front();
    if (auto it = classUids_.find(name); it != classUids_.end()) return it->second;
    plist_t classes = plist_new_array();
    for (const std::string& c : hierarchy) plist_array_append_item(classes, plist_new_string(c.c_str()));
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "$classes", classes);
    plist_dict_set_item(dict, "$classname", plist_new_string(name.c_str()));
    std::uint64_t uid = append(dict);
    classUids_.emplace(name, uid);
    return uid;
}

} // namespace platform
