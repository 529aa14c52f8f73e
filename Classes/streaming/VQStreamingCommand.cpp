#include "Classes/streaming/VQStreamingCommand.h"

#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/system/CloudServiceController.h"

#include <memory>
#include <optional>

namespace {

void printStreamingStatus(VQCommandIO& io) {
    auto manager = VQUStreamingServiceManager::sharedInstance();
    auto active = manager->activeService();
    io.out << "active: " << (active ? active->typeString() + " (" + active->displayName() + ")" : std::string("none")) << '\n';
    io.out << "available:";
    for (const auto& service : manager->availableServices()) io.out << ' ' << service->typeString();
    io.out << '\n' << "auto-add: " << (manager->autoAddToPlaylist() ? "on" : "off") << '\n';
}

// Runs a manager call that completes with a bool; exit 0 for true, 1 for false or no answer.
int awaitStreamingResult(VQCommandIO& io, const std::function<void(VQUStreamingService::Completion)>& call,
                         const std::string& what) {
    auto result = std::make_shared<std::optional<bool>>();
    call([result](bool ok) { *result = ok; });
    if (!io.wait([result] { return result->has_value(); }, VQStreamingCommand::kMaximumWait)) {
        io.err << "varnello: streaming: " << what << " did not finish\n";
        return 1;
    }
    if (!**result) {
        io.err << "varnello: streaming: " << what << " failed\n";
        return 1;
    }
    return 0;
}

} // namespace

int VQStreamingCommand::run(const Options& options, VQCommandIO& io) {
    const auto& action = options.action;
    if (action != "status" && action != "connect" && action != "disconnect" && action != "auto-add") {
        io.err << "varnello: streaming: ACTION must be status, connect, disconnect or auto-add\n";
        return 2;
    }
    if (action == "auto-add" && options.argument != "on" && options.argument != "off") {
        io.err << "varnello: streaming: auto-add takes on or off\n";
        return 2;
    }
    // Which services are offered comes with the session document the launch fetches.
    auto refreshed = std::make_shared<bool>(false);
    platform::ScopedObserver sessionObserver(
        platform::NotificationCenter::defaultCenter(),
        platform::NotificationCenter::defaultCenter().addObserver(
            kPRVAppSessionRefreshedNotification, nullptr, [refreshed](const platform::Notification&) { *refreshed = true; }));
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return 2;
    }
    if (!io.wait([refreshed] { return *refreshed; }, kSessionWait))
        io.err << "varnello: streaming: no session document; the offered services may be out of date\n";
    auto manager = VQUStreamingServiceManager::sharedInstance();
    int status = 0;
    if (action == "connect") {
        auto service = manager->streamingServiceWithTypeString(options.argument);
        if (!service) {
            io.err << "varnello: streaming: no service named " << options.argument << " (spotify, applemusic)\n";
            return 2;
        }
        // The program stands in for the user: the connect prompt's and the system's first buttons.
        platform::CloudServiceController::setAuthorizationRequestAnswer(true);
        const platform::Dictionary connectOptions{
            {VQUStreamingService::skipAddToPlaylistScreenConnectOptionKey, platform::Value(true)}};
        status = awaitStreamingResult(
            io,
            [service, connectOptions](VQUStreamingService::Completion done) {
                service->connectWithOptions(connectOptions, std::move(done));
            },
            "connecting " + options.argument);
    } else if (action == "disconnect") {
        status = awaitStreamingResult(
            io,
            [manager](VQUStreamingService::Completion done) {
                manager->disconnectActiveServiceWithReportToServer(true, std::move(done));
            },
            "disconnecting");
    } else if (action == "auto-add") {
        manager->setAutoAddToPlaylist(options.argument == "on");
        // The account update goes out before the program ends.
        (void)io.wait([] { return VQDGrabberOperation::operationQueue()->operationCount() == 0; }, kMaximumWait);
    }
    printStreamingStatus(io);
    return status;
}
