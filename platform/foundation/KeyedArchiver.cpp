/*
 * Encodes a graph of objects, lists, maps and plain values as a keyed archive in binary property
 * list form. Encoding first flattens the graph into tables: every archived object gets a uid, its
 * index in the object table, while texts are interned and dictionary entries form linked lists in
 * a shared field table. encodeInto then walks these tables twice, once to number the property
 * list's objects and once to write them with the references known. The tables are recycled per
 * thread through spareTables. The call order is construct, encode, then encodeInto, which can no
 * longer intern new text.
 */
#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/BinaryPropertyListWriter.h"

#include <array>
#include <bit>
#include <iterator>
#include <utility>

namespace platform {

// Escapes a caller's key so that it cannot collide with the archive's own entries: "$class"
// becomes "$$class", "name" stays.
std::string KeyedArchiver::archiveKey(std::string_view key) {
    std::string out;
    if (!key.empty() && key.front() == '$') out += '$';
    out += key;
    return out;
}

KeyedArchiver::KeyedArchiver() : KeyedArchiver(Tables{}) {}

// The closing texts are interned now because encodeInto is const and sizes its index by the texts
// present; it needs their ids ready. Interning uses t_, so t_ has to be initialized before
// closing_.
KeyedArchiver::KeyedArchiver(Tables tables)
    : t_(std::move(tables)), closing_{intern("$version"), intern("$archiver"), intern("NSKeyedArchiver"), intern("$top"),
                                      intern("$objects")} {
    // Must be the first object: uid 0 stands for null throughout the encoding methods.
    append({Object::Kind::Text, intern("$null"), kNone});
}

// Clearing leaves the vectors their capacity, which is what makes the spare worth keeping. A table
// missed here would carry entries of one archive into the next.
void KeyedArchiver::Tables::clear() {
    objects.clear();
    fields.clear();
    pool.clear();
    values.clear();
    texts.clear();
    textUids.clear();
    objectUids.clear();
    keepAlive.clear();
    textIndex.clear();
    starts.clear();
    offsets.clear();
}

KeyedArchiver::Tables& KeyedArchiver::spareTables() {
    // One spare per thread, so archives on different threads share nothing and need no lock.
    thread_local Tables spare;
    return spare;
}

Data KeyedArchiver::archivedData(const ArchiveNode& rootObject) {
    Data out;
    archive(rootObject, out);
    return out;
}

void KeyedArchiver::archive(const ArchiveNode& rootObject, Data& out) {
    // An archive made while encoding this one (from an encodeWithCoder) finds the spare empty.
    KeyedArchiver archiver(std::exchange(spareTables(), Tables{}));
    archiver.encodeObject(rootObject, "root");
    archiver.encodeInto(out);
    // Cleared before being handed back, so that the spare does not keep the archived objects alive
    // until the thread's next archive.
    archiver.t_.clear();
    spareTables() = std::move(archiver.t_);
}

std::uint32_t KeyedArchiver::intern(std::string_view text) {
    const std::uint32_t id = t_.texts.intern(text);
    // Text ids run consecutively from 0, so an id equal to the size is a new text. This keeps
    // textUids parallel to the text table, with 0 meaning that the text has no object yet.
    if (id == t_.textUids.size()) t_.textUids.push_back(0);
    return id;
}

std::uint32_t KeyedArchiver::internKey(std::string_view key) {
    return !key.empty() && key.front() == '$' ? intern(archiveKey(key)) : intern(key);
}

// Appends to the dictionary's list or, for a key already present, replaces the value in its old
// position. The search is linear, and entries are later written in list order.
void KeyedArchiver::setEntry(Object& dictionary, std::uint32_t key, Slot value) {
    for (std::uint32_t f = dictionary.first; f != kNone; f = t_.fields[f].next) {
        if (t_.fields[f].key == key) {
            t_.fields[f].value = value;
            return;
        }
    }
    const auto index = static_cast<std::uint32_t>(t_.fields.size());
    t_.fields.push_back({key, kNone, value});
    // An empty dictionary gets its head here; otherwise the former last field is linked to the new
    // one.
    if (dictionary.last == kNone)
        dictionary.first = index;
    else
        t_.fields[dictionary.last].next = index;
    dictionary.last = index;
}

void KeyedArchiver::set(std::string_view key, Slot value) {
    const std::uint32_t id = internKey(key);
    // Entries go to the object being encoded, or to the top dictionary outside any object. The
    // table is indexed only now, after the caller has computed the value, because encoding a value
    // can grow the table and move its elements.
    setEntry(current_ == kTop ? top_ : t_.objects[current_], id, value);
}

void KeyedArchiver::encodeObject(const ArchiveNode& object, std::string_view key) { set(key, uidSlot(reference(object))); }

void KeyedArchiver::encodeString(const std::optional<std::string>& string, std::string_view key) {
    set(key, uidSlot(string ? referenceString(*string) : 0));
}

// Encoded like an array but under the class NSSet; members keep the order given and duplicates are
// not removed.
void KeyedArchiver::encodeSet(const Array& members, std::string_view key) {
    std::vector<std::uint64_t> uids;
    uids.reserve(members.size());
    for (const Value& member : members) uids.push_back(referenceMember(member));
    set(key, uidSlot(appendContainer(uids, nullptr, "NSSet")));
}

void KeyedArchiver::encodeValue(const Value& value, std::string_view key) { set(key, uidSlot(referenceValue(value))); }

// Absent data turns into a null Value and so into a reference to uid 0; the key is still written.
void KeyedArchiver::encodeData(const std::optional<Data>& data, std::string_view key) {
    encodeValue(data ? Value(*data) : Value(), key);
}

void KeyedArchiver::encodeDate(const std::optional<Date>& date, std::string_view key) {
    encodeValue(date ? Value(*date) : Value(), key);
}

// The number is kept in the entry itself and takes no uid, unlike an integer passed to
// encodeValue. The same holds for doubles and booleans.
void KeyedArchiver::encodeInteger(std::int64_t value, std::string_view key) {
    set(key, {Slot::Kind::Integer, 0, static_cast<std::uint64_t>(value)}); // written as a signed 64-bit integer
}

void KeyedArchiver::encodeDouble(double value, std::string_view key) {
    set(key, {Slot::Kind::Real, 0, std::bit_cast<std::uint64_t>(value)});
}

void KeyedArchiver::encodeBool(bool value, std::string_view key) { set(key, {Slot::Kind::Bool, 0, value ? 1u : 0u}); }

// The returned uid is the new object's index. Growing the table can move it, so references to its
// elements must not be held across this call.
std::uint64_t KeyedArchiver::append(Object object) {
    t_.objects.push_back(object);
    return t_.objects.size() - 1;
}

// Copies the items to the end of the pool and describes them by start and count: three items added
// to a pool of 10 give bits 10 and count 3. Callers gather items in a vector of their own first,
// since nested containers add runs to the same pool meanwhile.
KeyedArchiver::Slot KeyedArchiver::run(Slot::Kind kind, const std::vector<std::uint64_t>& items) {
    Slot slot{kind, static_cast<std::uint32_t>(items.size()), t_.pool.size()};
    t_.pool.insert(t_.pool.end(), items.begin(), items.end());
    return slot;
}

// Returns the uid of a node, encoding it if needed. Lists and maps get a new object each time,
// after their members; only nodes that hold objects are looked up by address, so only those can be
// shared or form cycles.
std::uint64_t KeyedArchiver::reference(const ArchiveNode& node) {
    if (node.isObject()) return referenceObject(node.object());
    if (node.isList()) {
        std::vector<std::uint64_t> members;
        members.reserve(node.list().size());
        for (const ArchiveNode& item : node.list()) members.push_back(reference(item));
        return appendContainer(members, nullptr);
    }
    if (node.isMap()) {
        std::vector<std::uint64_t> keys, members;
        keys.reserve(node.map().size());
        members.reserve(node.map().size());
        const ArchiveNode::Map& map = node.map();
        auto ahead = map.begin();
        // Moves ahead to the third entry, so that it stays two in front of the loop; maps of up to
        // two entries start at the end. Prefetches are hints and change only speed, not the
        // output.
        for (int i = 0; i < 2 && ahead != map.end(); ++i) ++ahead;
        for (auto it = map.begin(); it != map.end(); ++it) {
            // In a large map each new key and object misses the cache: their bytes are asked for
            // two entries ahead, their slots (which hashing the key's bytes finds) one ahead, with
            // the slot of the text the object names as its own.
            if (ahead != map.end()) {
                __builtin_prefetch(ahead->first.data());
                if (ahead->second.isObject()) __builtin_prefetch(ahead->second.object().get());
                ++ahead;
            }
            if (auto next = std::next(it); next != map.end()) {
                t_.texts.prefetch(next->first);
                if (const ArchiveNode::Object& object = next->second.object()) {
                    t_.objectUids.prefetch(object.get());
                    if (const std::string_view text = object->textToPrefetch(); !text.empty()) t_.texts.prefetch(text);
                }
            }
            // The key is referenced before its value, and both vectors grow together: position i
            // in one belongs to position i in the other.
            keys.push_back(referenceString(it->first));
            members.push_back(reference(it->second));
        }
        return appendContainer(members, &keys);
    }
    return referenceValue(node.value());
}

// Builds the dictionary that stands for a collection. A null keys pointer means a list; otherwise
// keys and members must have equal length. The class is referenced before the append, so a class
// seen for the first time gets a lower uid than the container.
std::uint64_t KeyedArchiver::appendContainer(const std::vector<std::uint64_t>& members, const std::vector<std::uint64_t>* keys,
                                             std::string_view className) {
    Object dict;
    if (keys) setEntry(dict, intern("NS.keys"), run(Slot::Kind::UIDs, *keys));
    setEntry(dict, intern("NS.objects"), run(Slot::Kind::UIDs, members));
    if (className.empty()) className = keys ? "NSDictionary" : "NSArray";
    setEntry(dict, intern("$class"), uidSlot(referenceClass(std::array{className, std::string_view("NSObject")})));
    return append(dict);
}

// A collection cannot hold "$null": an absent member is the null marker object.
std::uint64_t KeyedArchiver::referenceMember(const Value& value) {
    if (!value.isNull()) return referenceValue(value);
    // Each null member gets a marker object, while the class entry behind the markers is written
    // once and shared.
    Object marker;
    setEntry(marker, intern("$class"),
             uidSlot(referenceClass(std::array{std::string_view("NSNull"), std::string_view("NSObject")})));
    return append(marker);
}

std::uint64_t KeyedArchiver::referenceValue(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null: return 0;
    case Value::Type::String: return referenceString(value.string());
    case Value::Type::Bool:
    case Value::Type::Integer:
    case Value::Type::Real:
    case Value::Type::Data:
        // The value is stored in its own table and the object holds the index. Equal numbers or
        // data are not merged; each call adds an object.
        t_.values.push_back(value);
        return append({Object::Kind::Value, static_cast<std::uint32_t>(t_.values.size() - 1), kNone});
    case Value::Type::Date: {
        // A date becomes a small dictionary with its seconds since the reference date and a class,
        // not a native property list date.
        Object dict;
        setEntry(dict, intern("NS.time"),
                 {Slot::Kind::Real, 0, std::bit_cast<std::uint64_t>(value.dateValue()->timeIntervalSinceReferenceDate())});
        setEntry(dict, intern("$class"),
                 uidSlot(referenceClass(std::array{std::string_view("NSDate"), std::string_view("NSObject")})));
        return append(dict);
    }
    case Value::Type::Array: {
        std::vector<std::uint64_t> members;
        members.reserve(value.array().size());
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
    // An object met before, even one still being encoded, yields its uid at once; this ends cycles
    // and keeps shared objects single.
    if (const std::uint64_t known = t_.objectUids.find(object.get()); known != AddressTable::kMissing) return known;

    // Registered before its members are written, so links back to it (cycles) find it.
    const std::uint64_t uid = append(Object{});
    t_.objectUids.insert(object.get(), uid);
    // Objects are recognized by address. Holding each one prevents a temporary made during
    // encoding from being freed and its address reused, which would make a different object look
    // already archived.
    t_.keepAlive.push_back(object);

    // encodeWithCoder may encode further objects and so re-enter this method. Saving current_ on
    // the call stack sends later entries back to the outer object.
    const std::size_t outer = current_;
    current_ = uid;
    object->encodeWithCoder(*this);
    current_ = outer;
    const std::uint64_t classUid = referenceClass(object->classHierarchy());
    // Looked up after encoding: the object table may have moved.
    setEntry(t_.objects[uid], intern("$class"), uidSlot(classUid));
    return uid;
}

std::uint64_t KeyedArchiver::referenceString(std::string_view string) {
    const std::uint32_t id = intern(string);
    // Equal strings share one object. 0 can serve as "none yet" because that uid belongs to the
    // null object.
    if (t_.textUids[id] == 0) t_.textUids[id] = append({Object::Kind::Text, id, kNone});
    return t_.textUids[id];
}

template <typename Names>
std::uint64_t KeyedArchiver::referenceClass(const Names& hierarchy) {
    // An empty hierarchy is named NSObject, though its class list stays empty.
    const std::uint32_t name = intern(std::empty(hierarchy) ? std::string_view("NSObject") : *std::begin(hierarchy));
    // Found by the first name alone, so the hierarchy given first for a name is the one written
    // for all objects of that name.
    if (auto it = classUids_.find(name); it != classUids_.end()) return it->second;
    std::vector<std::uint64_t> classes;
    for (const auto& c : hierarchy) classes.push_back(intern(c));
    Object dict;
    // The names are stored as text ids, not uids: they are written as strings directly inside the
    // array.
    setEntry(dict, intern("$classes"), run(Slot::Kind::Texts, classes));
    setEntry(dict, intern("$classname"), {Slot::Kind::Text, 0, name});
    const std::uint64_t uid = append(dict);
    classUids_.emplace(name, uid);
    return uid;
}

// The property list's objects are numbered depth first: a container, then those of its keys
// and members not written before (each text is written once), then its members' own contents.
// A first pass numbers them; the second writes each in its turn, its references computed from
// the first pass's numbers.
struct KeyedArchiver::Numbering {
    static constexpr std::uint64_t kUnset = UINT64_MAX;
    std::vector<std::uint64_t> textIndex; // by text id, once numbered
    // The number the next written object will take; both passes must advance it identically, or
    // references would point to the wrong objects.
    std::uint64_t next = 0;
    std::size_t bytes = 0; // about the size of the objects, to reserve the output

    // The number of a text at this point of the walk: new ones take the next number.
    std::uint64_t text(std::uint32_t id, std::size_t length, bool numbering) {
        if (numbering && textIndex[id] == kUnset) {
            textIndex[id] = next;
            bytes += length + 3;
        }
        // True just where the text is first written, in either pass. A new text at 7 takes 7 and
        // moves next to 8; met again at 20, it still answers 7 and next stays.
        if (textIndex[id] == next) ++next;
        return textIndex[id];
    }
};

class KeyedArchiver::Layout {
public:
    // A null writer selects the numbering pass, otherwise the writing pass. Both run the same code
    // so that their numbers agree.
    Layout(const KeyedArchiver& archiver, Numbering& numbering, BinaryPropertyListWriter* out)
        : a_(archiver), n_(numbering), out_(out) {}

    void text(std::uint32_t id) {
        // Decided before the call below, which moves next on and would hide that the text is new.
        const bool isNew = n_.textIndex[id] == n_.next || (!out_ && n_.textIndex[id] == Numbering::kUnset);
        n_.text(id, a_.t_.texts.text(id).size(), !out_);
        if (isNew && out_) {
            out_->begin();
            out_->text(a_.t_.texts.text(id));
        }
    }

    void plain(const Value& value) {
        ++n_.next;
        // These byte counts are estimates that matter only in the first pass, since the writer is
        // created with the total right after it.
        n_.bytes += 10;
        if (!out_) {
            if (value.isData()) n_.bytes += value.data().size();
            return;
        }
        out_->begin();
        out_->value(value);
    }

    void slot(const Slot& s) {
        using Kind = Slot::Kind;
        if (s.kind == Kind::Text) return text(static_cast<std::uint32_t>(s.bits));
        // Every slot but a text takes a number of its own; equal integers or uids are written
        // again each time.
        ++n_.next;
        n_.bytes += 10;
        if (out_) {
            out_->begin();
            switch (s.kind) {
            case Kind::UID: out_->uid(s.bits); break;
            case Kind::Integer: out_->integer(s.bits); break;
            case Kind::Real: out_->real(std::bit_cast<double>(s.bits)); break;
            case Kind::Bool: out_->boolean(s.bits != 0); break;
            case Kind::UIDs:
            case Kind::Texts: {
                out_->array(s.count);
                // A run of UIDs is written as the objects just after the array, in order.
                std::uint64_t member = n_.next;
                // With the array at 40 and three uids, next is already 41, so the references are
                // 41, 42 and 43. Texts may have been written long before, so theirs are looked up.
                for (std::uint32_t i = 0; i < s.count; ++i)
                    out_->reference(s.kind == Kind::UIDs ? member++ : n_.textIndex[a_.t_.pool[s.bits + i]]);
                break;
            }
            case Kind::Text: break;
            }
        }
        if (s.kind == Kind::UIDs) {
            // Writes the uid objects promised by the array's references; nothing else may be
            // written between the array and them.
            for (std::uint32_t i = 0; i < s.count; ++i) slot(uidSlot(a_.t_.pool[s.bits + i]));
        } else if (s.kind == Kind::Texts) {
            n_.bytes += 8 * s.count;
            for (std::uint32_t i = 0; i < s.count; ++i) text(static_cast<std::uint32_t>(a_.t_.pool[s.bits + i]));
        }
    }

    // The number a slot starting at `at` takes, and the number after it.
    std::uint64_t numberOf(const Slot& s, std::uint64_t& at) const {
        // Predicts what slot() will write without writing it, so the two must advance in step. A
        // run of 3 uids at 50 answers 50 and moves the position to 54: the array and its three
        // members.
        if (s.kind == Slot::Kind::Text) {
            const std::uint64_t index = n_.textIndex[s.bits];
            // Equal to the current position means that the text will be written here for the first
            // time; otherwise it lies earlier and takes no number.
            if (index == at) ++at;
            return index;
        }
        const std::uint64_t index = at++;
        if (s.kind == Slot::Kind::UIDs) at += s.count;
        if (s.kind == Slot::Kind::Texts)
            for (std::uint32_t i = 0; i < s.count; ++i)
                if (n_.textIndex[a_.t_.pool[s.bits + i]] == at) ++at;
        return index;
    }

    // Writes the references to all keys, then those to all values, ahead of the objects
    // themselves. These numbers are only known after the numbering pass, which is why nothing is
    // computed without a writer.
    void dictionary(const Object& dict) {
        std::uint64_t count = 0;
        for (std::uint32_t f = dict.first; f != kNone; f = a_.t_.fields[f].next) ++count;
        ++n_.next;
        n_.bytes += 10 + 16 * count;
        if (out_) {
            out_->begin();
            out_->dictionary(count);
            // A local position runs ahead while next stays put. With the dictionary at 10, a new
            // key, a key already at 4 and two integer values, the references are 11, 4, 12 and 13.
            std::uint64_t at = n_.next;
            for (std::uint32_t f = dict.first; f != kNone; f = a_.t_.fields[f].next) {
                const std::uint64_t key = n_.textIndex[a_.t_.fields[f].key];
                if (key == at) ++at;
                out_->reference(key);
            }
            for (std::uint32_t f = dict.first; f != kNone; f = a_.t_.fields[f].next)
                out_->reference(numberOf(a_.t_.fields[f].value, at));
        }
        // Same order as the references above: all keys, then all values with their contents.
        for (std::uint32_t f = dict.first; f != kNone; f = a_.t_.fields[f].next) text(a_.t_.fields[f].key);
        for (std::uint32_t f = dict.first; f != kNone; f = a_.t_.fields[f].next) slot(a_.t_.fields[f].value);
    }

    void object(const Object& o) {
        // The meaning of first depends on the kind: a text id, an index into the values, or the
        // head of a field list.
        switch (o.kind) {
        case Object::Kind::Text: return text(o.first);
        case Object::Kind::Value: return plain(a_.t_.values[o.first]);
        case Object::Kind::Dictionary: return dictionary(o);
        }
    }

private:
    const KeyedArchiver& a_;
    Numbering& n_;
    BinaryPropertyListWriter* out_;
};

Data KeyedArchiver::encodedData() const {
    Data out;
    encodeInto(out);
    return out;
}

void KeyedArchiver::encodeInto(Data& output) const {
    // Plain names rather than a structured binding: lambdas below capture them, which clang
    // before 16 refuses for bindings.
    const std::uint32_t version = closing_[0], archiver = closing_[1], name = closing_[2], top = closing_[3],
                        objects = closing_[4];

    // The root dictionary first, then its keys and values in turn, "$objects" last.
    Numbering numbering;
    // Borrows the table's vector to reuse its capacity; it is swapped back at the end.
    numbering.textIndex.swap(t_.textIndex);
    numbering.textIndex.assign(t_.texts.size(), Numbering::kUnset);
    // Four key references followed by four value references, so entry i fills places i and i + 4.
    std::array<std::uint64_t, 8> rootRefs{};
    std::vector<std::uint64_t>& starts = t_.starts;
    starts.assign(t_.objects.size(), 0);
    auto walk = [&](BinaryPropertyListWriter* out) {
        Layout layout(*this, numbering, out);
        // Both passes count from 0, but the text numbers are kept from the first to the second.
        numbering.next = 0;
        if (out) {
            out->begin();
            out->dictionary(4);
            // Filled in by the numbering pass. The root is written before its contents, so its
            // references could not be known in a single pass.
            for (std::uint64_t ref : rootRefs) out->reference(ref);
        }
        ++numbering.next;
        auto entry = [&](std::size_t i, std::uint32_t key, auto&& value) {
            layout.text(key);
            rootRefs[i] = numbering.textIndex[key];
            // The value is the next object written after the key, so its number is noted before
            // value() runs.
            rootRefs[i + 4] = numbering.next;
            value();
        };
        entry(0, version, [&] { layout.slot({Slot::Kind::Integer, 0, 100000}); });
        entry(1, archiver, [&] {
            layout.text(name);
            // A text's number comes from the index, because a text written earlier would not take
            // the next number.
            rootRefs[5] = numbering.textIndex[name];
        });
        entry(2, top, [&] { layout.dictionary(top_); });
        entry(3, objects, [&] {
            numbering.bytes += 10 + 8 * t_.objects.size();
            if (out) {
                out->begin();
                out->array(t_.objects.size());
                // The array lists objects in uid order, so a uid written in the archive is a
                // position in this array.
                for (std::uint64_t start : starts) out->reference(start);
            }
            ++numbering.next;
            for (std::size_t i = 0; i < t_.objects.size(); ++i) {
                const Object& o = t_.objects[i];
                // A text already written, for example as a key or class name, is referred to where
                // it stands; any other object begins at the next number.
                starts[i] = o.kind == Object::Kind::Text && numbering.textIndex[o.first] != Numbering::kUnset
                                ? numbering.textIndex[o.first]
                                : numbering.next;
                layout.object(o);
            }
        });
    };
    walk(nullptr);
    // The writer is given the object count and estimated size up front, both known from the first
    // walk. It takes over output's buffer, which comes back with the finished list.
    BinaryPropertyListWriter out(numbering.next, numbering.bytes, &t_.offsets, std::move(output));
    walk(&out);
    numbering.textIndex.swap(t_.textIndex);
    output = std::move(out).finish();
}

} // namespace platform
