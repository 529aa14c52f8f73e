/*
 * Reads, converts, compares and prints a dynamic value held in one variant, whose alternative
 * index is its type. Exact accessors and lookups return references, falling back to shared
 * constant empties or a shared null on a mismatch, so chained lookups need no checks. Conversions
 * switch on the type and give zero, false or nullopt where none applies. The mutable accessors
 * instead replace a value of another type. Printing recurses through arrays and dictionaries, and
 * leans on the string conversion for numbers.
 */
#include "platform/foundation/Value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Static storage lets the exact accessors return references to these after a type mismatch.
const std::string kEmptyString;
const Data kEmptyData;
const Array kEmptyArray;
const Dictionary kEmptyDictionary;

// The leading numeric part of a string, as strtod reads it after spaces.
double leadingDouble(const std::string& s) {
    const char* begin = s.c_str();
    char* end = nullptr;
    double d = std::strtod(begin, &end);
    // An unmoved end pointer means nothing was parsed, as with "abc"; "2.5kg" gives 2.5.
    return end == begin ? 0.0 : d;
}

// Only the first character after spaces, one sign and zeros decides: "-007" stops at 7 and is
// true, "0.5" stops at the point and is false, "000" runs out and is false.
bool stringBool(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string formatReal(double d) {
    // Whole numbers below 1e15 print without point or exponent, so 12.0 gives "12"; the bound also
    // keeps the text within the buffer.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    // Fifteen digits are kept if they read back as the same double, so 0.1 stays "0.1"; the sum
    // 0.1 + 0.2 would read back as 0.3 and needs seventeen.
    if (std::strtod(buf, nullptr) != d) std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Appends to out without indenting the first line, since the caller has already written what
// precedes it; pad serves the inner lines and the closing bracket.
void describe(const Value& v, std::string& out, int indent) {
    std::string pad(static_cast<std::size_t>(indent) * 4, ' ');
    switch (v.type()) {
    case Value::Type::Null: out += "<null>"; break;
    case Value::Type::Bool: out += v.boolValue() ? "1" : "0"; break;
    case Value::Type::Integer:
    // Both number types always yield a string, so the dereference holds.
    case Value::Type::Real: out += *v.stringValue(); break;
    case Value::Type::String: out += quoted(v.string()); break;
    case Value::Type::Data: {
        static const char* hex = "0123456789abcdef";
        out += '<';
        for (std::size_t i = 0; i < v.data().size(); ++i) {
            // Groups of four bytes: 01 02 03 04 05 prints as <01020304 05>.
            if (i && i % 4 == 0) out += ' ';
            out += hex[v.data()[i] >> 4];
            out += hex[v.data()[i] & 15];
        }
        out += '>';
        break;
    }
    case Value::Type::Date: {
        char buf[48];
        std::snprintf(buf, sizeof buf, "<date %.3f>", v.dateValue()->timeIntervalSinceReferenceDate());
        out += buf;
        break;
    }
    case Value::Type::Array:
        out += "(\n";
        for (std::size_t i = 0; i < v.array().size(); ++i) {
            out += pad + "    ";
            describe(v.array()[i], out, indent + 1);
            out += i + 1 < v.array().size() ? ",\n" : "\n";
        }
        out += pad + ")";
        break;
    case Value::Type::Dictionary:
        out += "{\n";
        for (const auto& [key, item] : v.dictionary()) {
            out += pad + "    " + quoted(key) + " = ";
            describe(item, out, indent + 1);
            out += ";\n";
        }
        out += pad + "}";
        break;
    }
}

} // namespace

const Value& Value::null() {
    // Built on first use and shared by every failed lookup, so its address stays valid for the
    // program's life.
    static const Value v;
    return v;
}

const std::string& Value::string() const { return isString() ? std::get<std::string>(v_) : kEmptyString; }
const Data& Value::data() const { return isData() ? std::get<Data>(v_) : kEmptyData; }
const Array& Value::array() const { return isArray() ? std::get<Array>(v_) : kEmptyArray; }
const Dictionary& Value::dictionary() const { return isDictionary() ? std::get<Dictionary>(v_) : kEmptyDictionary; }

Array& Value::mutableArray() {
    // The old content is discarded here, and references into it end with it.
    if (!isArray()) v_ = Array{};
    return std::get<Array>(v_);
}

Dictionary& Value::mutableDictionary() {
    if (!isDictionary()) v_ = Dictionary{};
    return std::get<Dictionary>(v_);
}

std::string& Value::mutableString() {
    if (!isString()) v_ = std::string();
    return std::get<std::string>(v_);
}

bool Value::boolValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Integer: return std::get<std::int64_t>(v_) != 0;
    case Type::Real: return std::get<double>(v_) != 0.0;
    case Type::String: return stringBool(std::get<std::string>(v_));
    default: return false;
    }
}

std::int64_t Value::integerValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return std::get<std::int64_t>(v_);
    case Type::Real: {
        double d = std::get<double>(v_);
        if (!std::isfinite(d)) return 0;
        // The cut-off lies just below 2^63, about 9.223e18, because casting a double outside the
        // integer's range is undefined.
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        // Truncates toward zero: -2.7 becomes -2.
        return static_cast<std::int64_t>(d);
    }
    case Type::String: {
        const std::string& s = std::get<std::string>(v_);
        const char* begin = s.c_str();
        char* end = nullptr;
        // Stops at the first non-digit, so "12.7" gives 12 and "1e3" gives 1, where doubleValue()
        // reads 1000; strtoll clamps numbers out of range.
        long long n = std::strtoll(begin, &end, 10);
        return end == begin ? 0 : n;
    }
    default: return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Real: return std::get<double>(v_);
    case Type::String: return leadingDouble(std::get<std::string>(v_));
    // Dates convert to a number here only; integerValue() gives 0 for them.
    case Type::Date: return std::get<Date>(v_).timeIntervalSinceReferenceDate();
    default: return 0.0;
    }
}

std::optional<std::string> Value::stringValue() const {
    switch (type()) {
    case Type::Bool: return std::string(std::get<bool>(v_) ? "1" : "0");
    case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Real: return formatReal(std::get<double>(v_));
    case Type::String: return std::get<std::string>(v_);
    default: return std::nullopt;
    }
}

std::optional<Date> Value::dateValue() const {
    if (isDate()) return std::get<Date>(v_);
    return std::nullopt;
}

const Value& Value::operator[](std::string_view key) const {
    if (!isDictionary()) return null();
    const auto& d = std::get<Dictionary>(v_);
    // The map's transparent comparator searches by the view itself, with no temporary string.
    auto it = d.find(key);
    return it == d.end() ? null() : it->second;
}

const Value& Value::operator[](std::size_t index) const {
    if (!isArray()) return null();
    const auto& a = std::get<Array>(v_);
    return index < a.size() ? a[index] : null();
}

bool Value::contains(std::string_view key) const {
    // A key stored with a null value counts as present, which operator[] cannot tell from a
    // missing one.
    return isDictionary() && std::get<Dictionary>(v_).find(key) != std::get<Dictionary>(v_).end();
}

std::size_t Value::count() const {
    switch (type()) {
    case Type::Array: return std::get<Array>(v_).size();
    case Type::Dictionary: return std::get<Dictionary>(v_).size();
    case Type::Data: return std::get<Data>(v_).size();
    default: return 0;
    }
}

std::string Value::description() const {
    std::string out;
    describe(*this, out, 0);
    return out;
}

bool Value::operator==(const Value& other) const {
    // Numbers compare by value across integer, real and bool, as number objects do.
    if (isNumber() && other.isNumber()) {
        // Two integers are compared as integers, since doubles would merge neighbours such as 2^53
        // and 2^53 + 1.
        if (isInteger() && other.isInteger()) return std::get<std::int64_t>(v_) == std::get<std::int64_t>(other.v_);
        return doubleValue() == other.doubleValue();
    }
    // Different types are unequal here, so "1" is not 1; containers compare their elements through
    // this same operator, so an array of 1 equals an array of 1.0.
    return v_ == other.v_;
}

} // namespace platform
