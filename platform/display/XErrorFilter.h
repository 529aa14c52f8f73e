#pragma once

namespace platform {

// Keeps one harmless X error from ending the program. A wake-up posted to the window's event wait
// from another thread goes out on a connection of its own; when the window closes at that moment,
// the server meets the wake-up after the window has gone and answers with BadWindow, which Xlib's
// default handler turns into exit(1) at the display's close. Every other error goes to the
// handler that was in place. Installed once, on the main thread, after the X display is open.
class XErrorFilter {
public:
    static void install();
};

} // namespace platform
