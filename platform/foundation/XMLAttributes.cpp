/*
 * Supplies the shared empty map for lists without a map maker.
 */
#include "platform/foundation/XMLAttributes.h"

namespace platform {

const Dictionary& XMLAttributes::none() {
    static const Dictionary empty;
    return empty;
}

} // namespace platform
