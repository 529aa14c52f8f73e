#include "library/VQFoundation/NSNumber+VQF.h"

#include <cstdint>

std::string unsignedLongLongString(const platform::Value& number) {
    return std::to_string(static_cast<std::uint64_t>(number.integerValue()));
}

bool isValidUUID(const platform::Value& number) {
    return number.isReal() ? number.doubleValue() != 0 : number.integerValue() != 0;
}
