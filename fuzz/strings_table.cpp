// Feeds arbitrary bytes to the .strings table reader: bad tables must end in an error value.
#include "platform/system/StringsTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    (void)platform::StringsTable::parse(std::string_view(reinterpret_cast<const char*>(bytes), size));
    return 0;
}
