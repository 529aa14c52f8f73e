#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A filter in the platform's predicate language: comparisons (==, !=, <, <=, >, >=, IN, ENDSWITH,
// BETWEEN) of attribute names and constants joined with AND, OR and NOT. A format is combined
// with its arguments when it is parsed: %K takes an attribute name, %@ any value, %d / %ld /
// %f numbers. Constants never become SQL text: the SQL form carries them as bound parameters,
// and names must be attributes or to-one relationships of the entity (in SQL a relationship
// compares as the primary key of the row it names).
class Predicate {
public:
    static constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
    static constexpr long kInvalidFormatError = 2048;

    static Result<Predicate> predicateWithFormat(std::string_view format, const Array& arguments = {});
    static Predicate truePredicate();

    // Null comparisons follow SQL: only == and != match an absent value.
    bool evaluate(const std::function<Value(const std::string& key)>& valueForKey) const;

    // The WHERE expression; `column` maps an attribute name to its quoted column, or gives none
    // for a name that is not an attribute (an error). Constants are appended to `binds`.
    Result<std::string> sqlExpression(const std::function<std::optional<std::string>(const std::string&)>& column,
                                      Array& binds) const;

    struct Node;

private:
    explicit Predicate(std::shared_ptr<const Node> root) : root_(std::move(root)) {}
    std::shared_ptr<const Node> root_;
};

} // namespace platform
