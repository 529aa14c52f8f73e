#include "apps/varnello/run/TraceScreens.h"

#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TerminalText.h"
#include "platform/foundation/Value.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTrace.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <iostream>

namespace {

// A presented container (a navigation stack, a window-wide holder of one screen) stands for the
// screen it shows: the line names that one.
const platform::ViewController& shownScreen(const platform::ViewController& controller) {
    const platform::ViewController* screen = &controller;
    while (true) {
        platform::ViewControllerPtr inner;
        if (auto* navigation = dynamic_cast<const platform::NavigationController*>(screen))
            inner = navigation->topViewController();
        else if (screen->childViewControllers().size() == 1)
            inner = screen->childViewControllers().front();
        if (!inner) return *screen;
        screen = inner.get();
    }
}

} // namespace

void traceScreens() {
    platform::ScreenTrace::setObserver([](platform::ScreenTrace::Way way, const platform::ViewController& shown,
                                          const std::string& tab) {
        const platform::ViewController& controller = way == platform::ScreenTrace::Way::Presented ? shownScreen(shown) : shown;
        // One write per line: the line stays whole beside other threads' output.
        std::cerr << (std::string("varnello: screen ") + platform::ScreenTrace::name(way) +
                      (tab.empty() ? "" : " (" + tab + ")") + ": " + controller.className() + " \"" + controller.title() + "\"\n")
                  << std::flush;
    });
    // A click given while a presented screen comes or goes is dropped: a driver waits for the end.
    platform::Window::setTouchHoldObserver(
        [](bool held) { std::cerr << (held ? "varnello: touches held\n" : "varnello: touches taken\n") << std::flush; });
    // Posted on the query's queue; the text is the service's, so it cannot steer the terminal.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(QuilloVoiceSearchFinalTranscriptionNotification, nullptr, [](const platform::Notification& note) {
        const auto text = platform::Value(note.userInfo)["finalTranscription"].stringValue().value_or("");
        std::cerr << (std::string("varnello: voice query heard: \"") + platform::terminalText(text) + "\"\n") << std::flush;
    });
}
