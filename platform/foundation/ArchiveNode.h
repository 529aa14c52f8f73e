#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"

#include <concepts>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace platform {

// What a keyed archive holds under a key or as its root: a plain value, an archivable object,
// or an array or dictionary whose members may be objects. A decoded subtree that holds no
// objects comes back as one plain Value.
class ArchiveNode {
public:
    using Object = std::shared_ptr<Archivable>;
    using List = std::vector<ArchiveNode>;
    using Map = std::map<std::string, ArchiveNode, std::less<>>;

    ArchiveNode() = default;
    ArchiveNode(std::nullptr_t) {}
    ArchiveNode(Value value) : v_(std::move(value)) {}
    ArchiveNode(Object object);
    template <typename T>
    requires std::derived_from<T, Archivable> ArchiveNode(std::shared_ptr<T> object) : ArchiveNode(Object(std::move(object))) {}
    ArchiveNode(List list) : v_(std::move(list)) {}
    ArchiveNode(Map map) : v_(std::move(map)) {}

    template <typename T>
    static ArchiveNode fromObjects(const std::vector<std::shared_ptr<T>>& objects) {
        List list(objects.begin(), objects.end());
        return ArchiveNode(std::move(list));
    }
    template <typename T, typename Compare>
    static ArchiveNode fromObjectMap(const std::map<std::string, std::shared_ptr<T>, Compare>& objects) {
        Map map;
        for (const auto& [key, object] : objects) map.emplace(key, ArchiveNode(object));
        return ArchiveNode(std::move(map));
    }

    bool isNull() const { return isValue() && value().isNull(); }
    bool isValue() const { return v_.index() == 0; }
    bool isObject() const { return v_.index() == 1; }
    bool isList() const { return v_.index() == 2; }
    bool isMap() const { return v_.index() == 3; }

    const Value& value() const;   // null unless a plain value
    const Object& object() const; // nullptr unless an object
    const List& list() const;     // empty unless a list holding objects
    const Map& map() const;       // empty unless a map holding objects
    Value takeValue();            // moves the plain value out; null unless a plain value

    template <typename T>
    std::shared_ptr<T> objectAs() const {
        return std::dynamic_pointer_cast<T>(object());
    }

private:
    std::variant<Value, Object, List, Map> v_;
};

} // namespace platform
