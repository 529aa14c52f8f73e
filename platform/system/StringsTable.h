#pragma once

#include "platform/foundation/Result.h"

#include <map>
#include <string>
#include <string_view>

namespace platform {

// A string table in the platform's ".strings" text format:
//   /* comment */  "key" = "text";  // comment
// Keys and texts are quoted (double or single quotes, with \" \\ \n \t \r \U0041 escapes) or
// bare words; a lone "key"; maps the key to itself. The file may be UTF-8 or UTF-16 with a byte-order mark.
class StringsTable {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    static Result<Entries> parse(std::string_view bytes);
    static Result<Entries> load(const std::string& path);
};

} // namespace platform
