#pragma once

#include "VQQuillo/VQMainQueue.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Root of the enumerations: turns the platform's text for an enumerated value into its number.
// "None" and any text the table does not hold give 0.
class VQ_EXPORT QuilloDataEnum {
public:
    using Table = std::vector<std::pair<std::string, std::int64_t>>;

    explicit QuilloDataEnum(Table table = {});
    virtual ~QuilloDataEnum() = default;

    static const QuilloDataEnum& descriptor();
    static std::int64_t valueForString(const std::string& text) { return descriptor().value(text); }
    // The number for a text through this enumeration's table.
    std::int64_t value(const std::string& text) const;

private:
    Table table_; // texts lower-cased
};
