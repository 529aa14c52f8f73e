#pragma once

#include "platform/foundation/Value.h"

#include <span>

namespace service {

// The bytes in a gzip wrapper, for answers to clients that accept it.
platform::Data gzipCompress(std::span<const std::uint8_t> plain);

} // namespace service
