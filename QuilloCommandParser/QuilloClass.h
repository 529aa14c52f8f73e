#pragma once

#include "QuilloCommandParser/QuilloField.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QuilloDataEnum;

// What the elements of a model list are: plain values or records of a class.
struct QuilloElementClass {
    enum class Kind { None, Text, Number, URL, Object };
    Kind kind = Kind::None;
    const QuilloClass& (*objectClass)() = nullptr;
};

// Data for the class-level hooks a descriptor answers.
struct QuilloClassHooks {
    std::optional<std::string> forwardField;
    std::optional<std::string> commandKey;
    std::vector<std::pair<std::string, const QuilloDataEnum& (*)()>> enums;
    bool ignoreNativeData = false;
    bool ignoreJSONData = false;
    QuilloElementClass childClass;
};

// The class of a model object: its name, its base, its field table (its own fields chained to
// its base's) and the class-level hooks the binder consults.
class VQ_EXPORT QuilloClass {
public:
    QuilloClass(std::string name, const QuilloClass* superclass, std::vector<QuilloField> fields, QuilloClassHooks hooks = {});
    virtual ~QuilloClass() = default;
    QuilloClass(const QuilloClass&) = delete;
    QuilloClass& operator=(const QuilloClass&) = delete;

    const std::string& name() const { return name_; }
    const QuilloClass* superclass() const { return superclass_; }
    bool isKindOf(const QuilloClass& other) const;
    bool isList() const;
    // The field of that name in this class or a base; null when none.
    const QuilloField* fieldNamed(std::string_view name) const;
    // A new instance with every field at its default; null for a class that makes none.
    virtual std::shared_ptr<QuilloObject> makeInstance() const = 0;

    virtual std::optional<std::string> forwardField() const { return hooks_.forwardField; }
    virtual std::optional<std::string> commandKey() const { return hooks_.commandKey; }
    virtual const QuilloDataEnum* enumDescriptorForSelector(std::string_view field) const;
    virtual bool ignoreNativeData() const { return hooks_.ignoreNativeData; }
    virtual bool ignoreJSONData() const { return hooks_.ignoreJSONData; }
    virtual std::shared_ptr<QuilloObject> instanceFromString(const std::string&) const { return nullptr; }
    virtual std::shared_ptr<QuilloObject> instanceFromArray(const QuilloJSON&) const { return nullptr; }
    virtual QuilloElementClass childClass() const { return hooks_.childClass; }

private:
    std::string name_;
    const QuilloClass* superclass_;
    std::vector<QuilloField> fields_;
    std::unordered_map<std::string_view, const QuilloField*> table_;
    QuilloClassHooks hooks_;
};

// The descriptor of model class T, made once by T::classDescriptor().
template <class T>
class QuilloClassOf : public QuilloClass {
public:
    using QuilloClass::QuilloClass;
    std::shared_ptr<QuilloObject> makeInstance() const override { return std::make_shared<T>(); }
};
