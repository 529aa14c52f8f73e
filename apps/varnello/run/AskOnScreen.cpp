/*
 * Runs an ask query inside a headless launch and writes pictures of the screen as it goes. The
 * folder is made first and the application launched second, so either failure ends the run before
 * a query is sent. VQAskCommand then drives the query and calls back through the Screen hooks to
 * find the root controller, draw, open the answer and learn whether it shows.
 */
#include "apps/varnello/run/AskOnScreen.h"

#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/VQUWrittenResponseViewController.h"
#include "apps/varnello/run/HeadlessDrawing.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <filesystem>
#include <sstream>

int runAskOnScreen(const VQAskCommand::Options& options, VQCommandIO& io) {
    std::error_code error;
    // A folder that already exists is no error. The options must carry a screen folder, as it is
    // dereferenced without a test.
    std::filesystem::create_directories(*options.screen, error);
    if (error) {
        io.err << "varnello: " << options.screen->string() << ": " << error.message() << '\n';
        return VQAskCommand::Failure;
    }
    HeadlessDrawing drawing;
    if (auto launched = drawing.launch(); !launched) {
        io.err << "varnello: " << launched.error().description << '\n';
        return VQAskCommand::Failure;
    }
    // The facade's query carries the launched application's context, as the application's own do.
    auto withContext = options;
    withContext.facadeRequestInfo = VQDQuilloManager::sharedInstance()->requestInformation();
    VQAskCommand::Screen screen;
    screen.rootViewController = [&drawing]() -> std::shared_ptr<platform::ViewController> {
        auto window = drawing.window();
        return window ? window->rootViewController() : nullptr;
    };
    // The moment names the file: "listening" would give DIR/listening.png. A failed drawing is
    // reported but leaves the query running and its exit code unchanged.
    screen.draw = [&](const std::string& moment) {
        HeadlessDrawing::Output output;
        output.png = *options.screen / (moment + ".png");
        output.text = false;
        std::ostringstream ignored;
        if (auto drawn = drawing.draw(output, ignored); !drawn)
            io.err << "varnello: " << drawn.error().description << '\n';
        else
            io.err << "screen: " << output.png->string() << '\n';
    };
    // The answer's document opens its page as a voice answer's does: its commands bring down the
    // written-response panel, held open until it is drawn.
    screen.openAnswer = [](const std::string& document) {
        // Set before the document is processed, as its commands would otherwise take the panel
        // down before it is drawn.
        VQUWrittenResponseViewController::setHeldOpen(true);
        VQDQuilloManager::sharedInstance()->processResults(platform::Data(document.begin(), document.end()));
    };
    // No window, or a window with another root controller, counts as not shown yet.
    screen.answerShown = [] {
        auto window = VQUWrittenResponseViewController::currentWindow();
        auto panel = window ? std::dynamic_pointer_cast<VQUWrittenResponseViewController>(window->rootViewController()) : nullptr;
        return panel && panel->isVisible();
    };
    // The hooks refer to locals of this function, so they are valid only during this call.
    const int code = VQAskCommand::run(withContext, io, &screen);
    // The hold belongs to the class, not to one panel, so it is released before the application
    // stops.
    VQUWrittenResponseViewController::setHeldOpen(false);
    drawing.terminate();
    return code;
}
