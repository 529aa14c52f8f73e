/*
 * Builds the reader that supplies an account command's passwords. One variant takes successive
 * lines from standard input and ignores the prompt; the other talks to the controlling terminal
 * directly, so it works even with redirected streams.
 */
#include "apps/varnello/run/PasswordInput.h"

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

// One line from the descriptor, without its line break; none at the end of input.
std::optional<std::string> readLine(int fd) {
    // Single-byte reads leave later lines in the descriptor for the next call.
    std::string line;
    char c = 0;
    ssize_t n = 0;
    while ((n = ::read(fd, &c, 1)) == 1 && c != '\n') line += c;
    // An empty line is an empty string, not none; a last line without a break still counts.
    if (n != 1 && line.empty()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

VQAccountCommand::PasswordReader passwordReader(bool fromStandardInput) {
    if (fromStandardInput) return [](const std::string&) { return readLine(STDIN_FILENO); };
    return [](const std::string& prompt) -> std::optional<std::string> {
        const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            std::cerr << "varnello: no terminal to ask for the password (use --password-stdin)\n";
            return std::nullopt;
        }
        (void)!::write(fd, prompt.data(), prompt.size());
        termios saved{};
        const bool isTerminal = ::tcgetattr(fd, &saved) == 0;
        if (isTerminal) {
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            ::tcsetattr(fd, TCSAFLUSH, &quiet);
        }
        auto line = readLine(fd);
        // Restores the saved echo; the line break written next replaces the unechoed Enter.
        if (isTerminal) ::tcsetattr(fd, TCSAFLUSH, &saved);
        (void)!::write(fd, "\n", 1);
        ::close(fd);
        return line;
    };
}
