// Feeds arbitrary bytes to the keyed unarchiver: malformed archives must end in an error value,
// and a decoded graph must hold no owning cycle (the leak checker would report it).
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/support/ArchiveSampleNode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    platform::Data data(bytes, bytes + size);
    (void)platform::KeyedUnarchiver::unarchivedRoot(data, {"ArchiveSampleNode"});
    (void)platform::KeyedUnarchiver::unarchiveValue(data);
    return 0;
}
