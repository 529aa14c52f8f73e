#pragma once

#include "library/VQFoundation/VQFRevision.h"

#include <string>

// "varnello <version> (<build>)", for --version and the user log.
inline std::string varnelloVersionText() {
    return "varnello " + VQFRevision::revisionFromAppBundle().stringRepresentationWithBuild(true, true, true);
}
