/*
 * Starts the application, drains the main loop's pending work, reports the launch steps the
 * delegate completed and shuts it down again. Sound hardware, languages and the server client are
 * set up before the host launches, so the launch sequence finds them in place. Unusable sound
 * hardware or a refused launch ends with exit code 1.
 */
#include "apps/varnello/run/HeadlessLaunch.h"

#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/PeravoPreferredLanguages.h"
#include "Classes/net/VQDAppServerClient.h"
#include "Classes/ui/LoggingManager.h"
#include "apps/varnello/request/VersionText.h"
#include "apps/varnello/run/SoundHardware.h"
#include "platform/system/ApplicationHost.h"
#include "platform/ui/TableView.h"

#include <iostream>

int runHeadlessLaunch(const ProgramRequest& request) {
    if (!useSoundHardware(request)) return 1;
    // Nothing is shown: the pages' tables measure and make their rows only if something reads them.
    platform::TableView::setRowsMadeWhenRead(true);
    PeravoPreferredLanguages::applyAtLaunch();
    PeravoAppServerClient::setCurrent(std::make_shared<VQDAppServerClient>());
    auto delegate = PeravoAppDelegate::sharedInstance();
    platform::ApplicationHost application(delegate);
    if (!application.launch()) {
        std::cerr << "varnello: the application refused to launch\n";
        return 1;
    }
    platform::ApplicationHost::runPendingMainLoopWork();

    const auto& steps = delegate->completedLaunchSteps();
    if (request.verbose) {
        std::cout << "Launched headless: " << steps.size() << " launch steps\n";
        for (PeravoLaunchStep step : steps) std::cout << "  " << launchStepName(step) << '\n';
    }
    // The user log gets its line with or without verbose, which governs only the console output.
    LoggingManager::userLog(varnelloVersionText() + ": headless launch, " + std::to_string(steps.size()) + " launch steps");

    application.terminate();
    // Nothing turns the main loop after this, so work queued by terminate has to run here.
    platform::ApplicationHost::runPendingMainLoopWork();
    if (request.verbose) std::cout << "Stopped. User log: " << LoggingManager::userLogPath().string() << '\n';
    return 0;
}
