/*
 * Sleeps in one poll over the X connection and an eventfd, so window input or a wake() ends it.
 * SDL's queue must be emptied first, as DisplayHost::waitForEvent does: events already read off
 * the connection no longer make it readable.
 */
#include "platform/display/WindowWait.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

std::shared_ptr<WindowWait> WindowWait::forWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    const int displayFd = XConnectionNumber(info.info.x11.display);
    const int eventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (displayFd < 0 || eventFd < 0) {
        if (eventFd >= 0) ::close(eventFd);
        return nullptr;
    }
    return std::shared_ptr<WindowWait>(new WindowWait(displayFd, eventFd));
}

// The display's descriptor belongs to Xlib's connection and stays open.
WindowWait::~WindowWait() { ::close(eventFd_); }

void WindowWait::wake() const {
    const std::uint64_t one = 1;
    while (::write(eventFd_, &one, sizeof one) < 0 && errno == EINTR) {}
}

bool WindowWait::wait(double seconds) const {
    pollfd watched[2] = {{displayFd_, POLLIN, 0}, {eventFd_, POLLIN, 0}};
    // Rounded up: waking a millisecond early would only wait again.
    const int timeout = seconds < 0 ? -1 : int(std::ceil(seconds * 1000));
    while (::poll(watched, 2, timeout) < 0 && errno == EINTR) {}
    if (!(watched[1].revents & POLLIN)) return false;
    std::uint64_t count = 0;
    // One read takes the whole count and zeroes it: three earlier wakes end one wait, not three.
    while (::read(eventFd_, &count, sizeof count) < 0 && errno == EINTR) {}
    return true;
}

} // namespace platform
