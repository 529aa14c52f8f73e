/*
 * Runs one action on the streaming services and then prints the resulting state. Arguments are
 * checked first; then the application launches and the command waits for the session document,
 * because the offered services depend on it. Connect, disconnect and add share one helper that
 * turns a completion with a bool into an exit code. While that helper waits, it also answers the
 * popups and the subscription sheet that would otherwise hold the action up. Refusals that can be
 * known beforehand return early, without the closing status.
 */
#include "Classes/streaming/VQStreamingCommand.h"

#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/VQUStreamingServiceConnectViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/media/MediaLibrary.h"
#include "platform/system/CloudServiceController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CloudServiceSetupViewController.h"

#include <algorithm>

#include <memory>
#include <optional>

namespace {

// With no active service the first line reads "active: none"; the list of available services may
// be empty, which leaves the bare label.
void printStreamingStatus(VQCommandIO& io) {
    auto manager = VQUStreamingServiceManager::sharedInstance();
    auto active = manager->activeService();
    io.out << "active: " << (active ? active->typeString() + " (" + active->displayName() + ")" : std::string("none")) << '\n';
    io.out << "available:";
    for (const auto& service : manager->availableServices()) io.out << ' ' << service->typeString();
    io.out << '\n' << "auto-add: " << (manager->autoAddToPlaylist() ? "on" : "off") << '\n';
}

// The music library's playlists that name the catalogue song, with their songs from the catalogue.
void printPlaylistsNaming(VQCommandIO& io, const std::string& productID) {
    for (const auto& playlist : platform::MediaLibrary::defaultMediaLibrary()->playlists()) {
        // A playlist is printed once even if the song is in it twice, and the count covers the
        // whole id list: three ids give "(3 songs from the catalogue)", one gives "(1 song from
        // the catalogue)".
        const auto& ids = playlist->productIDs;
        if (std::find(ids.begin(), ids.end(), productID) == ids.end()) continue;
        io.out << "playlist: " << playlist->name << " (" << ids.size() << (ids.size() == 1 ? " song" : " songs")
               << " from the catalogue)\n";
    }
}

// The program stands in for the user on the connect popups (the offer, then "connected"): it
// taps each one's first button once; in the system's subscription sheet it subscribes.
class PopupAnswerer {
public:
    explicit PopupAnswerer(VQCommandIO& io) : io_(io) {}
    // This runs on each poll of the wait, so it must do nothing when there is nothing new to
    // answer. It handles at most one screen per call, the subscription sheet ahead of a popup.
    void answer() {
        // The sheet must have its view loaded and in a window before it is answered; until then a
        // later poll tries again.
        if (auto sheet = platform::CloudServiceSetupViewController::shownInKeyWindow();
            sheet && sheet != answeredSheet_.lock() && sheet->isViewLoaded() && sheet->view()->window()) {
            // The sheet is remembered before subscribe() runs, so a poll that still finds it on
            // screen does not subscribe a second time.
            answeredSheet_ = sheet;
            io_.out << "The subscription sheet offered a subscription; the program subscribed for you.\n";
            sheet->subscribe();
            return;
        }
        auto window = VQUWindowViewController::appWideWindowViewController();
        // The cast yields null for other kinds of alert, so those are left untouched.
        auto popup = window
                         ? std::dynamic_pointer_cast<VQUStreamingServiceConnectViewController>(window->topAlertViewController())
                         : nullptr;
        // A popup without its button area is not marked as answered, so it gets another chance on
        // the next poll. The same holds for a missing button below.
        if (!popup || popup == answered_.lock() || !popup->configuration().buttonAreaView) return;
        auto button = std::dynamic_pointer_cast<platform::Button>(popup->configuration().buttonAreaView->viewWithTag(1));
        if (!button) return;
        // Marking comes before the tap, as the tap may replace or close the popup. The "connected"
        // popup is a different object from the offer, so it is answered in its turn.
        answered_ = popup;
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    }

private:
    VQCommandIO& io_;
    // Weak pointers remember the last screen answered without keeping it alive. Once it is gone,
    // lock() gives null, which cannot equal a new screen.
    std::weak_ptr<VQUStreamingServiceConnectViewController> answered_;
    std::weak_ptr<platform::CloudServiceSetupViewController> answeredSheet_;
};

// Runs a manager call that completes with a bool; exit 0 for true, 1 for false or no answer.
int awaitStreamingResult(VQCommandIO& io, const std::function<void(VQUStreamingService::Completion)>& call,
                         const std::string& what) {
    // Empty means no answer yet, false a refusal. The holder is shared with the completion, which
    // may still fire after this function has returned on a timeout.
    auto result = std::make_shared<std::optional<bool>>();
    // The call starts before the wait; a completion that fires at once simply fills the holder
    // before it is looked at.
    call([result](bool ok) { *result = ok; });
    PopupAnswerer popups(io);
    if (!io.wait(
            [result, &popups] {
                // Answering comes before the result is read, because the result may depend on a
                // popup being tapped.
                popups.answer();
                return result->has_value();
            },
            VQStreamingCommand::kMaximumWait)) {
        io.err << "varnello: streaming: " << what << " did not finish\n";
        return 1;
    }
    // The wait returned true, so the holder is filled and can be opened. Refusal and timeout both
    // give 1 and differ only in the message.
    if (!**result) {
        io.err << "varnello: streaming: " << what << " failed\n";
        return 1;
    }
    return 0;
}

} // namespace

// The checks ahead of the launch return 2 for an unknown action, an add without an ID, or an
// auto-add with something other than on or off.
int VQStreamingCommand::run(const Options& options, VQCommandIO& io) {
    const auto& action = options.action;
    if (action != "status" && action != "connect" && action != "disconnect" && action != "add" && action != "auto-add") {
        io.err << "varnello: streaming: ACTION must be status, connect, disconnect, add or auto-add\n";
        return 2;
    }
    if (action == "add" && options.argument.empty()) {
        io.err << "varnello: streaming: add takes the track's catalogue ID\n";
        return 2;
    }
    if (action == "auto-add" && options.argument != "on" && options.argument != "off") {
        io.err << "varnello: streaming: auto-add takes on or off\n";
        return 2;
    }
    // Which services are offered comes with the session document the launch fetches.
    auto refreshed = std::make_shared<bool>(false);
    // The observer is registered before the launch, because the session may be refreshed while
    // launching and a notification posted earlier would be missed.
    platform::ScopedObserver sessionObserver(
        platform::NotificationCenter::defaultCenter(),
        platform::NotificationCenter::defaultCenter().addObserver(
            kPRVAppSessionRefreshedNotification, nullptr, [refreshed](const platform::Notification&) { *refreshed = true; }));
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return 2;
    }
    // A missing document is only a warning: the action goes on with the services the manager
    // already knows.
    if (!io.wait([refreshed] { return *refreshed; }, kSessionWait))
        io.err << "varnello: streaming: no session document; the offered services may be out of date\n";
    auto manager = VQUStreamingServiceManager::sharedInstance();
    int status = 0;
    if (action == "connect") {
        // The name can be looked up only now, after the launch, so an unknown service is a usage
        // error with code 2 that appears later than the others.
        auto service = manager->streamingServiceWithTypeString(options.argument);
        if (!service) {
            io.err << "varnello: streaming: no service named " << options.argument << " (spotify, applemusic)\n";
            return 2;
        }
        // The subscription service would lead a signed-out user to the sign-in screens, which a
        // command cannot fill in.
        if (service->serviceType() == VQUStreamingServiceType::appleMusic && !VQVarnelloAccountController().isLoggedIn()) {
            io.err << "varnello: streaming: not signed in: sign in first (varnello account login EMAIL)\n";
            return 1;
        }
        // The streaming service connects a signed-in user through the link the account keeps:
        // without either, nothing would ever answer the connect.
        if (service->serviceType() == VQUStreamingServiceType::spotify) {
            // The sign-in is tested before the link, so the message names the first step that is
            // lacking.
            if (!VQVarnelloAccountController().isLoggedIn()) {
                io.err << "varnello: streaming: not signed in: sign in and link first (varnello account login EMAIL, then "
                          "varnello link spotify connect)\n";
                return 1;
            }
            auto link = VQSession::sharedInstance()->spotifyAccountManager();
            if (!link->hasOAuth2Credential()) {
                io.err << "varnello: streaming: the account has no streaming link (varnello link spotify connect first)\n";
                return 1;
            }
            // The launch checks the stored link with the service; the connect takes it once accepted.
            if (!io.wait([link] { return link->isLoggedIn(); }, kCheckWait)) {
                io.err << "varnello: streaming: the service did not accept the streaming link (varnello link spotify "
                          "connect again)\n";
                return 1;
            }
        }
        // The program stands in for the user: the connect prompt's and the system's first buttons.
        platform::CloudServiceController::setAuthorizationRequestAnswer(true);
        // This option skips the add-to-playlist screen, which PopupAnswerer does not handle.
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
                // True asks for the report to the server, so the result covers that as well as the
                // local change.
                manager->disconnectActiveServiceWithReportToServer(true, std::move(done));
            },
            "disconnecting");
    } else if (action == "add") {
        auto active = manager->activeService();
        // The active service is kept in a shared pointer that the call below captures, so it
        // outlives the asynchronous add.
        if (!active) {
            io.err << "varnello: streaming: no service is connected (varnello streaming connect NAME first)\n";
            return 1;
        }
        status = awaitStreamingResult(
            io,
            [active, id = options.argument](VQUStreamingService::Completion done) {
                active->addToPlaylistWithId(VQDPlayerItem(id), {}, std::move(done));
            },
            "adding " + options.argument);
        // The playlists are listed only after a successful add, to show where the song now is;
        // after a failure they would prove nothing.
        if (status == 0) printPlaylistsNaming(io, options.argument);
    } else if (action == "auto-add") {
        // The setter takes no completion, unlike the other actions, so the status stays 0 and the
        // request queue is drained instead.
        manager->setAutoAddToPlaylist(options.argument == "on");
        // The account update goes out before the program ends.
        (void)io.wait([] { return VQDGrabberOperation::operationQueue()->operationCount() == 0; }, kMaximumWait);
    }
    // The state is read back from the manager after a failed action too, so the output shows what
    // is really in force beside the exit code.
    printStreamingStatus(io);
    return status;
}
