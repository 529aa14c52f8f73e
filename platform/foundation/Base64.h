#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <string>
#include <string_view>

namespace platform {

// Base64 as the platform's data type reads and writes it with no options: the standard
// alphabet, "=" padding, no line breaks. Decoding is strict: the padding is required and any
// other character (white space included) fails.
class Base64 {
public:
    static constexpr const char* kErrorDomain = "Base64ErrorDomain";

    static std::string encode(const Data& bytes);
    static Result<Data> decodeStrict(std::string_view text);
};

} // namespace platform
