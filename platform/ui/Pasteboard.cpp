#include "platform/ui/Pasteboard.h"

#include "platform/foundation/ResetRegistry.h"

namespace platform {

namespace {
[[maybe_unused]] const bool pasteboardResetRegistered = ResetRegistry::add(&Pasteboard::resetForTesting);
}

Pasteboard& Pasteboard::generalPasteboard() {
    static Pasteboard pasteboard;
    return pasteboard;
}

void Pasteboard::resetForTesting() { generalPasteboard().string_.reset(); }

} // namespace platform
