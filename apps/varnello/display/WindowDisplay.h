#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The window a launch draws in. It lives in a module of its own with the display stack (SDL,
// X and the sound server's client), which the window launch loads when it opens a window, so a
// headless launch and the other commands never map those libraries. Main thread only.
class WindowDisplay {
public:
    virtual ~WindowDisplay() = default;
    // Called after each frame is shown, with its number from 1.
    virtual void setFramePresentedHandler(std::function<void(std::uint64_t frame)> handler) = 0;
    // Draws and takes input until the window is closed.
    virtual void run() = 0;
};

// The module, in the program's folder, and its one entry.
inline constexpr const char* kWindowDisplayFileName = "libvarnello_window.so";
inline constexpr const char* kOpenWindowDisplaySymbol = "varnelloOpenWindowDisplay";
// A window at the scale, owned by the caller; nothing, and the reason in *error, without a display.
extern "C" WindowDisplay* varnelloOpenWindowDisplay(double scale, std::string* error);
