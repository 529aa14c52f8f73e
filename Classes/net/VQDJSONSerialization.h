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
class VQDJSONSerialization {
public:
    static constexpr const char* ErrorDomain = "NSCocoaErrorDomain";
    static constexpr long ReadCorruptError = 3840;
    static constexpr long WriteInvalidError = 3851;
    static constexpr std::size_t MaxInputLength = 32u << 20;
    static constexpr std::size_t MaxDepth = 512;

    static platform::Result<platform::Value> JSONObjectWithData(const platform::Data& data);
    static platform::Result<platform::Data> dataWithJSONObject(const platform::Value& object);
};
