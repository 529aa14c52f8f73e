/*
 * Decodes a binary property list in the keyed-archive layout, either into nodes and live objects
 * or by letting the caller step through entries in place. The opening step checks the layout and
 * points the current dictionary at "$top"; keyed reads look there until decoding or entering an
 * object moves it. Reads that follow a reference go through a slot table indexed by UID, which
 * shares finished objects and detects cycles. The first failure is sticky: later keyed lookups
 * find nothing, so a caller can read a whole object and check for an error once at the end. Limits
 * on depth and total work bound what a small archive can expand into.
 */
#include "platform/foundation/KeyedUnarchiver.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"

#include <limits>

namespace platform {

namespace {

constexpr long kCoderReadCorruptError = 4864;

using Kind = BinaryPropertyListReader::Kind;

} // namespace

KeyedUnarchiver::KeyedUnarchiver(Data data, ClassSet allowedClasses)
    : owned_(std::move(data)), ownedClasses_(std::move(allowedClasses)) {
    // Opens the member and not the parameter, which has been moved from by now. Initialisation
    // must come first, since the reader works on the bytes held in owned_.
    open(owned_);
}

// Borrows the class set by pointer and copies neither argument, so the set has to outlive this
// decoder.
KeyedUnarchiver::KeyedUnarchiver(std::span<const std::uint8_t> bytes, const ClassSet& allowedClasses)
    : allowedClasses_(&allowedClasses) {
    open(bytes);
}

void KeyedUnarchiver::open(std::span<const std::uint8_t> bytes) {
    auto list = BinaryPropertyListReader::open(bytes);
    if (!list) {
        // list_ stays empty on this path. Code that dereferences it without a test relies on
        // failed_ being checked first, as entryFor and enterEntry do.
        fail(list.error().description);
        return;
    }
    list_.emplace(std::move(list).value());
    const Index root = list_->top();
    if (list_->kind(root) != Kind::Dictionary) {
        fail("The property list is not a dictionary.");
        return;
    }
    auto archiver = list_->find(root, "$archiver");
    if (!archiver || !list_->textEquals(*archiver, "NSKeyedArchiver")) {
        fail("The data is not a keyed archive.");
        return;
    }
    auto objects = list_->find(root, "$objects");
    auto top = list_->find(root, "$top");
    // An empty table is refused, so after a successful open count_ is at least 1 and UID 0 is in
    // range as the null entry.
    if (!objects || list_->kind(*objects) != Kind::Array || list_->size(*objects) == 0) {
        fail("The archive has no objects.");
        return;
    }
    if (!top || list_->kind(*top) != Kind::Dictionary) {
        fail("The archive has no top level.");
        return;
    }
    objects_ = *objects;
    count_ = list_->size(objects_);
    slots_.resize(count_);
    // The budget grows with the number of references in the list, so a large archive is not
    // refused merely for its size, while repeated expansion of shared entries still runs into the
    // limit.
    workLimit_ = kMaxWork + list_->maxReferences();
    // Set last, once every check has passed: keyed reads start at "$top".
    current_ = top;
}

Result<ArchiveNode> KeyedUnarchiver::unarchivedRoot(const Data& data, const ClassSet& allowedClasses) {
    // The explicit span picks the borrowing constructor; the decoder lives no longer than this
    // call, so the caller's data and class set stay valid throughout.
    KeyedUnarchiver unarchiver(std::span<const std::uint8_t>(data), allowedClasses);
    if (!unarchiver.failed_ && !unarchiver.containsValueForKey("root")) unarchiver.fail("The archive has no root object.");
    ArchiveNode root = unarchiver.decodeObject("root");
    // Tested after decoding because damage in the list may surface only when an entry is read. A
    // partly decoded root is dropped here in favour of the error.
    if (unarchiver.hasFailed()) return unarchiver.error();
    return root;
}

Result<std::shared_ptr<Archivable>> KeyedUnarchiver::unarchiveObject(const Data& data, const ClassSet& allowedClasses) {
    auto root = unarchivedRoot(data, allowedClasses);
    if (!root) return root.error();
    if (!root->isObject()) return Error(NSCocoaErrorDomain, kCoderReadCorruptError, "The archive's root is not an object.");
    return root->object();
}

Result<Value> KeyedUnarchiver::unarchiveValue(const Data& data) {
    // With an empty class set, an archive whose root reaches any registered class fails while
    // decoding; plain values and the built-in Foundation classes still pass.
    auto root = unarchivedRoot(data, {});
    if (!root) return root.error();
    if (!root->isValue()) return Error(NSCocoaErrorDomain, kCoderReadCorruptError, "The archive's root holds objects.");
    return root->value();
}

// Keeps the first failure and ignores later ones, so callers may report a consequence of an
// earlier error without hiding its cause. Damage to the list takes precedence over the error
// passed in, since a misread entry often shows up as a wrong type or a missing key.
void KeyedUnarchiver::failWithError(Error error) {
    if (failed_) return;
    failed_ = true;
    error_ = listDamaged() ? damageError() : std::move(error); // the damage came first
}

bool KeyedUnarchiver::listDamaged() const { return list_ && list_->damaged(); }

Error KeyedUnarchiver::damageError() {
    return Error(NSCocoaErrorDomain, kCoderReadCorruptError, "The archive holds a malformed object.");
}

// A damaged list counts as an error even when nothing has called fail yet, so the damage error is
// built on demand in that case.
Error KeyedUnarchiver::error() const { return failed_ || !listDamaged() ? error_ : damageError(); }

void KeyedUnarchiver::fail(const std::string& description) {
    failWithError(Error(NSCocoaErrorDomain, kCoderReadCorruptError, description));
}

void KeyedUnarchiver::wrongType(std::string_view key) {
    fail("The value for key \"" + std::string(key) + "\" has the wrong type.");
}

// Adds to a running total that is never reduced. Plain containers are decoded anew at each
// reference, so sharing multiplies: with ten arrays that each list the next one twice, the last is
// read 512 times. The total stops such growth.
void KeyedUnarchiver::charge(std::size_t weight) {
    work_ += weight;
    if (work_ > workLimit_) fail("The archive expands beyond the decoding limit.");
}

// Finds a key in the current dictionary, or nothing once a failure is recorded. A key starting
// with '$' is looked up as the archiver stored it: "$class" becomes "$$class" and so cannot hit
// the layout's own "$class" field.
std::optional<KeyedUnarchiver::Index> KeyedUnarchiver::entryFor(std::string_view key) const {
    if (failed_ || !current_) return std::nullopt;
    if (!key.empty() && key.front() == '$') return list_->find(*current_, KeyedArchiver::archiveKey(key));
    return list_->find(*current_, key);
}

// Reports presence and not content: a key that refers to the null entry counts as contained. After
// a failure the answer is false for every key.
bool KeyedUnarchiver::containsValueForKey(std::string_view key) const { return entryFor(key).has_value(); }

bool KeyedUnarchiver::isScalar(Index index) const {
    switch (list_->kind(index)) {
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Real:
    case Kind::Text:
    case Kind::Data:
    case Kind::Date: return true;
    default: return false;
    }
}

Value KeyedUnarchiver::scalarValue(Index index) {
    Value value;
    if (!list_->scalar(index, value)) fail("The archive holds text that is not valid.");
    return value;
}

// Resolves a key whether its value is stored inline or by reference. Containers are accepted by
// reference only; an array or dictionary placed directly in the field is a wrong type.
ArchiveNode KeyedUnarchiver::lookup(std::string_view key, bool allowInProgress) {
    auto entry = entryFor(key);
    if (!entry) return {};
    if (list_->kind(*entry) == Kind::UID) return decodeReference(*entry, allowInProgress);
    if (isScalar(*entry)) return scalarValue(*entry);
    wrongType(key);
    return {};
}

ArchiveNode KeyedUnarchiver::decodeReference(Index uidObject, bool allowInProgress) {
    if (list_->kind(uidObject) != Kind::UID) {
        fail("The archive holds a value where a reference belongs.");
        return {};
    }
    return decodeIndex(list_->uid(uidObject), allowInProgress);
}

// Turns a UID into a node through its slot. slot.object is a position in decoded_ counted from 1,
// with 0 for none: the first object created gets 1 and sits at decoded_[0]. Only entries that
// created an object end as Done; plain values and containers go back to Unvisited and are decoded
// again at the next reference.
ArchiveNode KeyedUnarchiver::decodeIndex(std::uint64_t uid, bool allowInProgress) {
    if (failed_) return {};
    if (uid >= count_) {
        fail("The archive refers to an object it does not hold.");
        return {};
    }
    if (uid == 0) return {}; // "$null"
    Slot& slot = slots_[uid];
    if (slot.state == State::Done) {
        // A later reference yields the same instance, which preserves sharing, but it still costs
        // one unit of work.
        charge(1);
        return decoded_[slot.object - 1];
    }
    if (slot.state == State::Busy) {
        // The object returned here exists but its initWithCoder has not finished, so its members
        // may not be set. A container still being decoded has no object in its slot, so a link
        // back to it fails even when in-progress links are allowed.
        if (allowInProgress && slot.object) return decoded_[slot.object - 1];
        fail("The archive links back to an object it is still decoding.");
        return {};
    }
    if (depth_ >= kMaxDepth) {
        fail("The archive nests too deeply.");
        return {};
    }
    // Marked before the entry is read, so that a cycle reached through its members meets Busy
    // instead of recursing.
    slot.state = State::Busy;
    ++depth_;
    ArchiveNode node = decodeEntry(uid, list_->member(objects_, uid));
    --depth_;
    // slots_ is never resized while decoding: the reference stays good.
    slot.state = slot.object ? State::Done : State::Unvisited;
    if (failed_) return {};
    return node;
}

std::optional<std::string> KeyedUnarchiver::classNameOf(Index entry) {
    // Written after an object's fields, so read from the end: a search from the start would
    // read every key of every object entered.
    auto classRef = list_->findLast(entry, "$class");
    // A missing or non-UID class field becomes 0, the null entry, and takes the same failure path
    // as a UID out of range.
    const std::uint64_t uid = classRef && list_->kind(*classRef) == Kind::UID ? list_->uid(*classRef) : 0;
    std::optional<std::string> name;
    if (uid > 0 && uid < count_) {
        // An archive names a few classes for many objects.
        for (const auto& [known, knownName] : classNames_)
            if (known == uid) return knownName;
        const Index classEntry = list_->member(objects_, uid);
        if (auto nameRef = list_->find(classEntry, "$classname")) name = list_->text(*nameRef);
        if (name) classNames_.emplace_back(uid, *name);
    }
    if (!name) fail("The archive holds an object without a valid class.");
    return name;
}

// Decodes one entry of "$objects" by its kind, then by its class name. Built-in classes are
// handled here without consulting the allowed set. A branch that finds its field missing or of the
// wrong kind falls through to the malformed error at the end.
ArchiveNode KeyedUnarchiver::decodeEntry(std::uint64_t uid, Index entry) {
    charge(1);
    if (isScalar(entry)) {
        ArchiveNode node = scalarValue(entry);
        // Long text and bytes cost more than the flat unit: a 6,400-byte string is charged 1 +
        // 100, one of 63 bytes just 1.
        charge((node.value().string().size() + node.value().data().size()) / 64);
        return node;
    }
    if (list_->kind(entry) != Kind::Dictionary) {
        fail("The archive holds a malformed entry.");
        return {};
    }

    auto className = classNameOf(entry);
    if (!className) return {};
    // A set reads as a list of its members, in the archive's order.
    if (*className == "NSArray" || *className == "NSMutableArray" || *className == "NSSet" || *className == "NSMutableSet")
        return decodeArray(entry);
    if (*className == "NSDictionary" || *className == "NSMutableDictionary") return decodeDictionary(entry);
    if (*className == "NSNull") return Value();
    if (*className == "NSDate") {
        auto time = list_->find(entry, "NS.time");
        if (time && (list_->kind(*time) == Kind::Real || list_->kind(*time) == Kind::Integer))
            return Value(Date(list_->kind(*time) == Kind::Real ? list_->real(*time) : double(list_->integer(*time))));
    } else if (*className == "NSData" || *className == "NSMutableData") {
        auto data = list_->find(entry, "NS.data");
        if (data && list_->kind(*data) == Kind::Data) return scalarValue(*data);
    } else if (*className == "NSString" || *className == "NSMutableString") {
        auto string = list_->find(entry, "NS.string");
        if (string && list_->kind(*string) == Kind::Text) return scalarValue(*string);
    } else {
        // Checked before the registry creates anything, so no instance of a class outside the set
        // is constructed.
        if (!allowedClasses_->count(*className)) {
            fail("The archive holds an object of class \"" + *className + "\", which is not allowed here.");
            return {};
        }
        auto object = ArchivableRegistry::create(*className);
        if (!object) {
            fail("The archive holds an object of unknown class \"" + *className + "\".");
            return {};
        }
        // Known before its members are read, so weak links back to it resolve.
        decoded_.push_back(object);
        slots_[uid].object = static_cast<std::uint32_t>(decoded_.size());
        // Keyed reads inside initWithCoder must see this entry's fields. The local copy makes this
        // nest: a member decoded within it switches to its own entry and back before the next
        // field is read.
        const std::optional<Index> outer = current_;
        current_ = entry;
        object->initWithCoder(*this);
        current_ = outer;
        return object;
    }
    fail("The archive holds a malformed \"" + *className + "\".");
    return {};
}

ArchiveNode KeyedUnarchiver::decodeArray(Index entry) {
    auto members = list_->find(entry, "NS.objects");
    if (!members || list_->kind(*members) != Kind::Array) {
        fail("The archive holds an array without members.");
        return {};
    }
    const std::uint64_t n = list_->size(*members);
    ArchiveNode::List list;
    list.reserve(n);
    bool plain = true;
    for (std::uint64_t i = 0; i < n; ++i) {
        list.push_back(decodeReference(list_->member(*members, i), false));
        if (failed_) return {};
        plain = plain && list.back().isValue();
    }
    // A list with at least one object stays a list of nodes. Otherwise it folds into one Value,
    // which lets an enclosing container fold too: [1, [2, 3]] becomes a single Value. An empty
    // array also folds.
    if (!plain) return list;
    Array array;
    array.reserve(n);
    for (ArchiveNode& item : list) array.push_back(item.takeValue());
    return Value(std::move(array));
}

ArchiveNode KeyedUnarchiver::decodeDictionary(Index entry) {
    auto keys = list_->find(entry, "NS.keys");
    auto members = list_->find(entry, "NS.objects");
    if (!keys || !members || list_->kind(*keys) != Kind::Array || list_->kind(*members) != Kind::Array ||
        list_->size(*keys) != list_->size(*members)) {
        fail("The archive holds a malformed dictionary.");
        return {};
    }
    const std::uint64_t n = list_->size(*members);
    ArchiveNode::Map map;
    bool plain = true;
    for (std::uint64_t i = 0; i < n; ++i) {
        ArchiveNode key = decodeReference(list_->member(*keys, i), false);
        if (!failed_ && !key.value().isString()) fail("The archive holds a dictionary key that is not a string.");
        ArchiveNode member = decodeReference(list_->member(*members, i), false);
        if (failed_) return {};
        plain = plain && member.isValue();
        // A repeated key keeps its last member: keys a, b, a with 1, 2, 3 give a = 3 and b = 2. A
        // hint that does not hold costs time, not correctness.
        map.insert_or_assign(map.end(), key.value().string(), std::move(member)); // written in order: the hint holds
    }
    if (!plain) return map;
    Dictionary dict;
    for (auto& [key, item] : map) dict.emplace_hint(dict.end(), key, item.takeValue());
    return Value(std::move(dict));
}

ArchiveNode KeyedUnarchiver::decodeObject(std::string_view key) { return lookup(key, false); }

// Finds the member list of an array or set without decoding any member. An absent key or a null
// reference gives nothing and no error; anything else that is not such a container is a wrong
// type.
std::optional<KeyedUnarchiver::Index> KeyedUnarchiver::arrayMembers(std::string_view key) {
    auto entry = entryFor(key);
    if (!entry) return std::nullopt;
    // An inline value is given count_ as its UID, which is neither 0 nor a valid index, so it
    // drops through to the wrong-type error.
    const std::uint64_t uid = list_->kind(*entry) == Kind::UID ? list_->uid(*entry) : count_;
    if (uid == 0) return std::nullopt; // "$null"
    if (uid < count_) {
        const Index array = list_->member(objects_, uid);
        auto className = list_->kind(array) == Kind::Dictionary ? classNameOf(array) : std::nullopt;
        if (className && (*className == "NSArray" || *className == "NSMutableArray" || *className == "NSSet" ||
                          *className == "NSMutableSet")) {
            auto members = list_->find(array, "NS.objects");
            if (members && list_->kind(*members) == Kind::Array) return members;
        }
    }
    wrongType(key);
    return std::nullopt;
}

std::optional<std::uint64_t> KeyedUnarchiver::countOfArray(std::string_view key) {
    auto members = arrayMembers(key);
    if (!members) return std::nullopt;
    return list_->size(*members);
}

// Makes an entry current without creating an object or touching its slot. A null reference, an
// entry that is not a dictionary, or a class outside the allowed set returns nothing and records
// no failure, unlike decodeEntry, so a caller can skip such members. A returned name means one
// level was pushed.
std::optional<std::string> KeyedUnarchiver::enterEntry(std::uint64_t uid) {
    if (failed_ || uid == 0) return std::nullopt;
    if (uid >= count_) {
        fail("The archive refers to an object it does not hold.");
        return std::nullopt;
    }
    if (entered_.size() >= static_cast<std::size_t>(kMaxDepth)) {
        fail("The archive nests too deeply.");
        return std::nullopt;
    }
    const Index entry = list_->member(objects_, uid);
    if (list_->kind(entry) != Kind::Dictionary) return std::nullopt;
    auto className = classNameOf(entry);
    if (!className || !allowedClasses_->count(*className)) return std::nullopt;
    entered_.push_back(current_);
    current_ = entry;
    return className;
}

std::optional<std::string> KeyedUnarchiver::enterObject(std::string_view key) {
    auto entry = entryFor(key);
    if (!entry) return std::nullopt;
    if (list_->kind(*entry) != Kind::UID) {
        wrongType(key);
        return std::nullopt;
    }
    return enterEntry(list_->uid(*entry));
}

// A position past the end returns nothing without an error, so a loop may simply run until it gets
// no name, provided no earlier member was skipped.
std::optional<std::string> KeyedUnarchiver::enterObject(std::string_view key, std::uint64_t position) {
    auto members = arrayMembers(key);
    if (!members || position >= list_->size(*members)) return std::nullopt;
    const Index member = list_->member(*members, position);
    if (list_->kind(member) != Kind::UID) {
        fail("The archive holds a value where a reference belongs.");
        return std::nullopt;
    }
    return enterEntry(list_->uid(member));
}

// Call once for each enterObject that returned a name. Calling it after one that returned nothing
// would leave the enclosing object instead.
void KeyedUnarchiver::leaveObject() {
    if (entered_.empty()) return;
    current_ = entered_.back();
    entered_.pop_back();
}

// The common path of the typed reads. Plain arrays and dictionaries also pass, as they fold into a
// Value; a container holding objects is a wrong type.
Value KeyedUnarchiver::scalar(std::string_view key) {
    ArchiveNode node = lookup(key, false);
    if (!node.isValue()) wrongType(key);
    return node.takeValue(); // the node is a temporary: no copy of its text or bytes
}

Value KeyedUnarchiver::decodeValue(std::string_view key) { return scalar(key); }

// A null value gives nothing and no error; any other kind than text records a failure. The typed
// reads below follow the same rule.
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

// A stored null and a failed read both return 0, so only the error state tells them apart.
std::int64_t KeyedUnarchiver::decodeInteger(std::string_view key) {
    Value value = scalar(key);
    if (value.isNumber()) return value.integerValue();
    if (!value.isNull()) wrongType(key);
    return 0;
}

// Out-of-range values fail instead of wrapping: 2147483647 is returned, 2147483648 records an
// error and gives 0.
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
