/*
 * Asks a yes-or-no question on the controlling terminal; whatever is not a clear yes counts as no.
 */
#include "apps/varnello/run/Confirmation.h"

#include <cctype>
#include <fcntl.h>
#include <unistd.h>

bool confirmed(const std::string& question, bool yes, std::ostream& err) {
    if (yes) return true;
    // The terminal is opened directly, so input piped to the program is never taken as the answer.
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        err << "varnello: " << question << " Confirm on a terminal or add --yes; nothing was changed\n";
        return false;
    }
    const std::string prompt = question + " [y/N] ";
    (void)!::write(fd, prompt.data(), prompt.size());
    // Read in lower case up to the newline; end of input or an empty line leaves it empty, which
    // means no.
    std::string answer;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') answer += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ::close(fd);
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    if (answer == "y" || answer == "yes") return true;
    err << "varnello: not confirmed; nothing was changed\n";
    return false;
}
