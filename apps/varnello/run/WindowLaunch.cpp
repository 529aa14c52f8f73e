/*
 * Loads the window display from a module beside the program, starts the application behind it and
 * runs the display until it returns. The order matters: the display is opened first, so a machine
 * without one ends before sound or application is touched, and the sound hardware is in place
 * before the application launches. Afterwards the application is terminated and its remaining
 * main-loop work is run.
 */
#include "apps/varnello/run/WindowLaunch.h"

#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/PeravoPreferredLanguages.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/net/VQDAppServerClient.h"
#include "Classes/ui/LoggingManager.h"
#include "apps/varnello/display/WindowDisplay.h"
#include "apps/varnello/request/UsageLine.h"
#include "apps/varnello/request/VersionText.h"
#include "apps/varnello/run/SoundHardware.h"
#include "platform/foundation/Clock.h"
#include "platform/system/ApplicationHost.h"

#include <dlfcn.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

namespace {

// The display's entry in its module beside the program; the module stays loaded until exit, as
// the window's threads and handlers live in it. Nothing, with the reason, when it cannot be loaded.
decltype(&varnelloOpenWindowDisplay) displayEntry(std::string& error) {
    std::error_code failure;
    // The link names the running program's own file, so the module is found whatever the working
    // directory is.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = "cannot find the program's folder: " + failure.message();
        return nullptr;
    }
    const std::filesystem::path library = program.parent_path() / kWindowDisplayFileName;
    // RTLD_LOCAL keeps the module's symbols out of the lookup for libraries loaded later; the
    // entry is reached through the handle.
    void* handle = ::dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        error = std::string("cannot load the display: ") + ::dlerror();
        return nullptr;
    }
    auto* entry = reinterpret_cast<decltype(&varnelloOpenWindowDisplay)>(::dlsym(handle, kOpenWindowDisplaySymbol));
    if (!entry) error = library.string() + " has no " + kOpenWindowDisplaySymbol;
    return entry;
}

} // namespace

int runWindowLaunch(const ProgramRequest& request) {
    const double start = platform::Clock::current()->uptime();
    // The home page's map is read (a first launch installs it) while the window opens.
    VQUPageManager::sharedPageManager()->loadPageMapAhead();
    std::string error;
    auto* open = displayEntry(error);
    if (!open) {
        std::cerr << "varnello: " << error << '\n';
        return 1;
    }
    // The entry hands over a bare pointer, and this unique_ptr becomes its owner. Null means that
    // no display could be opened, with the reason in `error`.
    std::unique_ptr<WindowDisplay> display(open(request.windowScale, &error));
    if (!display) {
        std::cerr << "varnello: " << error << "; varnello --headless launches without a window\n";
        return kUsageErrorExitCode;
    }
    if (!useSoundHardware(request)) return 1;
    PeravoPreferredLanguages::applyAtLaunch();
    PeravoAppServerClient::setCurrent(std::make_shared<VQDAppServerClient>());
    platform::ApplicationHost application(PeravoAppDelegate::sharedInstance());
    if (!application.launch()) {
        std::cerr << "varnello: the application refused to launch\n";
        return 1;
    }
    // Set before run so that the first frame is not missed; later frames return at once. A start
    // at 12.00 s and a first frame at 12.35 s log 350 ms.
    display->setFramePresentedHandler([start](std::uint64_t frame) {
        if (frame != 1) return;
        const long ms = std::lround((platform::Clock::current()->uptime() - start) * 1000);
        LoggingManager::userLog(varnelloVersionText() + ": window open, first frame " + std::to_string(ms) +
                                " ms after the launch began");
    });
    display->run();
    application.terminate();
    // Work that terminate leaves queued for the main loop would otherwise be dropped, as run has
    // already returned.
    platform::ApplicationHost::runPendingMainLoopWork();
    return 0;
}
