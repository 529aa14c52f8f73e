/*
 * Builds each folder's path from one data root and creates the folder before returning it. The
 * subfolder methods go through dataRoot, which picks the override or the default under the mutex
 * and releases it on return, so the nested calls lock it once.
 */
#include "platform/foundation/FileLocations.h"

#include <cstdlib>
#include <mutex>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::mutex gMutex;
// Guarded by gMutex; empty means the default root applies.
fs::path gOverride;

// Resolved once: a relative root would change meaning with the working folder, and the caches
// compare full paths against it.
const fs::path& defaultRoot() {
    static const fs::path root = FileLocations::rootFromEnvironment();
    return root;
}

// A failed creation is not reported: the path comes back either way.
fs::path ensure(fs::path p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

} // namespace

fs::path FileLocations::rootFromEnvironment() {
    fs::path root;
    // A variable set to an empty string counts as unset and the next choice is tried.
    if (const char* home = std::getenv("VARNELLO_HOME"); home && *home)
        root = home;
    else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        root = fs::path(xdg) / "varnello";
    else if (const char* home = std::getenv("HOME"); home && *home)
        root = fs::path(home) / ".local/share/varnello";
    else
        root = fs::temp_directory_path() / "varnello";
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    // If no absolute path can be formed, the root stays as given, only normalised.
    return (ec ? root : absolute).lexically_normal();
}

fs::path FileLocations::dataRoot() {
    std::lock_guard lock(gMutex);
    return ensure(gOverride.empty() ? defaultRoot() : gOverride);
}

fs::path FileLocations::libraryDirectory() { return ensure(dataRoot() / "Library"); }
fs::path FileLocations::applicationSupportDirectory() { return ensure(libraryDirectory() / "Application Support"); }
fs::path FileLocations::cachesDirectory() { return ensure(libraryDirectory() / "Caches"); }
fs::path FileLocations::documentsDirectory() { return ensure(dataRoot() / "Documents"); }
fs::path FileLocations::temporaryDirectory() { return ensure(dataRoot() / "tmp"); }

fs::path FileLocations::appGroupContainer(const std::string& groupIdentifier) {
    // The identifier names a folder: keep it to one path component.
    std::string safe;
    // For example, "a/../b" becomes "a_.._b", a single folder name.
    for (char c : groupIdentifier) safe += (c == '/' || c == '\\') ? '_' : c;
    // These names would otherwise mean AppGroup itself or its parent.
    if (safe.empty() || safe == "." || safe == "..") safe = "_";
    return ensure(dataRoot() / "AppGroup" / safe);
}

void FileLocations::setDataRootForTesting(const fs::path& root) {
    std::lock_guard lock(gMutex);
    std::error_code ec;
    gOverride = root.empty() ? root : fs::absolute(root, ec).lexically_normal();
}

} // namespace platform
