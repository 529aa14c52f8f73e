#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <cstddef>

// JSON text to platform values and back, over YAJL's streaming parser and generator.
//
// Reading accepts only a map or a list at the top level; integers that fit 64 bits stay
// integers, other numbers become reals. Input size and nesting are capped so that a hostile
// reply can exhaust neither memory nor stack.
// Writing takes a map or a list and gives compact text; values JSON cannot hold (data, dates,
// non-finite numbers, text that is not UTF-8) are errors.
namespace platform {

class JSONSerialization {
public:
    static constexpr const char* ErrorDomain = "NSCocoaErrorDomain";
    static constexpr long ReadCorruptError = 3840;
    static constexpr long WriteInvalidError = 3851;
    static constexpr std::size_t MaxInputLength = 32u << 20;
    static constexpr std::size_t MaxDepth = 512;

    static Result<Value> JSONObjectWithData(const Data& data);
    static Result<Data> dataWithJSONObject(const Value& object);
};

} // namespace platform
