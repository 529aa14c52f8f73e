#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/BinaryPropertyListWriter.h"

#include <algorithm>

namespace platform {

std::string KeyedArchiver::archiveKey(std::string_view key) {
    std::string out;
    if (!key.empty() && key.front() == '$') out += '$';
    out += key;
    return out;
}

KeyedArchiver::KeyedArchiver() { append(Item::of(Value(std::string("$null")))); }

Data KeyedArchiver::archivedData(const ArchiveNode& rootObject) {
    KeyedArchiver archiver;
    archiver.encodeObject(rootObject, "root");
    return archiver.encodedData();
}

Data KeyedArchiver::encodedData() const {
    Item objects;
    objects.kind = Item::Kind::Array;
    objects.members = &objects_;
    return BinaryPropertyListWriter::writeDictionary({{"$version", Item::of(Value(100000))},
                                                      {"$archiver", Item::of(Value(std::string("NSKeyedArchiver")))},
                                                      {"$top", top_},
                                                      {"$objects", std::move(objects)}});
}

void KeyedArchiver::setEntry(Item& dictionary, std::string key, Item item) {
    auto it = std::find(dictionary.keys.begin(), dictionary.keys.end(), key);
    if (it != dictionary.keys.end()) {
        dictionary.values[std::size_t(it - dictionary.keys.begin())] = std::move(item);
        return;
    }
    dictionary.keys.push_back(std::move(key));
    dictionary.values.push_back(std::move(item));
}

void KeyedArchiver::set(std::string_view key, Item item) {
    setEntry(current_ == kTop ? top_ : objects_[current_], archiveKey(key), std::move(item));
}

void KeyedArchiver::encodeObject(const ArchiveNode& object, std::string_view key) {
    set(key, Item::reference(reference(object)));
}

void KeyedArchiver::encodeString(const std::optional<std::string>& string, std::string_view key) {
    set(key, Item::reference(string ? referenceString(*string) : 0));
}

void KeyedArchiver::encodeSet(const Array& members, std::string_view key) {
    std::vector<std::uint64_t> uids;
    for (const Value& member : members) uids.push_back(referenceMember(member));
    set(key, Item::reference(appendContainer(uids, nullptr, "NSSet")));
}

void KeyedArchiver::encodeValue(const Value& value, std::string_view key) {
    set(key, Item::reference(referenceValue(value)));
}

void KeyedArchiver::encodeData(const std::optional<Data>& data, std::string_view key) {
    encodeValue(data ? Value(*data) : Value(), key);
}

void KeyedArchiver::encodeDate(const std::optional<Date>& date, std::string_view key) {
    encodeValue(date ? Value(*date) : Value(), key);
}

void KeyedArchiver::encodeInteger(std::int64_t value, std::string_view key) {
    set(key, Item::of(Value(static_cast<long long>(value)))); // written as a signed 64-bit integer
}

void KeyedArchiver::encodeDouble(double value, std::string_view key) { set(key, Item::of(Value(value))); }

void KeyedArchiver::encodeBool(bool value, std::string_view key) { set(key, Item::of(Value(value))); }

std::uint64_t KeyedArchiver::append(Item item) {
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
    Item dict = Item::dictionary();
    if (keys) {
        dict.keys.push_back("NS.keys");
        dict.values.push_back(Item::uidArray(*keys));
    }
    dict.keys.push_back("NS.objects");
    dict.values.push_back(Item::uidArray(members));
    if (!className) className = keys ? "NSDictionary" : "NSArray";
    dict.keys.push_back("$class");
    dict.values.push_back(Item::reference(referenceClass({className, "NSObject"})));
    return append(std::move(dict));
}

// A collection cannot hold "$null": an absent member is the null marker object.
std::uint64_t KeyedArchiver::referenceMember(const Value& value) {
    if (!value.isNull()) return referenceValue(value);
    Item marker = Item::dictionary();
    setEntry(marker, "$class", Item::reference(referenceClass({"NSNull", "NSObject"})));
    return append(std::move(marker));
}

std::uint64_t KeyedArchiver::referenceValue(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null: return 0;
    case Value::Type::String: return referenceString(value.string());
    case Value::Type::Bool:
    case Value::Type::Integer:
    case Value::Type::Real:
    case Value::Type::Data: return append(Item::of(value));
    case Value::Type::Date: {
        Item dict = Item::dictionary();
        setEntry(dict, "NS.time", Item::of(Value(value.dateValue()->timeIntervalSinceReferenceDate())));
        setEntry(dict, "$class", Item::reference(referenceClass({"NSDate", "NSObject"})));
        return append(std::move(dict));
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
    const std::uint64_t uid = append(Item::dictionary());
    objectUids_.emplace(object.get(), uid);
    keepAlive_.push_back(object);

    const std::size_t outer = current_;
    current_ = uid;
    object->encodeWithCoder(*this);
    current_ = outer;
    // Looked up after encoding: the object table may have moved.
    const std::uint64_t classUid = referenceClass(object->classHierarchy());
    setEntry(objects_[uid], "$class", Item::reference(classUid));
    return uid;
}

std::uint64_t KeyedArchiver::referenceString(const std::string& string) {
    if (auto it = stringUids_.find(string); it != stringUids_.end()) return it->second;
    const std::uint64_t uid = append(Item::of(Value(string)));
    stringUids_.emplace(string, uid);
    return uid;
}

std::uint64_t KeyedArchiver::referenceClass(const std::vector<std::string>& hierarchy) {
    std::string name = hierarchy.empty() ? "NSObject" : hierarchy.front();
    if (auto it = classUids_.find(name); it != classUids_.end()) return it->second;
    Item classes;
    classes.kind = Item::Kind::Array;
    for (const std::string& c : hierarchy) classes.values.push_back(Item::of(Value(c)));
    Item dict = Item::dictionary();
    setEntry(dict, "$classes", std::move(classes));
    setEntry(dict, "$classname", Item::of(Value(name)));
    const std::uint64_t uid = append(std::move(dict));
    classUids_.emplace(name, uid);
    return uid;
}

} // namespace platform
