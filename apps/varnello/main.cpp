// The varnello program: with no command it launches the application headless, runs its launch
// sequence, and stops it cleanly; `devices` lists the sound devices.
#include "apps/varnello/PageCommand.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "HistoryCommands.h"
#include "RecognizeCommand.h"
#include "ServiceOption.h"
#include "apps/varnello/OpenCommand.h"
#include "Classes/app/PeravoPreferredLanguages.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQDAppServerClient.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/ui/LoggingManager.h"
#include "library/VQFoundation/VQFRevision.h"
#include "platform/media/SoundDevices.h"
#include "platform/system/ApplicationHost.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

namespace {

std::string versionText() {
    return "varnello " + VQFRevision::revisionFromAppBundle().stringRepresentationWithBuild(true, true, true);
}

// Lists every sound device; a machine without any is no error.
int listDevices() {
    auto sound = platform::SoundSystem::open();
    if (!sound) {
        std::cerr << "varnello: " << sound.error().description << '\n';
        return 1;
    }
    auto devices = (*sound)->devices();
    if (devices.empty()) {
        std::cout << "No sound devices.\n";
        return 0;
    }
    for (const platform::SoundDevice& d : devices) {
        std::cout << d.name << " (" << d.hostAPI << "): " << d.inputChannels << " in, " << d.outputChannels << " out, "
                  << d.defaultSampleRate << " Hz";
        if (d.isDefaultInput) std::cout << ", default input";
        if (d.isDefaultOutput) std::cout << ", default output";
        std::cout << '\n';
    }
    return 0;
}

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

int runHeadless(const std::string& inputDevice, const std::string& outputDevice) {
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
    std::string inputDevice, outputDevice;
    app.add_option("--input-device", inputDevice, "Capture from this sound device (\"default\": the system's)");
    app.add_option("--output-device", outputDevice, "Play on this sound device (\"default\": the system's)");
    auto* devices = app.add_subcommand("devices", "List the sound devices");
    std::optional<int> commandExitCode; // set by the command that ran
    registerServiceOption(app);
    registerRecognizeCommand(app, commandExitCode);
    registerHistoryCommands(app, commandExitCode);
    addPageCommand(app);
    addOpenCommand(app, commandExitCode);
    CLI11_PARSE(app, argc, argv);
    if (commandExitCode) return *commandExitCode;
    if (devices->parsed()) return listDevices();
    return runHeadless(inputDevice, outputDevice);
}
