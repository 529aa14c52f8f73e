#include "platform/system/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

std::optional<std::string> DesktopOpener::openerPath() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        const std::string candidate = folder + "/xdg-open";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::optional<Error> DesktopOpener::openURL(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (!web || !clean) return Error(kErrorDomain, NotAWebAddress, "only a web address can go to the desktop");
    const auto opener = openerPath();
    if (!opener) return Error(kErrorDomain, NoOpener, "this desktop has no opener for shares (xdg-open is not installed)");
    std::vector<char*> argv{const_cast<char*>(opener->c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, opener->c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return Error(kErrorDomain, NotStarted, "the desktop's opener could not be started");
    // Reaped when it ends, so no finished opener lingers.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return std::nullopt;
}

} // namespace platform
