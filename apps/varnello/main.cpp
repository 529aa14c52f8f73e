// The varnello program: with no command it opens the application in a window (headless with
// --headless: it runs the launch sequence and stops cleanly); `devices` lists the sound devices. The program only reads its
// command line; the application runs from its own library, loaded when a command needs it.
#include "apps/varnello/AccountCommand.h"
#include "apps/varnello/AdsCommand.h"
#include "apps/varnello/ApplicationLibrary.h"
#include "apps/varnello/AskCommand.h"
#include "apps/varnello/DetectCommand.h"
#include "apps/varnello/FeedbackCommand.h"
#include "apps/varnello/HistoryCommands.h"
#include "apps/varnello/LinkCommand.h"
#include "apps/varnello/MapCommand.h"
#include "apps/varnello/OpenCommand.h"
#include "apps/varnello/PageCommand.h"
#include "apps/varnello/PlayCommand.h"
#include "apps/varnello/RecognizeCommand.h"
#include "apps/varnello/ScreenCommand.h"
#include "apps/varnello/ServiceOption.h"
#include "apps/varnello/ShareCommand.h"
#include "apps/varnello/StreamingCommand.h"
#include "apps/varnello/request/UsageLine.h"
#include "apps/varnello/request/VersionText.h"
#include "platform/foundation/ThreadPark.h"
#include "platform/media/SoundDevices.h"
#include "platform/system/SessionBus.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#if defined(VARNELLO_WITH_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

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

// `help history remove` prints what `history remove --help` prints.
int printHelp(const CLI::App& app, const std::vector<std::string>& topic) {
    const CLI::App* shown = &app;
    std::string prefix;
    for (const std::string& name : topic) {
        const CLI::App* sub = nullptr;
        for (const CLI::App* candidate : shown->get_subcommands([](const CLI::App*) { return true; }))
            if (candidate->check_name(name) && candidate->get_name() != "help") sub = candidate;
        if (!sub) {
            std::cerr << "varnello: no command " << name << '\n' << usageLine("");
            return kUsageErrorExitCode;
        }
        prefix += (prefix.empty() ? "" : " ") + shown->get_name();
        shown = sub;
    }
    // The program's own help would hand over to the parsed `help` command.
    std::cout << (topic.empty() ? app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal)
                                : shown->help(prefix));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A write over the file-size limit fails with an error the command reports, rather than
    // ending the program halfway through a store update.
    std::signal(SIGXFSZ, SIG_IGN);
    platform::SessionBus::keepFromStartingOne();
    CLI::App app{"Varnello: music recognition. Without a command, opens the application in a window (--headless: "
                 "launches it without one and stops it).",
                 "varnello"};
    app.set_version_flag("--version", [] { return varnelloVersionText(); });
    app.require_subcommand(0, 1);
    ProgramRequest request;
    app.add_option("--input-device", request.inputDevice, "Capture from this sound device (\"default\": the system's)");
    app.add_option("--output-device", request.outputDevice, "Play on this sound device (\"default\": the system's)");
    app.add_option("--input-file", request.inputFile, "Capture from this sound file, heard in real time, then silence")
        ->check(CLI::ExistingFile)
        ->excludes("--input-device");
    app.add_option("--microphone", request.microphone,
                   "The microphone permission the system reports: granted (default), denied or undetermined")
        ->check(CLI::IsMember({"granted", "denied", "undetermined"}));
    app.add_flag("--headless", request.headless, "Launch without a window and stop");
    app.add_flag("--verbose", request.verbose,
                 "With --headless: list the launch steps and where the user log is; with page: the class that shows it");
    app.add_option("--scale", request.windowScale, "Pixels per point of the window (default 1)")->check(CLI::PositiveNumber);
    app.add_flag("--trace-screens", request.traceScreens,
                 "Print a line on standard error each time a screen is shown (how, its class and title) and each "
                 "spoken query's final transcript");
    auto* devices = app.add_subcommand("devices", "List the sound devices");
    std::vector<std::string> helpTopic;
    auto* help = app.add_subcommand("help", "Print the usage of the program, or of a command as COMMAND --help does");
    help->add_option("COMMAND", helpTopic, "A command, and a subcommand of it");
    registerServiceOption(app, request);
    registerRecognizeCommand(app, request);
    registerHistoryCommands(app, request);
    addPageCommand(app, request);
    addOpenCommand(app, request);
    addScreenCommand(app, request);
    addDetectCommand(app, request);
    addAccountCommand(app, request);
    addPlayCommand(app, request);
    addAskCommand(app, request);
    addFeedbackCommand(app, request);
    addShareCommand(app, request);
    addAdsCommand(app, request);
    addMapCommand(app, request);
    addStreamingCommand(app, request);
    addLinkCommand(app, request);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version end the parse with success; a usage error is one line, the usage
        // line, and exit code 2, as getopt tools do.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(error);
        std::string command;
        for (const CLI::App* sub : app.get_subcommands()) command = " " + sub->get_name();
        std::cerr << "varnello: " << error.what() << '\n' << usageLine(command);
        return kUsageErrorExitCode;
    }
    request.page.verbose = request.verbose;
    if (devices->parsed()) return listDevices();
    if (help->parsed()) return printHelp(app, helpTopic);
    const int code = ApplicationLibrary::run(request);
    // Queue threads live until the process ends (the analytics store may still be saving): end
    // it without running static destructors under them.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
#if defined(VARNELLO_WITH_ASAN)
    platform::ThreadPark::holdUntilExit();
    __lsan_do_leak_check();
#endif
    std::quick_exit(code);
}
