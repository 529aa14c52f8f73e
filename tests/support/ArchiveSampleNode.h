/*
 * Defines a tree node that writes its fields to a keyed archive, reads them back under the same
 * keys, and registers itself by class name. A test builds a graph with make() and adopt(),
 * archives it, then compares what initWithCoder() restored. A parent owns its children through
 * shared pointers while each child points back weakly, so the back link adds no ownership cycle.
 */
#pragma once

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <memory>
#include <string>
#include <vector>

// A small archivable class for tests and fuzzing: owned children, an owning link to a shared
// sub-object, and a weak link back to its parent.
class ArchiveSampleNode : public platform::Archivable {
public:
    std::string name;
    std::int64_t number = 0;
    std::int32_t small = 0;
    double weight = 0;
    bool flag = false;
    std::optional<platform::Data> blob;
    std::optional<platform::Date> when;
    platform::Value tags;
    std::vector<std::shared_ptr<ArchiveSampleNode>> children;
    std::shared_ptr<ArchiveSampleNode> shared;
    std::weak_ptr<ArchiveSampleNode> parent;

    std::string className() const override { return "ArchiveSampleNode"; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override {
        coder.encodeString(name, "name");
        coder.encodeInteger(number, "number");
        coder.encodeInt32(small, "small");
        coder.encodeDouble(weight, "weight");
        coder.encodeBool(flag, "flag");
        coder.encodeData(blob, "blob");
        coder.encodeDate(when, "when");
        coder.encodeValue(tags, "tags");
        coder.encodeObject(platform::ArchiveNode::fromObjects(children), "children");
        coder.encodeObject(shared, "shared");
        // The weak link is locked for the call; a root, or a node whose parent is gone, passes
        // null.
        coder.encodeObject(parent.lock(), "parent");
    }

    // Keys and value types must stay in step with encodeWithCoder. A name that does not decode
    // becomes an empty string, and such children become an empty list.
    void initWithCoder(platform::KeyedUnarchiver& coder) override {
        name = coder.decodeString("name").value_or("");
        number = coder.decodeInteger("number");
        small = coder.decodeInt32("small");
        weight = coder.decodeDouble("weight");
        flag = coder.decodeBool("flag");
        blob = coder.decodeData("blob");
        when = coder.decodeDate("when");
        tags = coder.decodeValue("tags");
        children = coder.decodeArrayOfObjectsOfClass<ArchiveSampleNode>("children").value_or(decltype(children){});
        shared = coder.decodeObjectOfClass<ArchiveSampleNode>("shared");
        // Restored weakly, so something else must own the parent.
        parent = coder.decodeWeakObjectOfClass<ArchiveSampleNode>("parent");
    }

    static std::shared_ptr<ArchiveSampleNode> make(std::string name) {
        auto node = std::make_shared<ArchiveSampleNode>();
        node->name = std::move(name);
        return node;
    }

    // The back link is set first, because the move leaves child null.
    static void adopt(const std::shared_ptr<ArchiveSampleNode>& parent, std::shared_ptr<ArchiveSampleNode> child) {
        child->parent = parent;
        parent->children.push_back(std::move(child));
    }
};

// An inline variable is one object however many sources include this header, so registration runs
// once. The name must equal className().
inline const bool kArchiveSampleNodeRegistered =
    platform::ArchivableRegistry::registerClass<ArchiveSampleNode>("ArchiveSampleNode");
