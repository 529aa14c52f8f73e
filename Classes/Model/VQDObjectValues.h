/*
 * Reads stored attribute values into typed optionals, where a value that is not the string or
 * number asked for gives an empty optional, and wraps optionals for storage.
 */
#pragma once

#include "platform/foundation/Value.h"

#include <optional>
#include <string>

// Conversions between stored attribute values and the typed properties of entity classes.

inline std::optional<std::string> optionalString(const platform::Value& value) {
    if (value.isString()) return value.string();
    return std::nullopt;
}

inline std::optional<platform::Date> optionalDate(const platform::Value& value) { return value.dateValue(); }

template <typename T>
std::optional<T> optionalNumber(const platform::Value& value) {
    if (!value.isNumber()) return std::nullopt;
    // The cast cuts a real toward zero when T is an integer type, so a stored 2.9 reads as 2.
    if (value.isReal()) return static_cast<T>(value.doubleValue());
    return static_cast<T>(value.integerValue());
}

template <typename T>
platform::Value storedValue(const std::optional<T>& value) {
    return value ? platform::Value(*value) : platform::Value();
}
