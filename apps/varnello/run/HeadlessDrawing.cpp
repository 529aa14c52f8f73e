/*
 * Takes an application without a display to a drawable state. Once launch has started it, runUntil
 * turns the main loop with a layout before each readiness check, and draw renders whatever is then
 * the key window. The window is looked up afresh on each call, so its absence has to be handled
 * each time.
 */
#include "apps/varnello/run/HeadlessDrawing.h"

#include "Classes/app/VQCommandIO.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace {
constexpr const char* kErrorDomain = "VarnelloErrorDomain";
}

platform::Status HeadlessDrawing::launch() { return application_.launch(); }

std::shared_ptr<platform::Window> HeadlessDrawing::window() const { return platform::Window::keyWindow(); }

bool HeadlessDrawing::runUntil(const std::function<bool()>& ready, double timeLimitSeconds) {
    auto laidOutAndReady = [&] {
        if (auto shown = window()) shown->layoutIfNeeded();
        return ready();
    };
    return VQCommandIO::runMainLoopUntil(laidOutAndReady, timeLimitSeconds);
}

platform::Status HeadlessDrawing::draw(const Output& output, std::ostream& out) {
    auto shown = window();
    if (!shown) return platform::Error(kErrorDomain, 2, "the application shows no window");
    // The negated comparison also rejects NaN, for which scale > 0 is false; isfinite then stops
    // infinity.
    if (!(output.scale > 0) || !std::isfinite(output.scale))
        return platform::Error(kErrorDomain, 2, "the scale must be a positive number");
    shown->layoutIfNeeded();
    // A failed PNG returns before the tree is printed.
    if (output.png) {
        platform::Status written = platform::ViewRenderer::renderToPNG(*shown, *output.png, output.scale);
        if (!written) return written;
    }
    if (output.text) out << platform::ViewDump::dump(*shown);
    return platform::Status::success();
}
