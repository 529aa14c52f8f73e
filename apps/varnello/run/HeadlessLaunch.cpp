#include "apps/varnello/run/HeadlessLaunch.h"

#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/PeravoPreferredLanguages.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQDAppServerClient.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/ui/LoggingManager.h"
#include "apps/varnello/request/VersionText.h"
#include "platform/media/SoundDevices.h"
#include "platform/system/ApplicationHost.h"

#include <iostream>
#include <optional>

namespace {

// "default" names the system's default device.
std::optional<std::string> deviceName(const std::string& option) {
    return option == "default" ? std::nullopt : std::optional<std::string>(option);
}

// The microphone and loudspeaker of the launched application, when asked for.
bool useSoundDevices(const std::string& input, const std::string& output) {
    auto io = VQSession::sharedInstance()->audioManager()->audioIO();
    if (!input.empty()) {
        auto unit = platform::AudioCaptureUnit::fromDevice(deviceName(input));
        if (!unit) {
            std::cerr << "varnello: " << unit.error().description << '\n';
            return false;
        }
        io->setCaptureUnit(std::move(unit).value());
    }
    if (!output.empty()) {
        auto sink = platform::AudioPlaybackSink::deviceSink(deviceName(output));
        if (!sink) {
            std::cerr << "varnello: " << sink.error().description << '\n';
            return false;
        }
        io->setPlaybackSink(std::move(sink).value());
    }
    return true;
}

} // namespace

int runHeadlessLaunch(const std::string& inputDevice, const std::string& outputDevice) {
    if (!useSoundDevices(inputDevice, outputDevice)) return 1;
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
    LoggingManager::userLog(varnelloVersionText() + ": headless launch, " + std::to_string(steps.size()) + " launch steps");

    application.terminate();
    platform::ApplicationHost::runPendingMainLoopWork();
    std::cout << "Stopped. User log: " << LoggingManager::userLogPath().string() << '\n';
    return 0;
}
