#pragma once

#include "platform/foundation/Date.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Value;
using Data = std::vector<std::uint8_t>;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value, std::less<>>;

// The dynamic value behind defaults, user info, attribute maps, JSON and archives.
class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : v_(v) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(double v) : v_(v) {}
    Value(float v) : v_(static_cast<double>(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(platform::Data v) : v_(std::move(v)) {}
    Value(platform::Date v) : v_(v) {}
    Value(platform::Array v) : v_(std::move(v)) {}
    Value(platform::Dictionary v) : v_(std::move(v)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Exact access: the stored value when the type matches, else an empty one.
    const std::string& string() const;
    const platform::Data& data() const;
    const platform::Array& array() const;
    const platform::Dictionary& dictionary() const;
    platform::Array& mutableArray();           // turns a non-array into an empty array first
    platform::Dictionary& mutableDictionary(); // likewise for dictionaries
    std::string& mutableString();              // likewise for strings

    // Conversions as the platform's number and string objects make them.
    // Strings: "YES"/"true"/"1".. are true (first non-space character after sign and zeros is
    // Y, y, T, t or 1-9); numbers parse their leading numeric prefix, 0 when none.
    bool boolValue() const;
    std::int64_t integerValue() const;
    double doubleValue() const;
    // Strings as they are, numbers in their shortest form ("12", "0.5"), bools as "1"/"0";
    // nullopt for other types.
    std::optional<std::string> stringValue() const;
    std::optional<platform::Date> dateValue() const;

    // Dictionary and array lookups; a missing entry or a non-container gives null.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;
    bool contains(std::string_view key) const;
    std::size_t count() const; // elements of an array or dictionary, bytes of data, else 0

    // A readable description in the style of a property-list dump.
    std::string description() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value& null();

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, platform::Data, platform::Date, platform::Array,
                 platform::Dictionary>
        v_;
};

} // namespace platform
