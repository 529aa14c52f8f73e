// The varnello program: with no command it launches the application headless, runs its launch
// sequence, and stops it cleanly.
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/PeravoPreferredLanguages.h"
#include "Classes/net/VQDAppServerClient.h"
#include "Classes/ui/LoggingManager.h"
#include "library/VQFoundation/VQFRevision.h"
#include "platform/system/ApplicationHost.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

namespace {

std::string versionText() {
    return "varnello " + VQFRevision::revisionFromAppBundle().stringRepresentationWithBuild(true, true, true);
}

int runHeadless() {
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
    std::cout << "Launched headless: " << steps.size() << " launch steps\n";
    for (PeravoLaunchStep step : steps) std::cout << "  " << launchStepName(step) << '\n';
    LoggingManager::userLog(versionText() + ": headless launch, " + std::to_string(steps.size()) + " launch steps");

    application.terminate();
    platform::ApplicationHost::runPendingMainLoopWork();
    std::cout << "Stopped. User log: " << LoggingManager::userLogPath().string() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Varnello: music recognition. Without a command, launches the application headless and stops it."};
    app.set_version_flag("--version", versionText());
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    return runHeadless();
}
