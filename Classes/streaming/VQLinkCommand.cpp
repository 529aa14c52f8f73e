/*
 * Carries out one link action for the chosen network and, unless it has to stop early, prints the
 * state the link ends up in. Wrong arguments are refused before the application launches; after
 * the launch each network has its own path. Both paths start an asynchronous manager call, keep
 * its outcome in a shared holder and wait until the holder is filled or the limit passes. A
 * connect reaches the sign-in page through a hook that is set on the manager beforehand and
 * cleared afterwards. Outgoing requests get time to drain before the state is printed, and the
 * application is terminated last.
 */
#include "Classes/streaming/VQLinkCommand.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/account/VQSocialTwitterManager.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"

#include <memory>
#include <optional>

namespace {

// A stored credential and an accepted login are separate facts: with a credential but isLoggedIn()
// false, the account still prints as linked, followed by the note that the service did not accept
// it.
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

void printTwitterLink(const VQSocialTwitterManager& manager, std::ostream& out) {
    // linkRejected() is read only when sharing is not authorised, so the hint to connect again
    // cannot appear beside a link that is in force.
    if (!manager.isAuthorizedForShare()) {
        out << (manager.linkRejected() ? "twitter: not linked: the network no longer accepts the last link (connect again)\n"
                                       : "twitter: not linked\n");
        return;
    }
    // A link can be in force before its account's name is known; the name then prints as nothing
    // rather than failing on an empty optional.
    out << "twitter: linked as " << manager.screenName().value_or("") << '\n';
}

// The PIN the local service's authorisation page shows once "allow" is pressed; none when the
// page is not the local service's or says no.
void approveOnLocalService(const std::string& requestToken, std::function<void(std::optional<std::string>)> done) {
    // Approval is automatic only when an override is set and the network's base URL is exactly
    // that host over http. In other cases no request goes out and done gets no PIN, which makes
    // the caller name the page instead.
    const auto local = VQServerHosts::serviceOverride();
    const auto base = VQServerHosts::socialNetworkAPIBaseURL();
    if (!local || base != "http://" + *local) return done(std::nullopt);
    platform::URLRequest request(base + "/oauth/authorize");
    request.setHTTPMethod("POST");
    // The token is escaped because a character such as & or = inside it would split the form; the
    // plus sign in the fixed value is the form encoding of a space.
    const std::string form = "oauth_token=" + urlFullEncode(requestToken) + "&allow=Authorize+app";
    request.setHTTPBody(platform::Data(form.begin(), form.end()));
    request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    (void)platform::URLConnection::sendAsynchronousRequest(
        std::move(request), nullptr,
        [done](const platform::URLResponse& response, const platform::Data& body, const std::optional<platform::Error>& error) {
            constexpr std::size_t kMaximumPage = 16 * 1024;
            // The size is checked before the body is copied into a string: a page of 16384 bytes
            // is still read, one of 16385 counts as no PIN.
            if (error || response.statusCode != 200 || body.size() > kMaximumPage) return done(std::nullopt);
            const std::string page(body.begin(), body.end());
            const auto open = page.find("<code>"), close = page.find("</code>");
            // The order check matters because the positions are unsigned: a closing tag ahead of
            // the opening one would turn the length below into a huge number.
            if (open == std::string::npos || close == std::string::npos || close < open) return done(std::nullopt);
            // The opening tag is 6 characters long. With it at 10 and the closing tag at 23, the
            // PIN starts at 16 and is 23 - 10 - 6 = 7 characters long.
            done(page.substr(open + 6, close - open - 6));
        });
}

// Connect asks for a request token, approves it on the local service's page (elsewhere names
// the page to finish in a browser) and trades it and the page's PIN for the link's own pair.
int runTwitter(const std::string& action, VQCommandIO& io) {
    auto manager = VQSocialTwitterManager::instance();
    int code = 0;
    // The network is asked first whether it still takes the link, and for its account's name (a
    // link reinstated from the account names none yet): a link it has ended is said so, and
    // connect makes a new one.
    if (action != "disconnect" && manager->isAuthorizedForShare()) {
        (void)io.wait([] { return VQSocialTwitterManager::consumerKey().has_value(); }, VQLinkCommand::kCheckWait);
        // The flag is on the heap because the reply may come after the wait has given up. The
        // error itself is dropped: what the check found is read back from the manager when the
        // link is printed.
        auto checked = std::make_shared<bool>(false);
        manager->checkLink([checked](std::optional<platform::Error>) { *checked = true; });
        (void)io.wait([checked] { return *checked; }, VQLinkCommand::kMaximumWait);
    }
    if (action == "connect") {
        // The session document of the launch names the application to the network.
        if (!io.wait([] { return VQSocialTwitterManager::consumerKey().has_value(); }, VQLinkCommand::kCheckWait)) {
            io.err << "varnello: link: the network's application is not known (no session document)\n";
            return 2;
        }
        // The presenter is held by a static setter, so it captures the manager weakly and does not
        // keep it alive.
        std::weak_ptr<VQSocialTwitterManager> weak = manager;
        // Three asynchronous steps follow one another: request token, PIN, access token. The same
        // completion is handed down through them, and the step that ends the sign-in calls it or
        // passes it on.
        VQSocialTwitterManager::setWebLoginPresenter([weak, &io](VQSocialTwitterManager::AccessTokenCompletion completion) {
            auto self = weak.lock();
            if (!self) return;
            self->requestOAuthToken([weak, &io, completion](std::optional<platform::Error> error,
                                                            std::optional<std::string> token) {
                if (error || !token) return completion(error, {}, {}, {});
                approveOnLocalService(*token, [weak, &io, completion, token](std::optional<std::string> pin) {
                    auto self = weak.lock();
                    // Without a PIN the attempt ends as cancelled once the page is named, so the
                    // command is not left waiting for a sign-in it cannot see.
                    if (!self || !pin) {
                        io.err << "varnello: link: finish the sign-in in a browser: " << VQServerHosts::socialNetworkAPIBaseURL()
                               << "/oauth/authenticate?oauth_token=" << *token << '\n';
                        return completion(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::Cancelled), {}, {}, {});
                    }
                    self->requestAccessToken(*token, *pin, completion);
                });
            });
        });
        // The outer optional says whether the sign-in has ended, the inner one whether it ended
        // with an error. Empty means still running, a filled outer with an empty inner means
        // success.
        auto outcome = std::make_shared<std::optional<std::optional<platform::Error>>>();
        manager->authorizeForShare([outcome](std::optional<platform::Error> error) { *outcome = std::move(error); });
        // The holder may be opened with ** below only because this wait returned true. A timeout
        // gives 2, a reported error 1, and success leaves 0.
        if (!io.wait([outcome] { return outcome->has_value(); }, VQLinkCommand::kMaximumWait)) {
            io.err << "varnello: link: the sign-in did not finish\n";
            code = 2;
        } else if (auto error = **outcome) {
            io.err << "varnello: link: " << error->localizedDescription() << '\n';
            code = 1;
        }
        VQSocialTwitterManager::setWebLoginPresenter(nullptr); // it wrote to this command's output
    } else if (action == "disconnect") {
        manager->deauthorize();
    }
    // The link's report to the account (connect or disconnect) reaches the server before the end.
    (void)io.wait(
        [] {
            // Both counts must reach zero, since the report may travel through either. The wait's
            // result is ignored: a slow report delays the end but does not change the exit code.
            return VQDGrabberOperation::operationQueue()->operationCount() == 0 &&
                   VQSocialNetworkManager::instance()->fetchersInFlight() == 0;
        },
        VQLinkCommand::kMaximumWait);
    printTwitterLink(*manager, io.out);
    return code;
}

} // namespace

// Both arguments are checked before the launch, so a mistyped word costs no start-up and leaves
// nothing to terminate.
int VQLinkCommand::run(const Options& options, VQCommandIO& io) {
    if (options.network != "spotify" && options.network != "twitter") {
        io.err << "varnello: link: NETWORK must be spotify or twitter\n";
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
    // runTwitter returns from several places without terminating the application, so that is done
    // here, once its code is known.
    if (options.network == "twitter") {
        const int code = runTwitter(action, io);
        application.terminate();
        return code;
    }
    auto manager = VQSession::sharedInstance()->spotifyAccountManager();
    // A stored link is checked at launch.
    if (manager->hasOAuth2Credential()) (void)io.wait([manager] { return manager->isLoggedIn(); }, kCheckWait);
    int code = 0;
    if (action == "connect") {
        // A connect needs the user's own account to be signed in first. This is a refusal, not a
        // usage error, hence exit code 1.
        if (!std::make_shared<VQVarnelloAccountController>()->isLoggedIn()) {
            io.err << "varnello: link: not signed in (varnello account login first)\n";
            application.terminate();
            return 1;
        }
        auto outcome = std::make_shared<std::optional<std::optional<platform::Error>>>();
        // True tells the manager that the authorisation was followed locally; false says that no
        // page was opened, after its address was printed for the user.
        manager->setURLOpener([manager, &io](const std::string& url) {
            if (manager->followLocalAuthorisation(url)) return true;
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
        // The server is told only when this link is the active service; otherwise the link is just
        // dropped below.
        if (streaming->activeServiceType() == VQUStreamingServiceType::spotify) {
            auto done = std::make_shared<std::optional<bool>>();
            streaming->disconnectActiveServiceWithReportToServer(true, [done](bool told) { *done = told; });
            // The order of the two tests matters: after a timeout the holder is empty, and the
            // short circuit keeps it from being opened.
            if (!io.wait([done] { return done->has_value(); }, kMaximumWait) || !**done) {
                io.err << "varnello: link: the server did not hear of the disconnection\n";
                code = 2;
            }
        }
        // The local logout follows even when the server was not reached, so the link goes from
        // this side while the exit code still says 2.
        manager->logout();
    }
    // The server hears of the link before the program ends.
    (void)io.wait([] { return VQDGrabberOperation::operationQueue()->operationCount() == 0; }, kMaximumWait);
    // This reads the manager after the action, so a failed connect also shows where the link
    // stands.
    printLink(*manager, io.out);
    application.terminate();
    return code;
}
