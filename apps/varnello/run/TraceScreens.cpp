#include "apps/varnello/run/TraceScreens.h"

#include "platform/ui/ScreenTrace.h"
#include "platform/ui/ViewController.h"

#include <iostream>

void traceScreens() {
    platform::ScreenTrace::setObserver([](platform::ScreenTrace::Way way, const platform::ViewController& controller,
                                          const std::string& tab) {
        // One write per line: the line stays whole beside other threads' output.
        std::cerr << (std::string("varnello: screen ") + platform::ScreenTrace::name(way) +
                      (tab.empty() ? "" : " (" + tab + ")") + ": " + controller.className() + " \"" + controller.title() + "\"\n")
                  << std::flush;
    });
}
