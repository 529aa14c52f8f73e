#include "apps/varnello/ApplicationLibrary.h"

#include "platform/foundation/Hashing.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <system_error>

int ApplicationLibrary::run(const ProgramRequest& request) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::cerr << "varnello: cannot find the program's folder: " << error.message() << '\n';
        return 1;
    }
    const std::filesystem::path library = program.parent_path() / kFileName;
    // Every command wires the areas, whose device identifiers are the first random numbers.
    platform::Hashing::prepareRandomBytes();
    // Kept loaded until exit: the application's singletons and threads live in it. Its calls
    // (and its libraries') are bound on first use: binding all of them now took a sixth of the
    // load, and a name missing from every library already fails the module's link (-z defs).
    void* handle = ::dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "varnello: cannot load the application: " << ::dlerror() << '\n';
        return 1;
    }
    auto* entry = reinterpret_cast<decltype(&varnelloRunRequest)>(::dlsym(handle, kRunRequestSymbol));
    if (!entry) {
        std::cerr << "varnello: " << library.string() << " has no " << kRunRequestSymbol << '\n';
        return 1;
    }
    return entry(&request);
}
