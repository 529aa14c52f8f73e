#include "apps/varnello/run/TraceScreens.h"

#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TerminalText.h"
#include "platform/foundation/Value.h"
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
    // Posted on the query's queue; the text is the service's, so it cannot steer the terminal.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(QuilloVoiceSearchFinalTranscriptionNotification, nullptr, [](const platform::Notification& note) {
        const auto text = platform::Value(note.userInfo)["finalTranscription"].stringValue().value_or("");
        std::cerr << (std::string("varnello: voice query heard: \"") + platform::terminalText(text) + "\"\n") << std::flush;
    });
}
