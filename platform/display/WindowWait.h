#pragma once

#include <memory>

struct SDL_Window;

namespace platform {

// The main thread's wait for the window's input or for work posted from any thread, on an X
// display. SDL's own wait is woken from other threads by an event sent to the window on a second
// connection; when the window closed at that moment, the server met that event after the window
// had gone, and Xlib's answer to the BadWindow error ended the program with exit code 1. This wait
// watches the display's connection and an eventfd instead, so a wake-up sends nothing to the
// server. Made and waited on by the main thread; wake() from any thread (a wake-up under way
// holds its own reference, so the eventfd outlives it).
class WindowWait {
public:
    // None when the window is not on an X display (SDL's own wait is used there).
    static std::shared_ptr<WindowWait> forWindow(SDL_Window* window);
    ~WindowWait();
    WindowWait(const WindowWait&) = delete;
    WindowWait& operator=(const WindowWait&) = delete;

    // Ends a wait under way or the next one.
    void wake() const;
    // Until the display has input, wake() is called or the seconds pass (negative: for ever).
    // Answers whether it was woken.
    bool wait(double seconds) const;

private:
    WindowWait(int displayFd, int eventFd) : displayFd_(displayFd), eventFd_(eventFd) {}
    int displayFd_;
    int eventFd_;
};

} // namespace platform
