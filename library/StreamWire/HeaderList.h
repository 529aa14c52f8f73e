#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace streamwire {

bool equalsIgnoringCase(std::string_view a, std::string_view b);
// A decimal number of at most 64 bits, digits only: none on anything else or on overflow.
std::optional<std::uint64_t> parseDecimal64(std::string_view text);
std::string_view trimmed(std::string_view text);

// HTTP header fields in arrival order. Names compare without case; a repeated name reads as
// its last value.
class HeaderList {
public:
    using Field = std::pair<std::string, std::string>;

    void add(std::string name, std::string value);
    // Replaces every field of that name (any case) with one field at the first one's place.
    void set(std::string name, std::string value);
    void remove(std::string_view name);
    std::optional<std::string> get(std::string_view name) const;
    bool contains(std::string_view name) const { return get(name).has_value(); }
    // True when the field's comma-separated list holds the token (case ignored).
    bool hasToken(std::string_view name, std::string_view token) const;

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    void clear() { fields_.clear(); }

private:
    std::vector<Field> fields_;
};

} // namespace streamwire
