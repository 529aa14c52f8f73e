#pragma once

#include "QuilloCommandParser/QuilloClass.h"
#include "QuilloCommandParser/QuilloDataArray.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Binds parsed JSON onto model classes through their field tables. Stateless; any thread.
//
// Lazy-load mode: 0 binds everything at once; 2 leaves every model list deferred, to bind on
// its first read; 1 is what a deferred list uses when it resolves (its elements' lists deferred).
// Binding never stops on a bad value: a field falls back to empty, zero or unchanged and the
// binder carries on.
class VQ_EXPORT VQResponseParser {
public:
    static std::shared_ptr<QuilloObject> objectWithClass(const QuilloClass& cls, const QuilloJSON& json,
                                                         unsigned lazyLoadType = 0);
    template <class T>
    static std::shared_ptr<T> objectWithClass(const QuilloJSON& json, unsigned lazyLoadType = 0) {
        return std::dynamic_pointer_cast<T>(objectWithClass(T::classDescriptor(), json, lazyLoadType));
    }
    template <class T>
    static std::shared_ptr<T> objectWithClass(platform::Value json, unsigned lazyLoadType = 0) {
        return objectWithClass<T>(std::make_shared<const platform::Value>(std::move(json)), lazyLoadType);
    }

    static std::shared_ptr<QuilloObject> objectFromJSONArray(const QuilloJSON& array, const QuilloClass* parentClass,
                                                             const QuilloClass& propertyClass, const std::string& propertyName,
                                                             unsigned lazyLoadType);
    static void bindJSONDictionary(const QuilloJSON& dictionary, QuilloObject& object, unsigned lazyLoadType);
    static std::optional<QuilloFieldValue> bindValue(const QuilloJSON& value, QuilloObject& object,
                                                     const std::string& propertyName, unsigned lazyLoadType);

    static std::string propertyNameFromJSONKey(const std::string& key);
    static std::string classNameForPropertyType(const std::string& typeText);
    static QuilloElementClass arrayObjectClassForClass(const QuilloClass& listClass);

    static std::optional<std::string> stringValueFromValue(const platform::Value& value);
    static QuilloNumber numberValueFromValue(const platform::Value& value, const QuilloClass* cls,
                                             const std::string& propertyName);
    static std::optional<platform::Date> dateValueFromValue(const platform::Value& value);
    static std::optional<platform::URL> URLValueFromValue(const platform::Value& value);
    static bool isNumber(const std::string& text);
};
