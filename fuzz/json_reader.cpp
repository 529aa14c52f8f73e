// Feeds arbitrary bytes to the JSON reader: bad input must end in an error value, and whatever
// reads must write and read back to the same value.
#include "platform/foundation/JSONSerialization.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto read = platform::JSONSerialization::JSONObjectWithData(platform::Data(bytes, bytes + size));
    if (!read.ok()) return 0;
    auto written = platform::JSONSerialization::dataWithJSONObject(*read);
    if (!written.ok()) {
        // Only nesting beyond the writer's limit may refuse a value the reader took.
        if (written.error().description.find("nested") == std::string::npos) std::abort();
        return 0;
    }
    auto again = platform::JSONSerialization::JSONObjectWithData(*written);
    if (!again.ok() || *again != *read) std::abort();
    return 0;
}
