#include "platform/display/DisplayHost.h"

#include "platform/display/DisplayKeys.h"
#include "platform/display/ScreenFrame.h"
#include "platform/display/WindowWait.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/ApplicationHost.h"
#include "platform/ui/AlertWindow.h"
#include "platform/ui/FontRegistry.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRefresh.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace platform {

namespace {

constexpr const char* kDomain = "DisplayHostErrorDomain";
constexpr double kRefreshInterval = 1.0 / 60; // the display's refresh when it gives none

std::atomic<bool> hostOpen{false};

double uptime() { return Clock::current()->uptime(); }

} // namespace

Result<std::unique_ptr<DisplayHost>> DisplayHost::open(const Options& options) {
    if (!(options.scale > 0) || !std::isfinite(options.scale)) return Error(kDomain, 1, "the scale must be a positive number");
    // No desktop to show a window on: said at once, before SDL's own drivers complain.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
        return Error(kDomain, 3, "no display to open a window on");
    if (hostOpen.exchange(true)) return Error(kDomain, 2, "a window is open already");
    std::unique_ptr<DisplayHost> host(new DisplayHost);
    // The first frame has text: its fonts are read while SDL opens the window.
    FontRegistry::readInBackground();
    // The application quits by closing its window; SDL's own handlers stay out of the way of the
    // program's signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A phone has no focus to take first: a click is a touch even when the window takes its focus
    // with it. SDL drops by default a click it reads within 10 ms of the focus, which a busy launch
    // reads together with the first click given meanwhile.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        hostOpen = false;
        return Error(kDomain, 3, std::string("no display to open a window on (") + SDL_GetError() + ")");
    }
    // Without a display SDL falls back to windows nobody sees; only one asked for by name counts.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        // A display named but not answering is not the same as none: say which one.
        const char* named = SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : SDL_getenv("WAYLAND_DISPLAY");
        return Error(kDomain, 3, std::string("no display to open a window on (") + named + " does not answer)");
    }
    host->points_ = Screen::bounds().size;
    const int width = std::max(1, int(std::lround(host->points_.width * options.scale)));
    const int height = std::max(1, int(std::lround(host->points_.height * options.scale)));
    host->window_ =
        SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    if (host->window_) host->renderer_ = SDL_CreateRenderer(host->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!host->renderer_) return Error(kDomain, 4, std::string("cannot open a window: ") + SDL_GetError());
    int pixelWidth = width, pixelHeight = height;
    SDL_GetRendererOutputSize(host->renderer_, &pixelWidth, &pixelHeight);
    host->frame_ = std::make_unique<ScreenFrame>(host->renderer_, host->points_, double(pixelWidth) / host->points_.width);
    if (!host->frame_->isUsable()) return Error(kDomain, 5, std::string("cannot draw in the window: ") + SDL_GetError());
    // The screen keeps the phone's size in points and its proportions: a window made larger or
    // smaller shows it whole, scaled evenly between black bars, never stretched; the pointer's
    // positions come back in the frame's pixels.
    SDL_RenderSetLogicalSize(host->renderer_, host->frame_->pixelWidth(), host->frame_->pixelHeight());
    host->wakeEventType_ = SDL_RegisterEvents(1);
    host->windowWait_ = WindowWait::forWindow(host->window_);
    // Work posted to the main loop from any thread wakes the wait for events.
    RunLoop::main().setWakeUpHandler([type = host->wakeEventType_, pending = host->wakePending_, windowWait = host->windowWait_] {
        if (pending->exchange(true)) return;
        if (windowWait) return windowWait->wake();
        SDL_Event event{};
        event.type = type;
        if (SDL_PushEvent(&event) != 1) pending->store(false);
    });
    SDL_StartTextInput();
    // The desktop's keyboard is the input: fields take keys with no keys drawn over the screen.
    KeyboardView::setHardwareKeyboardAttached(true);
    // Alerts and sheets are drawn over the screen, not only listed.
    AlertWindow::setDrawnOnScreen(true);
    // Layer animations are drawn frame by frame as they run on the uptime clock, as a user sees
    // them; the application's completions keep their timing.
    View::setAnimationsShownOnClock(true);
    return host;
}

DisplayHost::~DisplayHost() {
    KeyboardView::setHardwareKeyboardAttached(false);
    AlertWindow::setDrawnOnScreen(false);
    View::setAnimationsShownOnClock(false);
    if (window_ || renderer_) RunLoop::main().setWakeUpHandler({});
    frame_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    hostOpen = false;
}

double DisplayHost::pixelScale() const { return frame_ ? frame_->pixelScale() : 1; }

void DisplayHost::setFramePresentedHandler(std::function<void(std::uint64_t)> handler) {
    sequence_.checkCalledOnValidSequence();
    framePresented_ = std::move(handler);
}

void DisplayHost::stop() {
    sequence_.checkCalledOnValidSequence();
    quit_ = true;
}

void DisplayHost::run() {
    sequence_.checkCalledOnValidSequence();
    RunLoop& loop = RunLoop::main();
    quit_ = false;
    // A screen presented whole over the root at launch (the first-launch screen) is what the
    // first frame shows: it comes before the work the launch queued for the pages it covers.
    if (frames_ == 0 && launchScreenCoversRoot()) present();
    while (!quit_) {
        (void)ApplicationHost::runPendingMainLoopWork();
        if (quit_) break;
        // Work that changed nothing on screen (a meter's tick, a download's progress) draws no frame.
        if (ScreenRefresh::take()) dirty_ = true;
        const double now = uptime();
        const double nextFrame = lastFrameTime_ + kRefreshInterval;
        if (dirty_ && now >= nextFrame) {
            present();
            continue; // drawing lays out, and layout may post work
        }
        // Sleep until an event comes, the loop's next deadline, or the next frame that is owed.
        std::optional<double> until = loop.nextDeadline();
        if (dirty_) until = until ? std::min(*until, nextFrame) : nextFrame;
        SDL_Event event;
        if (!waitForEvent(event, until ? &*until : nullptr)) continue;
        do {
            handle(event);
        } while (!quit_ && SDL_PollEvent(&event));
    }
}

bool DisplayHost::launchScreenCoversRoot() {
    std::shared_ptr<Window> key = Window::keyWindow();
    std::shared_ptr<ViewController> root = key ? key->rootViewController() : nullptr;
    std::shared_ptr<ViewController> shown = root ? root->presentedViewController() : nullptr;
    return shown && shown->modalPresentationStyle() == ModalPresentationStyle::FullScreen;
}

bool DisplayHost::waitForEvent(SDL_Event& event, const double* until) {
    if (windowWait_) {
        if (SDL_PollEvent(&event) == 1) return true;
        // SDL's queue and Xlib's are empty now: what comes next arrives on the connection.
        if (windowWait_->wait(until ? std::max(0.0, *until - uptime()) : -1)) wakePending_->store(false);
        return SDL_PollEvent(&event) == 1;
    }
    if (!until) return SDL_WaitEvent(&event) == 1;
    const double wait = *until - uptime();
    if (wait <= 0) return SDL_PollEvent(&event) == 1;
    // Rounded up: waking a millisecond early would only wait again.
    return SDL_WaitEventTimeout(&event, int(std::ceil(wait * 1000))) == 1;
}

void DisplayHost::present() {
    std::shared_ptr<Window> key = Window::keyWindow();
    frame_->draw(key.get());
    // Drawing lays the tree out, and the layout's own changes are in this frame.
    (void)ScreenRefresh::take();
    // An animation drawn under way owes the next frame; none: the host sleeps until asked.
    const bool animating = ScreenRefresh::takeAnimationFrame();
    // The bars beside a resized window's screen are black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    frame_->upload();
    SDL_RenderPresent(renderer_);
    dirty_ = animating;
    lastFrameTime_ = uptime();
    ++frames_;
    if (framePresented_) framePresented_(frames_);
}

// The pointer's events come in the frame's pixels (the renderer's logical size).
Point DisplayHost::pointFromWindow(int x, int y) const {
    return {x * points_.width / std::max(1, frame_->pixelWidth()), y * points_.height / std::max(1, frame_->pixelHeight())};
}

void DisplayHost::handle(const SDL_Event& event) {
    if (event.type == wakeEventType_) {
        wakePending_->store(false);
        return; // the loop runs what was posted
    }
    switch (event.type) {
    case SDL_QUIT: quit_ = true; return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) dirty_ = true;
        return;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) return;
        pressed_ = true;
        Window::touchDownOnScreen(pointFromWindow(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (!pressed_) return;
        Window::touchMoveOnScreen(pointFromWindow(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !pressed_) return;
        pressed_ = false;
        Window::touchUpOnScreen(pointFromWindow(event.button.x, event.button.y));
        break;
    case SDL_MOUSEWHEEL: {
        float logicalX = 0, logicalY = 0;
        SDL_RenderWindowToLogical(renderer_, event.wheel.mouseX, event.wheel.mouseY, &logicalX, &logicalY);
        const int x = int(logicalX), y = int(logicalY);
        const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // A notch up moves the content down: the offset falls.
        const Point delta{flip * event.wheel.preciseX * Window::kWheelNotch, -flip * event.wheel.preciseY * Window::kWheelNotch};
        if (!Window::scrollOnScreen(pointFromWindow(x, y), delta)) return;
        break;
    }
    case SDL_TEXTINPUT: Window::keyOnScreen(KeyEvent::typed(event.text.text)); break;
    case SDL_KEYDOWN: handleKey(event); break;
    default: return;
    }
    dirty_ = true;
}

void DisplayHost::handleKey(const SDL_Event& event) {
    if (event.key.keysym.sym == SDLK_ESCAPE) {
        if (!event.key.repeat) Window::escapeOnScreen();
        return;
    }
    if (auto key = keyEventForDisplayKey(event.key.keysym.sym, event.key.keysym.mod)) Window::keyOnScreen(*key);
}

} // namespace platform
