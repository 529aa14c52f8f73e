#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The application's folders, all under one data root: VARNELLO_HOME when set, else
// $XDG_DATA_HOME/varnello, else ~/.local/share/varnello. Each folder is created on first use.
class FileLocations {
public:
    static std::filesystem::path dataRoot();
    // The root VARNELLO_HOME (else the user's data folder) names, as an absolute path.
    static std::filesystem::path rootFromEnvironment();
    static std::filesystem::path libraryDirectory();                                    // <root>/Library
    static std::filesystem::path applicationSupportDirectory();                         // <root>/Library/Application Support
    static std::filesystem::path cachesDirectory();                                     // <root>/Library/Caches
    static std::filesystem::path documentsDirectory();                                  // <root>/Documents
    static std::filesystem::path temporaryDirectory();                                  // <root>/tmp
    static std::filesystem::path appGroupContainer(const std::string& groupIdentifier); // <root>/AppGroup/<id>

    // Points every folder at another root (tests use a fresh temporary one); empty restores the default.
    static void setDataRootForTesting(const std::filesystem::path& root);
};

} // namespace platform
