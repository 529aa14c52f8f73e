#include "QuilloCommandParser/QuilloClass.h"

#include "QuilloCommandParser/QuilloDataArray.h"

QuilloClass::QuilloClass(std::string name, const QuilloClass* superclass, std::vector<QuilloField> fields, QuilloClassHooks hooks)
    : name_(std::move(name)), superclass_(superclass), fields_(std::move(fields)), hooks_(std::move(hooks)) {
    for (const auto& field : fields_) table_[field.name] = &field;
}

bool QuilloClass::isKindOf(const QuilloClass& other) const {
    for (const QuilloClass* c = this; c; c = c->superclass_)
        if (c == &other) return true;
    return false;
}

bool QuilloClass::isList() const { return isKindOf(QuilloDataArray::classDescriptor()); }

const QuilloField* QuilloClass::fieldNamed(std::string_view name) const {
    for (const QuilloClass* c = this; c; c = c->superclass_)
        if (auto found = c->table_.find(name); found != c->table_.end()) return found->second;
    return nullptr;
}

const QuilloDataEnum* QuilloClass::enumDescriptorForSelector(std::string_view field) const {
    for (const auto& [name, descriptor] : hooks_.enums)
        if (name == field) return &descriptor();
    return nullptr;
}
