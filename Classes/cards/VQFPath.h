#pragma once

#include <filesystem>

// The folders of the installed page map, under the application's Library folder.
class VQFPath {
public:
    VQFPath() = delete;
    static std::filesystem::path pathForUserLibraryDirectory();
    static std::filesystem::path pathForPageMapMainDirectory();     // Library/vqpagemap
    static std::filesystem::path pathForPageMapTempDirectory();     // the installation being built
    static std::filesystem::path pathForPageMapCurrentDirectory();  // the installed page map
    static std::filesystem::path pathForPageMapPreviousDirectory(); // the installation before it
};
