/*
 * Checks a web address, finds xdg-open on PATH and spawns it without a shell. Two paths then race
 * to report: a timer on the main queue and a detached thread waiting for the child. A shared flag
 * lets one of them through, and early failures use the same route to the main queue.
 */
#include "platform/system/DesktopOpener.h"

#include "platform/foundation/DispatchQueue.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
        // A shell reads an empty PATH entry as the current folder; here it is skipped.
        if (folder.empty()) continue;
        const std::string candidate = folder + "/xdg-open";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

void DesktopOpener::openURL(const std::string& url, std::function<void(std::optional<Error>)> finished) {
    // The first of the opener's end and the hand-on deadline answers.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto answer = [answered, finished = std::move(finished)](std::optional<Error> error) {
        // exchange returns the old value, so the first caller sees false and goes on, and later
        // ones stop here.
        if (answered->exchange(true)) return;
        DispatchQueue::main()->async([finished, error] {
            if (finished) finished(error);
        });
    };
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (!web || !clean) return answer(Error(kErrorDomain, NotAWebAddress, "only a web address can go to the desktop"));
    const auto opener = openerPath();
    if (!opener)
        return answer(Error(kErrorDomain, NoOpener, "this desktop has no opener for shares (xdg-open is not installed)"));
    // The pointers borrow from opener and url, which outlive the spawn call; the null ends the
    // list.
    std::vector<char*> argv{const_cast<char*>(opener->c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, opener->c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return answer(Error(kErrorDomain, NotStarted, "the desktop's opener could not be started"));
    DispatchQueue::main()->after(kHandedOnAfter, [answer] { answer(std::nullopt); });
    // Reaped when it ends, so no finished opener lingers.
    std::thread([child, answer] {
        int status = 0;
        // A signal can interrupt the wait with status still 0, which the next test would read as a
        // good exit.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return answer(std::nullopt);
        // Reached for a nonzero exit and for a child killed by a signal; dropped if the timer has
        // already answered.
        answer(Error(kErrorDomain, Failed, "the desktop could not open the link (no browser took it)"));
    }).detach();
}

} // namespace platform
