#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Geometry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

class WindowWait;

class ScreenFrame;

// The phone's screen on the desktop: one SDL window titled "Varnello" that shows the key window's
// view tree at the screen's size in points, `scale` pixels per point (times the display's own
// density where it has one); a window resized shows the screen whole, scaled evenly between black
// bars, its layout kept in points. It runs the main thread: the thread waits on the window's events
// and the main run loop's next deadline together, runs what falls due, and draws a frame only when
// a view asked for one (ScreenRefresh), an input came, the window was exposed or the last frame
// drew an animation under way, at most once per refresh; otherwise it sleeps. While the window is
// open, layer animations are drawn as they run on the clock (View::animationsShownOnClock). The
// left button pressed, dragged and released is one touch; the wheel scrolls the scroll view under
// the pointer; keys and text go to an alert drawn over the screen, else to the key window's first
// responder; Escape picks an alert's cancel button, else goes back as the back button does. One
// host at a time; made, run and destroyed on the main thread.
class DisplayHost {
public:
    struct Options {
        double scale = 1;
        const char* title = "Varnello";
    };

    // An error when there is no display to open a window on.
    static Result<std::unique_ptr<DisplayHost>> open(const Options& options);
    ~DisplayHost();
    DisplayHost(const DisplayHost&) = delete;
    DisplayHost& operator=(const DisplayHost&) = delete;

    // Until the window is closed or stop() is called.
    void run();
    // Main thread: run() returns once the work running now is done.
    void stop();
    // Told after each frame is on screen with its number, from 1.
    void setFramePresentedHandler(std::function<void(std::uint64_t frame)> handler);
    double pixelScale() const;
    std::uint64_t framesPresented() const { return frames_; }

private:
    DisplayHost() = default;
    void handle(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void present();
    // Whether the key window's root presents a screen that hides it whole.
    static bool launchScreenCoversRoot();
    // Waits for an event until the uptime (none: for ever); false when the wait ran out.
    bool waitForEvent(SDL_Event& event, const double* until);
    Point pointFromWindow(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ScreenFrame> frame_;
    Size points_;
    std::uint32_t wakeEventType_ = 0;
    // On X: the wait that posts wake without sending anything to the server (none elsewhere).
    std::shared_ptr<WindowWait> windowWait_;
    // Set while a wake event waits in the queue, so posts from busy threads send one, not many.
    std::shared_ptr<std::atomic<bool>> wakePending_ = std::make_shared<std::atomic<bool>>(false);
    bool dirty_ = true;
    bool quit_ = false;
    bool pressed_ = false;
    double lastFrameTime_ = -1;
    std::uint64_t frames_ = 0;
    std::function<void(std::uint64_t)> framePresented_;
    SequenceChecker sequence_;
};

} // namespace platform
