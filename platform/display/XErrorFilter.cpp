#include "platform/display/XErrorFilter.h"

// Xlib's macros (Status, Bool, None) stay in this file.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {

namespace {

XErrorHandler previousHandler = nullptr;

int filterError(Display* display, XErrorEvent* error) {
    // An event sent to a window that has gone reaches nobody: there is nothing to undo.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

} // namespace

void XErrorFilter::install() {
    if (previousHandler) return;
    previousHandler = XSetErrorHandler(&filterError);
}

} // namespace platform
