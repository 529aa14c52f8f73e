#include "platform/system/SessionBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The socket a systemd user session runs its bus on, which the libraries use unasked.
bool userBusSocket(const char* runtime) {
    if (!runtime || !*runtime) return false;
    const std::string path = std::string(runtime) + "/bus";
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == ::getuid();
}

} // namespace

void SessionBus::keepFromStartingOne() {
    // setenv is safe only while no other thread reads the environment.
    if (::gettid() != ::getpid()) {
        std::fprintf(stderr, "SessionBus::keepFromStartingOne called off the main thread\n");
        std::abort();
    }
    if (const char* address = addressFor(std::getenv(kAddressVariable), std::getenv("XDG_RUNTIME_DIR")))
        ::setenv(kAddressVariable, address, 1);
}

const char* SessionBus::addressFor(const char* address, const char* runtimeDirectory) {
    if ((address && *address) || userBusSocket(runtimeDirectory)) return nullptr;
    return kNoBus;
}

bool SessionBus::named() {
    const char* value = std::getenv(kAddressVariable);
    return value && *value && std::strcmp(value, kNoBus) != 0;
}

} // namespace platform
