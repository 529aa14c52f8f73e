#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Standard Base64 ("+" and "/"), padded with "=", without line breaks.
std::string base64EncodedString(std::span<const std::uint8_t> bytes);

// Characters outside the alphabet are skipped and decoding ends at the first "=". A final group
// cut short without padding fails with "Base64Error" / "Premature end of Base64 string".
platform::Result<platform::Data> dataFromBase64String(std::string_view text);
