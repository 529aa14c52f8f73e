#pragma once

#include "Classes/app/VQHeadlessApplication.h"
#include "platform/foundation/Result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace platform {
class Window;
}

// The application launched without a display and drawn: launch as `varnello open` does, run the
// main loop until what was opened is ready (or a time limit passes), then write the window as
// PNG and/or print its view tree. Main thread; one per command.
class HeadlessDrawing {
public:
    static constexpr double kDefaultTimeLimit = 15; // seconds
    static constexpr double kDefaultScale = 2;      // the phone's pixels per point

    struct Output {
        std::optional<std::filesystem::path> png; // written when set
        bool text = true;                         // the view tree on `out`
        double scale = kDefaultScale;
    };

    // Launches the application (server client, launch sequence, first main-loop work).
    [[nodiscard]] platform::Status launch();
    // Runs the main loop, laying the window out between turns, until `ready` holds or the
    // limit passes; answers `ready()`.
    bool runUntil(const std::function<bool()>& ready, double timeLimitSeconds = kDefaultTimeLimit);
    // The window on screen (the key window); null before the launch made it.
    std::shared_ptr<platform::Window> window() const;
    // Lays the window out, writes the PNG when asked and prints the tree when asked; an error
    // when there is no window, the scale is not positive or the PNG cannot be written.
    [[nodiscard]] platform::Status draw(const Output& output, std::ostream& out);
    // Stops the application (also done when this goes away).
    void terminate() { application_.terminate(); }

private:
    VQHeadlessApplication application_;
};
