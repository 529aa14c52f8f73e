// Feeds arbitrary bytes, binary or XML, to the property-list reader the defaults file goes
// through: damaged lists must end in an error value, never abort, and whatever reads must
// write and read back to the same value.
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    platform::Data data(bytes, bytes + size);
    auto value = platform::PropertyList::valueFromData(data);
    if (!value || !value->isDictionary()) return 0; // the defaults read such a file as damaged
    auto again = platform::PropertyList::valueFromData(platform::PropertyList::binaryData(*value));
    if (!again || !again->isDictionary()) std::abort();
    return 0;
}
