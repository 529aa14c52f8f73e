#include "platform/foundation/ArchiveNode.h"

namespace platform {

namespace {
const ArchiveNode::Object kNoObject;
const ArchiveNode::List kEmptyList;
const ArchiveNode::Map kEmptyMap;
} // namespace

// A null object is stored as a null value, so isNull() covers both.
ArchiveNode::ArchiveNode(Object object) {
    if (object) v_ = std::move(object);
}

const Value& ArchiveNode::value() const { return isValue() ? std::get<0>(v_) : Value::null(); }
const ArchiveNode::Object& ArchiveNode::object() const { return isObject() ? std::get<1>(v_) : kNoObject; }
const ArchiveNode::List& ArchiveNode::list() const { return isList() ? std::get<2>(v_) : kEmptyList; }
const ArchiveNode::Map& ArchiveNode::map() const { return isMap() ? std::get<3>(v_) : kEmptyMap; }

Value ArchiveNode::takeValue() { return isValue() ? std::move(std::get<0>(v_)) : Value(); }

} // namespace platform
