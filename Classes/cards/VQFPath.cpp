#include "Classes/cards/VQFPath.h"

#include "platform/foundation/FileLocations.h"

std::filesystem::path VQFPath::pathForUserLibraryDirectory() { return platform::FileLocations::libraryDirectory(); }
std::filesystem::path VQFPath::pathForPageMapMainDirectory() { return pathForUserLibraryDirectory() / "vqpagemap"; }
std::filesystem::path VQFPath::pathForPageMapTempDirectory() { return pathForPageMapMainDirectory() / "_temp"; }
std::filesystem::path VQFPath::pathForPageMapCurrentDirectory() { return pathForPageMapMainDirectory() / "current"; }
std::filesystem::path VQFPath::pathForPageMapPreviousDirectory() { return pathForPageMapMainDirectory() / "previous"; }
