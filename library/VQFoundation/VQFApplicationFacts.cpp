#include "library/VQFoundation/VQFApplicationFacts.h"

#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/VQFRevision.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/ResetRegistry.h"

#include <mutex>
#include <optional>

namespace {

struct Facts {
    std::string libraryPath;
    std::string cachesPath;
    std::string libraryURL;
    std::string cachesURL;
    bool freeEdition = false;
};

std::mutex mutex;
std::optional<Facts> facts;

std::string fileURL(const std::string& path) {
    std::string url = "file://" + urlEncode(path);
    if (url.back() != '/') url += '/';
    return url;
}

const Facts& current() {
    std::lock_guard lock(mutex);
    if (!facts) {
        Facts f;
        f.libraryPath = platform::FileLocations::libraryDirectory().string();
        f.cachesPath = platform::FileLocations::cachesDirectory().string();
        f.libraryURL = fileURL(f.libraryPath);
        f.cachesURL = fileURL(f.cachesPath);
        f.freeEdition = VQFRevision::revisionFromAppBundle().packagingSuffix() == std::optional<std::string>("b");
        facts = std::move(f);
    }
    return *facts;
}

} // namespace

const std::string& libraryDirectoryPath() { return current().libraryPath; }

const std::string& cachesDirectoryPath() { return current().cachesPath; }

const std::string& libraryDirectoryURL() { return current().libraryURL; }

const std::string& cachesDirectoryURL() { return current().cachesURL; }

bool isFreeEditionBuild() { return current().freeEdition; }

void resetApplicationFactsForTesting() {
    std::lock_guard lock(mutex);
    facts.reset();
}

namespace {
[[maybe_unused]] const bool kVQFApplicationFactsResetRegistered = platform::ResetRegistry::add(&resetApplicationFactsForTesting);
} // namespace
