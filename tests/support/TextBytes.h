#pragma once

#include "platform/foundation/Value.h"

#include <string_view>

namespace testsupport {

// Text as the bytes a parser or a connection is handed.
inline platform::Data bytes(std::string_view text) { return platform::Data(text.begin(), text.end()); }

} // namespace testsupport
