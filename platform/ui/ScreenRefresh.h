#pragma once

namespace platform {

// Whether the screen's picture may have changed since the display last drew it. Views ask for a
// frame when they change what they show (a needs-display, a layout change, their geometry, look
// or subviews); the display host draws only when asked and otherwise sleeps. Any thread may ask,
// but only the main loop's next work or event makes the host look: a view off the main thread
// asks through the main queue. The display host takes the request on the main thread.
class ScreenRefresh {
public:
    static void request();
    // Whether a frame was asked for since the last take; clears the request.
    static bool take();
    static bool isRequested();
    // An animation drawn under way asks for the next refresh's frame, so that it moves on; the
    // display host takes the request once its frame is drawn. No animation drawn: no request,
    // and the host sleeps again.
    static void requestAnimationFrame();
    static bool takeAnimationFrame();
};

} // namespace platform
