#pragma once

#include "platform/foundation/AddressTable.h"
#include "platform/foundation/ArchiveNode.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TextTable.h"
#include "platform/foundation/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Writes the platform's keyed-archive layout: a binary property list whose "$objects" table
// holds every object once, linked by UID references; "$top" names the root.
// Calls made outside encodeWithCoder write into "$top".
class KeyedArchiver {
public:
    KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // The archive of one root: an object, plain values, or arrays and dictionaries of objects.
    static Data archivedData(const ArchiveNode& rootObject);
    // The same into `out`, reusing its storage: a caller that saves again and again keeps one
    // buffer rather than mapping fresh memory for each archive.
    static void archive(const ArchiveNode& rootObject, Data& out);

    // Objects are written once: encoding the same object again refers to the first copy.
    void encodeObject(const ArchiveNode& object, std::string_view key);
    void encodeString(const std::optional<std::string>& string, std::string_view key); // absent writes null
    void encodeValue(const Value& value, std::string_view key);
    // An unordered set of plain values (NSSet); it reads back as an array.
    void encodeSet(const Array& members, std::string_view key);
    void encodeData(const std::optional<Data>& data, std::string_view key);
    void encodeDate(const std::optional<Date>& date, std::string_view key);
    void encodeInteger(std::int64_t value, std::string_view key);
    void encodeInt(int value, std::string_view key) { encodeInteger(value, key); }
    void encodeInt32(std::int32_t value, std::string_view key) { encodeInteger(value, key); }
    void encodeInt64(std::int64_t value, std::string_view key) { encodeInteger(value, key); }
    void encodeDouble(double value, std::string_view key);
    void encodeFloat(float value, std::string_view key) { encodeDouble(value, key); }
    void encodeBool(bool value, std::string_view key);

    // The dictionary key under which a class's key is stored: archive keys of the layout itself
    // start with '$', so a class key that does gets one more.
    static std::string archiveKey(std::string_view key);

    // The archive so far, closed with "$archiver", "$version", "$top" and "$objects".
    Data encodedData() const;
    void encodeInto(Data& out) const;

private:
    // A value stored under a key: plain ones inline, objects by reference, and the lists of
    // containers and class records as runs of the shared pool.
    struct Slot {
        enum class Kind : std::uint8_t { UID, Integer, Real, Bool, Text, UIDs, Texts };
        Kind kind = Kind::UID;
        std::uint32_t count = 0; // UIDs, Texts: the run's length
        std::uint64_t bits = 0;  // UID; Integer, Real: the bits; Bool; Text: its id; UIDs, Texts: the run's start
    };
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Field {
        std::uint32_t key;          // a text id
        std::uint32_t next = kNone; // the dictionary's next field, in the order first set
        Slot value;
    };
    // An entry of "$objects": a text, a plain value, or a dictionary of fields.
    struct Object {
        enum class Kind : std::uint8_t { Text, Value, Dictionary };
        Kind kind = Kind::Dictionary;
        std::uint32_t first = kNone; // Text: its id; Value: its index in values_; Dictionary: its first field
        std::uint32_t last = kNone;  // Dictionary: its last field
    };
    struct Numbering;
    class Layout;

    std::uint64_t reference(const ArchiveNode& node);
    std::uint64_t referenceValue(const Value& value);
    std::uint64_t referenceMember(const Value& value);
    std::uint64_t referenceObject(const ArchiveNode::Object& object);
    std::uint64_t referenceString(std::string_view string);
    template <typename Names>
    std::uint64_t referenceClass(const Names& hierarchy);
    std::uint64_t append(Object object); // adds to "$objects", returns its UID
    // An NSArray, or with keys an NSDictionary, of the given members.
    std::uint64_t appendContainer(const std::vector<std::uint64_t>& members, const std::vector<std::uint64_t>* keys,
                                  std::string_view className = {});
    Slot run(Slot::Kind kind, const std::vector<std::uint64_t>& items);
    std::uint32_t intern(std::string_view text);
    std::uint32_t internKey(std::string_view key); // as archiveKey() stores it
    // Sets a key of the dictionary that keyed calls write into; a key set again is replaced.
    void set(std::string_view key, Slot value);
    void setEntry(Object& dictionary, std::uint32_t key, Slot value);
    static Slot uidSlot(std::uint64_t uid) { return {Slot::Kind::UID, 0, uid}; }

    // "$objects" and "$top" as plain tables, written straight into the output at the end:
    // saving stays linear in the number of objects.
    struct Tables {
        std::vector<Object> objects;
        std::vector<Field> fields;
        std::vector<std::uint64_t> pool; // runs of UIDs and text ids
        std::vector<Value> values;
        TextTable texts;                                               // every text once: keys, class names and strings
        std::vector<std::uint64_t> textUids;                           // by text id: its string object in "$objects", 0 for none
        AddressTable objectUids;                                       // by the object's address
        std::vector<ArchiveNode::Object> keepAlive;                    // so a freed object's address is never reused mid-archive
        mutable std::vector<std::uint64_t> textIndex, starts, offsets; // encodedData()'s numbering and output
        void clear();                                                  // empties every table, keeping its storage
    };
    // Tables whose storage archivedData() keeps from one archive to the next on a thread: the data
    // cache saves its index every minute, and fresh tables each time cost a page fault per 4 KB.
    static Tables& spareTables();
    explicit KeyedArchiver(Tables tables);

    static constexpr std::size_t kTop = SIZE_MAX;
    Tables t_;
    Object top_;
    std::size_t current_ = kTop; // the object whose keys keyed calls write, by index: objects grows
    std::unordered_map<std::uint32_t, std::uint64_t> classUids_; // by the class name's text id
    // The texts of the closing entries: "$version", "$archiver", its value, "$top", "$objects".
    std::array<std::uint32_t, 5> closing_;
};

} // namespace platform
