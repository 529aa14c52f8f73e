#pragma once

#include <functional>
#include <string>

namespace platform {

class ViewController;

// Hears each screen as it comes into view: pushed on a navigation stack, presented, or chosen by
// a tab; and a server-driven page once the server's version of it shows. The launch installs one
// observer (`varnello --trace-screens` prints a line for each); without one nothing is told. Main
// thread only.
class ScreenTrace {
public:
    enum class Way { Pushed, Presented, TabSelected, Updated };
    // The tab's name when a tab chose the screen, else empty.
    using Observer = std::function<void(Way, const ViewController&, const std::string& tab)>;

    static void setObserver(Observer observer);
    // Called by whatever shows the screen, once it is in place.
    static void screenShown(Way way, const ViewController& controller, const std::string& tab = {});
    // "pushed", "presented", "tab selected", "updated".
    static const char* name(Way way);
};

} // namespace platform
