/*
 * Finds attributes and relationships by scanning the lists given at construction, makes objects
 * through the factory, and converts values to a storage type. The shape text is built from the
 * same lists in declaration order, so reordering attributes changes it just as renaming one does.
 */
#include "platform/data/EntityDescription.h"

#include "platform/data/ManagedObject.h"

namespace platform {

EntityDescription::EntityDescription(std::string name, std::vector<AttributeDescription> attributes,
                                     std::vector<RelationshipDescription> relationships, Factory factory)
    : name_(std::move(name)), attributes_(std::move(attributes)), relationships_(std::move(relationships)),
      factory_(std::move(factory)) {}

// The pointer leads into this entity's own list and must not outlive the entity; the first match
// wins when a name occurs twice.
const AttributeDescription* EntityDescription::attributeNamed(std::string_view name) const {
    for (const auto& attribute : attributes_)
        if (attribute.name == name) return &attribute;
    return nullptr;
}

const RelationshipDescription* EntityDescription::relationshipNamed(std::string_view name) const {
    for (const auto& relationship : relationships_)
        if (relationship.name == name) return &relationship;
    return nullptr;
}

std::shared_ptr<ManagedObject> EntityDescription::makeObject() const {
    if (factory_) return factory_();
    return std::make_shared<ManagedObject>();
}

Value EntityDescription::coerced(const Value& value, AttributeType type) {
    if (value.isNull()) return value;
    switch (type) {
    // The three widths share one conversion; nothing here narrows the value to 16 or 32 bits.
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64: return Value(value.integerValue());
    case AttributeType::Double:
    case AttributeType::Float: return Value(value.doubleValue());
    case AttributeType::Boolean: return Value(value.boolValue());
    case AttributeType::String:
        if (auto text = value.stringValue()) return Value(*text);
        return Value();
    case AttributeType::Date:
        if (value.isDate()) return value;
        if (value.isNumber()) return Value(Date(value.doubleValue()));
        return Value();
    case AttributeType::Binary:
        if (value.isData()) return value;
        if (value.isString()) return Value(Data(value.string().begin(), value.string().end()));
        return Value();
    }
    return Value();
}

// A type is written as its position in the enum, so a new enumerator placed before others changes
// the text. An entity Note with a String "title" and a to-many "tags" to Tag gives
// "Note{title:6;tags->Tag*;}".
std::string EntityDescription::shapeDescription() const {
    std::string out = name_ + "{";
    for (const auto& attribute : attributes_)
        out += attribute.name + ":" + std::to_string(static_cast<int>(attribute.type)) + ";";
    for (const auto& relationship : relationships_)
        out += relationship.name + "->" + relationship.destinationEntity + (relationship.toMany ? "*" : "") + ";";
    return out + "}";
}

} // namespace platform
