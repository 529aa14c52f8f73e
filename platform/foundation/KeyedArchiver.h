#pragma once

#include "platform/foundation/ArchiveNode.h"
#include "platform/foundation/BinaryPropertyListWriter.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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

private:
    std::uint64_t reference(const ArchiveNode& node);
    std::uint64_t referenceValue(const Value& value);
    std::uint64_t referenceMember(const Value& value);
    std::uint64_t referenceObject(const ArchiveNode::Object& object);
    std::uint64_t referenceString(const std::string& string);
    std::uint64_t referenceClass(const std::vector<std::string>& hierarchy);
    using Item = BinaryPropertyListWriter::Item;
    std::uint64_t append(Item item); // adds to "$objects", returns its UID
    // An NSArray, or with keys an NSDictionary, of the given members.
    std::uint64_t appendContainer(const std::vector<std::uint64_t>& members, const std::vector<std::uint64_t>* keys,
                                  const char* className = nullptr);
    // Sets a key of the dictionary that keyed calls write into; a key set again is replaced.
    void set(std::string_view key, Item item);
    static void setEntry(Item& dictionary, std::string key, Item item);

    // "$objects" and "$top", built as the writer's items: no library node is made, so saving
    // stays linear in the number of objects.
    static constexpr std::size_t kTop = SIZE_MAX;
    std::vector<Item> objects_;
    Item top_ = Item::dictionary();
    std::size_t current_ = kTop; // the object whose keys keyed calls write, by index: objects_ grows
    std::map<const Archivable*, std::uint64_t> objectUids_;
    std::vector<ArchiveNode::Object> keepAlive_; // so a freed object's address is never reused mid-archive
    std::map<std::string, std::uint64_t, std::less<>> stringUids_;
    std::map<std::string, std::uint64_t, std::less<>> classUids_;
};

} // namespace platform
