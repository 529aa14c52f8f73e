#pragma once

#include <functional>
#include <memory>

namespace platform {

class ViewController;

// Who hears that the user closed a presented screen with the window's back key rather than with
// one of the screen's own buttons: its presenter sets a handler for the screen, and the window
// runs it, once, after the screen is gone. Main thread only.
class BackKeyDismissal {
public:
    // Replaces the screen's handler; kept no longer than the screen.
    static void setHandler(const std::shared_ptr<ViewController>& screen, std::function<void()> handler);
    // Runs the screen's handler, if any, and forgets it.
    static void screenDismissed(const std::shared_ptr<ViewController>& screen);
    // An overlay (a screen laid over its parent's view, not presented) that the back key closes
    // first, as its own close button would: the handler does the closing. Kept while the
    // overlay lives; one handler an overlay.
    static void setOverlayHandler(const std::shared_ptr<ViewController>& overlay, std::function<void()> handler);
    // The back key: runs the handler of the latest overlay set that is still in a window and
    // forgets it; false when there is none.
    static bool closeTopOverlay();
    static void resetForTesting();
};

} // namespace platform
