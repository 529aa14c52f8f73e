#include "platform/foundation/FileLocations.h"

#include <cstdlib>
#include <mutex>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::mutex gMutex;
fs::path gOverride;

fs::path defaultRoot() {
    if (const char* home = std::getenv("VARNELLO_HOME"); home && *home) return home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "varnello";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/varnello";
    return fs::temp_directory_path() / "varnello";
}

fs::path ensure(fs::path p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

} // namespace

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
    for (char c : groupIdentifier) safe += (c == '/' || c == '\\') ? '_' : c;
    if (safe.empty() || safe == "." || safe == "..") safe = "_";
    return ensure(dataRoot() / "AppGroup" / safe);
}

void FileLocations::setDataRootForTesting(const fs::path& root) {
    std::lock_guard lock(gMutex);
    gOverride = root;
}

} // namespace platform
