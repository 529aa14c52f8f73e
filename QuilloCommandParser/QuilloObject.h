#pragma once

#include "VQQuillo/VQMainQueue.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

class QuilloClass;

// A bound JSON value. Nested values are aliasing pointers into the parsed tree, so binding
// shares the tree instead of copying parts of it.
using QuilloJSON = std::shared_ptr<const platform::Value>;
// A number object: an integer, real or boolean value, or empty.
using QuilloNumber = std::optional<platform::Value>;

// Root of records and lists: every model object knows its class descriptor.
class VQ_EXPORT QuilloObject {
public:
    virtual ~QuilloObject() = default;
    virtual const QuilloClass& quilloClass() const = 0;
};
