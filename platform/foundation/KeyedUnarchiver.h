#pragma once

#include "platform/foundation/ArchiveNode.h"
#include "platform/foundation/BinaryPropertyListReader.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Reads the platform's keyed-archive layout. Input is untrusted: any malformed part makes the
// decode fail with an error (domain "NSCocoaErrorDomain", code 4864), and only classes named in
// the allowed set are ever instantiated (arrays, dictionaries, strings, numbers, data and dates
// are always allowed).
//
// Links: decodeObject and the ...OfClass reads own what they return, so they refuse a link back
// to an object whose decoding is still in progress (that would be a strong cycle). A link that
// may point back up the graph is read with decodeWeakObjectOfClass.
class KeyedUnarchiver {
public:
    using ClassSet = std::set<std::string, std::less<>>;

    static Result<ArchiveNode> unarchivedRoot(const Data& data, const ClassSet& allowedClasses);
    static Result<std::shared_ptr<Archivable>> unarchiveObject(const Data& data, const ClassSet& allowedClasses);
    static Result<Value> unarchiveValue(const Data& data); // a root of plain values

    // Opens an archive; keyed reads then come from "$top" until an object is being decoded.
    // A malformed envelope leaves the unarchiver failed.
    KeyedUnarchiver(Data data, ClassSet allowedClasses);
    // Reads bytes and a class set the caller keeps alive for the unarchiver's life: bulk readers
    // open thousands of archives against one set.
    KeyedUnarchiver(std::span<const std::uint8_t> bytes, const ClassSet& allowedClasses);
    KeyedUnarchiver(std::span<const std::uint8_t> bytes, ClassSet&& allowedClasses) = delete; // would dangle
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    bool containsValueForKey(std::string_view key) const;

    ArchiveNode decodeObject(std::string_view key);
    Value decodeValue(std::string_view key); // plain values only
    std::optional<std::string> decodeString(std::string_view key);
    std::optional<Data> decodeData(std::string_view key);
    std::optional<Date> decodeDate(std::string_view key);
    std::int64_t decodeInteger(std::string_view key);
    std::int64_t decodeInt64(std::string_view key) { return decodeInteger(key); }
    std::int32_t decodeInt32(std::string_view key);
    int decodeInt(std::string_view key) { return decodeInt32(key); }
    double decodeDouble(std::string_view key);
    float decodeFloat(std::string_view key) { return static_cast<float>(decodeDouble(key)); }
    bool decodeBool(std::string_view key);

    template <typename T>
    std::shared_ptr<T> decodeObjectOfClass(std::string_view key) {
        return linked<T>(decodeObject(key), key);
    }
    template <typename T>
    std::weak_ptr<T> decodeWeakObjectOfClass(std::string_view key) {
        return linked<T>(lookup(key, true), key);
    }
    // Absent when the key holds nothing.
    template <typename T>
    std::optional<std::vector<std::shared_ptr<T>>> decodeArrayOfObjectsOfClass(std::string_view key) {
        ArchiveNode node = decodeObject(key);
        if (node.isNull()) return std::nullopt;
        std::vector<std::shared_ptr<T>> out;
        if (node.isValue() && node.value().isArray() && node.value().count() == 0) return out;
        if (!node.isList()) {
            wrongType(key);
            return std::nullopt;
        }
        for (const ArchiveNode& item : node.list()) {
            auto object = item.objectAs<T>();
            if (!object) {
                wrongType(key);
                return std::nullopt;
            }
            out.push_back(std::move(object));
        }
        return out;
    }
    template <typename T>
    std::optional<std::map<std::string, std::shared_ptr<T>, std::less<>>> decodeDictionaryOfObjectsOfClass(std::string_view key) {
        ArchiveNode node = decodeObject(key);
        if (node.isNull()) return std::nullopt;
        std::map<std::string, std::shared_ptr<T>, std::less<>> out;
        if (node.isValue() && node.value().isDictionary() && node.value().count() == 0) return out;
        if (!node.isMap()) {
            wrongType(key);
            return std::nullopt;
        }
        for (const auto& [name, item] : node.map()) {
            auto object = item.template objectAs<T>();
            if (!object) {
                wrongType(key);
                return std::nullopt;
            }
            out.emplace(name, std::move(object));
        }
        return out;
    }

    // A reader that needs a few fields of a large archive reads them without making its objects:
    // keyed reads come from the object under `key` (or at `position` of the array under it) until
    // leaveObject. Answers its class; none, with nothing entered, when there is nothing there or
    // no object of an allowed class (a malformed reference or array also fails the decode).
    std::optional<std::string> enterObject(std::string_view key);
    std::optional<std::string> enterObject(std::string_view key, std::uint64_t position);
    void leaveObject();
    // The members of the array under `key`; none when the key holds nothing (or, failing the
    // decode, no array).
    std::optional<std::uint64_t> countOfArray(std::string_view key);

    // Fails the whole decode; the first error is the one reported. A malformed object met by any
    // read fails it too: the archive is checked as it is read.
    void failWithError(Error error);
    bool hasFailed() const { return failed_ || listDamaged(); }
    Error error() const;

    static constexpr int kMaxDepth = 256; // nested objects and containers
    // Decoded values, shared ones counted per use, beyond the references the archive holds: an
    // archive without sharing decodes in about that much work at any size.
    static constexpr std::size_t kMaxWork = std::size_t(1) << 20;

private:
    // Only objects are kept once decoded (they have an identity); plain values and containers
    // are decoded again at each use, so nothing is held per entry of "$objects" but its state.
    enum class State : std::uint8_t { Unvisited, Busy, Done };
    struct Slot {
        State state = State::Unvisited;
        std::uint32_t object = 0; // Busy or Done with an object: its place in decoded_, plus one
    };

    using Index = BinaryPropertyListReader::Index;
    void open(std::span<const std::uint8_t> bytes);
    void fail(const std::string& description);
    bool listDamaged() const;
    static Error damageError();
    void wrongType(std::string_view key);
    template <typename T>
    std::shared_ptr<T> linked(const ArchiveNode& node, std::string_view key) {
        if (node.isNull()) return nullptr;
        auto object = node.objectAs<T>();
        if (!object) wrongType(key);
        return object;
    }

    ArchiveNode lookup(std::string_view key, bool allowInProgress);
    std::optional<Index> arrayMembers(std::string_view key); // "NS.objects" of the array under key
    std::optional<std::string> enterEntry(std::uint64_t uid);
    std::optional<Index> entryFor(std::string_view key) const; // in the current dictionary
    bool isScalar(Index index) const;
    Value scalarValue(Index index);
    ArchiveNode decodeReference(Index uidObject, bool allowInProgress);
    ArchiveNode decodeIndex(std::uint64_t uid, bool allowInProgress);
    ArchiveNode decodeEntry(std::uint64_t uid, Index entry);
    std::optional<std::string> classNameOf(Index entry);
    ArchiveNode decodeArray(Index entry);
    ArchiveNode decodeDictionary(Index entry);
    Value scalar(std::string_view key);
    void charge(std::size_t weight);

    Data owned_; // the bytes, unless the caller keeps them
    std::optional<BinaryPropertyListReader> list_;
    Index objects_ = 0; // the "$objects" array
    std::uint64_t count_ = 0;
    std::optional<Index> current_; // the dictionary keyed reads come from
    ClassSet ownedClasses_;        // unless the caller keeps the set
    const ClassSet* allowedClasses_ = &ownedClasses_;
    std::vector<std::optional<Index>> entered_;                     // where keyed reads came from before each enterObject
    std::vector<Slot> slots_;                                       // by UID
    std::vector<ArchiveNode::Object> decoded_;                      // the objects decoded so far
    std::vector<std::pair<std::uint64_t, std::string>> classNames_; // by the UID of their "$classname" entry
    int depth_ = 0;
    std::size_t work_ = 0, workLimit_ = kMaxWork;
    bool failed_ = false;
    Error error_;
};

} // namespace platform
