#pragma once

#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ManagedObject;

enum class AttributeType { Integer16, Integer32, Integer64, Double, Float, Boolean, String, Date, Binary };

struct AttributeDescription {
    std::string name;
    AttributeType type = AttributeType::String;
    bool indexed = false;
};

// A to-one relationship is stored as a reference in its own entity's rows; a to-many
// relationship is read back through the to-one inverse it must name.
struct RelationshipDescription {
    std::string name;
    std::string destinationEntity;
    std::string inverseName;
    bool toMany = false;
};

// One entity of a model, declared in code. The factory makes the entity's own object class.
class EntityDescription {
public:
    using Factory = std::function<std::shared_ptr<ManagedObject>()>;

    EntityDescription(std::string name, std::vector<AttributeDescription> attributes,
                      std::vector<RelationshipDescription> relationships = {}, Factory factory = {});

    const std::string& name() const { return name_; }
    const std::vector<AttributeDescription>& attributes() const { return attributes_; }
    const std::vector<RelationshipDescription>& relationships() const { return relationships_; }
    const AttributeDescription* attributeNamed(std::string_view name) const;
    const RelationshipDescription* relationshipNamed(std::string_view name) const;

    std::shared_ptr<ManagedObject> makeObject() const;

    // An index over several attributes in this order, for a sort on all of them; like every
    // index, no part of the shape.
    void addCompoundIndex(std::vector<std::string> attributeNames) { compoundIndexes_.push_back(std::move(attributeNames)); }
    const std::vector<std::vector<std::string>>& compoundIndexes() const { return compoundIndexes_; }
    // The store keeps the number of rows of each value of this attribute as rows change, so a
    // count of every row, or of the rows of each value, reads no row. No part of the shape.
    void setCountedAttribute(std::string name) { countedAttribute_ = std::move(name); }
    const std::optional<std::string>& countedAttribute() const { return countedAttribute_; }

    // Converts a value to the attribute's storage type; null stays null.
    static Value coerced(const Value& value, AttributeType type);
    // A fixed text of the entity's shape, part of the model's version hash.
    std::string shapeDescription() const;

private:
    std::string name_;
    std::vector<AttributeDescription> attributes_;
    std::vector<RelationshipDescription> relationships_;
    std::vector<std::vector<std::string>> compoundIndexes_;
    std::optional<std::string> countedAttribute_;
    Factory factory_;
};

} // namespace platform
