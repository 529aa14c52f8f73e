#pragma once

#include "platform/data/EntityDescription.h"
#include "platform/data/Predicate.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct SortDescriptor {
    std::string key;
    bool ascending = true;
};

// An aggregate column of a dictionary fetch: `function` is a name of the expression language
// ("min:", "max:", "sum:", "average:", "count:") applied to the attribute `keyPath`; the
// result is stored under `name` as `resultType`. "count:" without a key path counts rows.
// The function "evaluatedObject" reads each row's own primary key (`keyPath` unused).
inline constexpr const char* kEvaluatedObjectFunction = "evaluatedObject";

struct ExpressionDescription {
    std::string name;
    std::string function;
    std::string keyPath;
    AttributeType resultType = AttributeType::Double;
};

struct FetchRequest {
    enum class ResultType { ManagedObject, Dictionary };

    std::string entityName;
    std::optional<Predicate> predicate;
    std::vector<SortDescriptor> sortDescriptors;
    std::size_t fetchLimit = 0;  // 0: no limit
    std::size_t fetchOffset = 0; // rows of the sorted results passed over first
    // The primary key of the row just before the first one wanted (the row at fetchOffset - 1).
    // A fetch of objects or identities then reads on from that row down the sort keys' index
    // instead of passing over the offset's rows, where that gives the same rows (every sort key
    // one way, no null key in the way); otherwise the offset counts. A count counts the rows
    // after that row, and fails where the store cannot read on from it.
    std::optional<std::int64_t> fetchAfterPrimaryKey;
    // False: the objects come back as faults (identities only).
    bool includesPropertyValues = true;
    ResultType resultType = ResultType::ManagedObject;
    // Dictionary results: attribute names, to-one relationship names (the primary key of the row
    // named), the row's own key and aggregates. Empty means every attribute.
    std::vector<std::variant<std::string, ExpressionDescription>> propertiesToFetch;
    // Dictionary results: one row per distinct value of these attributes, the aggregates taken
    // over each; sorted by the sort descriptors, which name only these attributes.
    std::vector<std::string> propertiesToGroupBy;

    explicit FetchRequest(std::string entity = {}) : entityName(std::move(entity)) {}
};

} // namespace platform
