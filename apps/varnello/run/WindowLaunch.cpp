#include "apps/varnello/run/WindowLaunch.h"

#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/PeravoPreferredLanguages.h"
#include "Classes/net/VQDAppServerClient.h"
#include "Classes/ui/LoggingManager.h"
#include "apps/varnello/request/UsageLine.h"
#include "apps/varnello/request/VersionText.h"
#include "apps/varnello/run/SoundHardware.h"
#include "platform/display/DisplayHost.h"
#include "platform/foundation/Clock.h"
#include "platform/system/ApplicationHost.h"

#include <cmath>
#include <iostream>

int runWindowLaunch(const ProgramRequest& request) {
    const double start = platform::Clock::current()->uptime();
    auto display = platform::DisplayHost::open({request.windowScale});
    if (!display) {
        std::cerr << "varnello: " << display.error().description << "; varnello --headless launches without a window\n";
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
    (*display)->setFramePresentedHandler([start](std::uint64_t frame) {
        if (frame != 1) return;
        const long ms = std::lround((platform::Clock::current()->uptime() - start) * 1000);
        LoggingManager::userLog(varnelloVersionText() + ": window open, first frame " + std::to_string(ms) +
                                " ms after the launch began");
    });
    (*display)->run();
    application.terminate();
    platform::ApplicationHost::runPendingMainLoopWork();
    return 0;
}
