#include "Classes/streaming/VQLinkCommand.h"

#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/net/URLConnection.h"

#include <memory>
#include <optional>

namespace {

void printLink(const VQSpotifyAccountManager& manager, std::ostream& out) {
    if (!manager.hasOAuth2Credential()) {
        out << "spotify: not linked\n";
        return;
    }
    out << "spotify: linked as " << manager.username() << " (" << manager.displayName() << ")"
        << (manager.isLoggedIn() ? "" : ", not accepted by the service at the last check") << '\n';
    out << "premium: " << (manager.premiumUser() ? "yes" : "no") << '\n';
    if (!manager.playlistId().empty()) out << "playlist: " << manager.playlistId() << '\n';
}

// The local service's authorisation page answers at once with its redirect: it is read, not
// followed, and handed to the application as the browser would.
bool followLocalAuthorisation(const std::string& url, std::shared_ptr<VQSpotifyAccountManager> manager) {
    const auto local = VQServerHosts::serviceOverride();
    if (!local || url.rfind("http://" + *local + "/", 0) != 0) return false;
    platform::URLConnection::Handlers handlers;
    handlers.willSendRequest = [](platform::URLConnection&, const platform::URLRequest&, const platform::URLResponse&) {
        return std::optional<platform::URLRequest>();
    };
    std::weak_ptr<VQSpotifyAccountManager> weak = manager;
    handlers.didReceiveResponse = [weak](platform::URLConnection& connection, const platform::URLResponse& response) {
        auto location = response.valueForHTTPHeaderField("Location");
        connection.cancel();
        if (auto self = weak.lock(); self && location) (void)self->handleOpenURL(*location);
    };
    return platform::URLConnection::start(platform::URLRequest(url), std::move(handlers)) != nullptr;
}

} // namespace

int VQLinkCommand::run(const Options& options, VQCommandIO& io) {
    if (options.network != "spotify") {
        io.err << "varnello: link: NETWORK must be spotify\n";
        return 2;
    }
    const auto& action = options.action;
    if (action != "connect" && action != "status" && action != "disconnect") {
        io.err << "varnello: link: ACTION must be connect, status or disconnect\n";
        return 2;
    }
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return 2;
    }
    auto manager = VQSession::sharedInstance()->spotifyAccountManager();
    // A stored link is checked at launch.
    if (manager->hasOAuth2Credential()) (void)io.wait([manager] { return manager->isLoggedIn(); }, kCheckWait);
    int code = 0;
    if (action == "connect") {
        if (!std::make_shared<VQVarnelloAccountController>()->isLoggedIn()) {
            io.err << "varnello: link: not signed in (varnello account login first)\n";
            application.terminate();
            return 1;
        }
        auto outcome = std::make_shared<std::optional<std::optional<platform::Error>>>();
        manager->setURLOpener([manager, &io](const std::string& url) {
            if (followLocalAuthorisation(url, manager)) return true;
            io.err << "varnello: link: finish the sign-in in a browser: " << url << '\n';
            return false;
        });
        manager->attemptLoginWithCompletionHandler([outcome](bool success, const std::optional<platform::Error>& error) {
            *outcome = success ? std::nullopt : std::optional(error.value_or(platform::Error("VQLink", 0)));
        });
        if (!io.wait([outcome] { return outcome->has_value(); }, kMaximumWait)) {
            io.err << "varnello: link: the sign-in did not finish\n";
            code = 2;
        } else if (auto error = **outcome) {
            io.err << "varnello: link: " << error->localizedDescription() << '\n';
            code = error->domain == "VQLink" || error->code == 0 ? 2 : 1;
        }
        manager->setURLOpener(nullptr); // it wrote to this command's output
    } else if (action == "disconnect") {
        auto streaming = VQUStreamingServiceManager::sharedInstance();
        if (streaming->activeServiceType() == VQUStreamingServiceType::spotify) {
            auto done = std::make_shared<std::optional<bool>>();
            streaming->disconnectActiveServiceWithReportToServer(true, [done](bool told) { *done = told; });
            if (!io.wait([done] { return done->has_value(); }, kMaximumWait) || !**done) {
                io.err << "varnello: link: the server did not hear of the disconnection\n";
                code = 2;
            }
        }
        manager->logout();
    }
    // The server hears of the link before the program ends.
    (void)io.wait([] { return VQDGrabberOperation::operationQueue()->operationCount() == 0; }, kMaximumWait);
    printLink(*manager, io.out);
    application.terminate();
    return code;
}
