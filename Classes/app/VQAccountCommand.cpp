/*
 * Runs one account action from the command line to its end: it launches the headless application,
 * starts a request, waits until it settles, prints the result and turns it into an exit code. Most
 * actions share one path, in which each branch sets whether a request started and which condition
 * ends the wait, and a single listener records the answer. Status, social sign-in and accepting
 * the consent finish inside their own branches. Sign-in and sign-out also set the history and
 * bookmarks moving, so the program waits for those before it terminates the application.
 */
#include "Classes/app/VQAccountCommand.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/account/VQUAccountCreationManager.h"
#include "Classes/account/VQUAccountSignInManager.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/account/VQVarnelloAccountCreator.h"
#include "Classes/app/VQDSyncAccountHookup.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VQSyncChannelRun.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "platform/foundation/TerminalText.h"
#include "platform/system/FacebookKit.h"

#include <sstream>

namespace {

// Hears the one outcome the command waits for.
class Outcome : public VQVarnelloAccountControllerDelegate, public VQVarnelloAccountCreatorDelegate {
public:
    void varnelloAccountControllerLoginDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override { set(s, e); }
    void varnelloAccountControllerRefreshDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override { set(s, e); }
    void varnelloAccountControllerUpdateDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override { set(s, e); }
    void varnelloAccountControllerResetPasswordDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override {
        set(s, e);
    }
    void varnelloAccountControllerChangePasswordDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override {
        set(s, e);
    }
    void varnelloAccountControllerChangeEmailDidSucceed(VQVarnelloAccountController&, bool s, const Error& e) override {
        set(s, e);
    }
    // Creation reports into the same record as the controller's requests, so the waiting code need
    // not know which object answered.
    void accountCreatorDidCreate(VQVarnelloAccountCreator&, const VQProposedAccount&) override { set(true, std::nullopt); }
    // A failure that brings no error gets the generic one, because the command reads the error's
    // text and code after a failure.
    void accountCreatorFailedWithError(VQVarnelloAccountCreator&, const std::optional<platform::Error>& e) override {
        set(false, e ? e : std::optional(VQVarnelloAccountCreatorError::errorWithCode(VQVarnelloAccountCreatorError::Generic)));
    }

    // Ready to hear the next outcome.
    void reset() {
        // Needed before a second request is started on the same listener; a record that is still
        // done would end the next wait at once.
        done = success = false;
        error = {};
    }

    bool done = false;
    bool success = false;
    Error error;

private:
    // The first answer wins: later callbacks are ignored until reset() is called, so a late or
    // repeated one can't overwrite the result being reported.
    void set(bool s, const Error& e) {
        if (done) return;
        done = true;
        success = s;
        error = e;
    }
};

constexpr const char* kSessionEnded = "varnello: the session has ended: sign in again (varnello account login)\n";

// Decides between exit codes 2 and 1. A cancelled request counts as transport only in the account
// controller's domain; for the creator only its network code does. An error from another domain
// counts as a refusal.
bool isTransportFailure(const platform::Error& error) {
    if (error.domain == kVQAccountControllerErrorDomain)
        return error.code == VQAccountControllerError::Network || error.code == VQAccountControllerError::Cancelled;
    return error.domain == kVQVarnelloAccountCreatorErrorDomain && error.code == VQVarnelloAccountCreatorError::Network;
}

void printStatus(const VQVarnelloAccountController& controller, std::ostream& out) {
    // The account is read only after the signed-in check below. A missing user ID or e-mail prints
    // as an empty value, while a missing name drops its line.
    auto account = std::static_pointer_cast<VQVarnelloAccount>(controller.account());
    if (!controller.isLoggedIn()) {
        out << "Signed out.\n";
        return;
    }
    out << "Signed in" << (controller.isAuthorized() ? "" : " (the server must be asked again: varnello account login)") << ".\n";
    out << "User ID: " << platform::terminalText(account->userID.value_or("")) << '\n';
    out << "E-mail: " << platform::terminalText(account->emailAddress.value_or("")) << '\n';
    if (account->name) out << "Name: " << platform::terminalText(*account->name) << '\n';
}

// A sign-out removes from this device what the server holds. So both channels are synced first;
// when that fails the server's copy is in doubt, nothing counts as held there, and every
// search and bookmark stays on the device (to be pushed again at the next sign-in).
void syncBeforeSignOut(VQCommandIO& io) {
    // Must run before the logout call, while the sync center still holds the signed-in user. With
    // no user, or only the default one, there is nothing to sync and it returns silently.
    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    const auto& user = center->userController();
    if (!user || user->isDefaultUser()) return;
    std::string failure;
    // The second channel is synced even when the first fails. Only the first failure's text is
    // kept, for the single message at the end.
    for (VQDSyncController* channel : {&center->bookController(), &center->searchHistoryController()}) {
        channel->setUserID(user->userID());
        std::ostringstream quiet;
        // The run's own output goes to a stream that is thrown away, so the user sees just the
        // message below. The wait function is the caller's, so waiting works as in the rest of the
        // command.
        VQCommandIO silent{quiet, quiet, io.wait};
        if (auto outcome = VQSyncChannelRun::run(*channel, silent); !outcome.ok() && failure.empty()) failure = outcome.failure;
    }
    if (failure.empty()) return;
    // One failed channel is enough to forget the server copies of both. For example, if the books
    // sync and the search history does not, the books too count as not held by the server and stay
    // on the device.
    center->bookController().forgetServerCopies();
    center->searchHistoryController().forgetServerCopies();
    io.err << "varnello: the searches and bookmarks could not be synced (" << failure << "): they stay on this device\n";
}

// Waits for one completion of the sign-in or creation manager; true when it came.
bool awaitManager(const std::function<void(std::function<void(std::optional<platform::Error>)>)>& start,
                  std::optional<platform::Error>& error, VQCommandIO& io) {
    // The flag and the result live on the heap and are shared with the completion, which may still
    // come after the wait has timed out and this function has returned.
    auto done = std::make_shared<bool>(false);
    auto outcome = std::make_shared<std::optional<platform::Error>>();
    start([done, outcome](std::optional<platform::Error> e) {
        *outcome = std::move(e);
        *done = true;
    });
    // On a timeout the caller's error is left as it was, so it must look at the return value
    // first. After true, an empty error means success, and any error from an earlier step has been
    // overwritten.
    if (!io.wait([done] { return *done; }, VQAccountCommand::kMaximumWait)) return false;
    error = *outcome;
    return true;
}

// The first social network's sign-in, as the sign-in and sign-up screens do it: the network's
// consent dialog (the program consents for the user and says so), a sign-in with the network's
// token, and when the network's account has none here yet, a new account and a sign-in to it.
// The token is never printed. 0 signed in, 1 refused, 2 no answer.
int signInThroughSocialNetwork(VQVarnelloAccountController& controller, VQCommandIO& io) {
    // Only a session that is both signed in and authorized stops here. A signed-in account whose
    // authorization has lapsed may go on and sign in again.
    if (controller.isLoggedIn() && controller.isAuthorized()) {
        io.err << "varnello: already signed in (varnello account logout first)\n";
        return 1;
    }
    // Stays empty unless the consent dialog is presented. The code below uses that to tell the
    // user about the consent and to interpret a cancellation.
    auto asked = std::make_shared<std::optional<std::string>>();
    // The presenter has to be in place before the authorization starts, since it is what answers
    // the dialog.
    platform::FacebookKit::shared().setConsentPresenter(
        [asked](const platform::FacebookKit::ConsentRequest& request, std::function<void(bool)> answer) {
            *asked = request.userName;
            answer(true);
        });
    std::optional<platform::Error> error;
    if (!awaitManager([](auto done) { VQSocialFacebookManager::instance()->authorizeForRegistration(std::move(done)); }, error,
                      io)) {
        io.err << "varnello: the social network did not answer\n";
        return 2;
    }
    if (*asked)
        io.out << "The social network's consent dialog asked to share " << platform::terminalText(**asked)
               << "'s public profile and e-mail address; the program consented for you.\n";
    if (error) {
        // The program always answers yes, so a cancellation after the dialog was shown is reported
        // as the network's refusal. A cancellation without a dialog prints the error's own text.
        const bool refused = VQSocialNetworkError::is(*error, VQSocialNetworkError::Cancelled) && asked->has_value();
        io.err << "varnello: "
               << (refused ? std::string("the social network refused the consent")
                           : platform::terminalText(error->localizedDescription()))
               << '\n';
        // Exit code 2 is kept for a login that could not reach the network's server or got a
        // server error; a cancellation or another login error gives 1.
        const bool failed =
            error->domain == platform::FacebookKit::kLoginErrorDomain &&
            (error->code == platform::FacebookKit::LoginUnreachable || error->code == platform::FacebookKit::LoginServerError);
        return failed ? 2 : 1;
    }
    const auto profile = VQSocialFacebookManager::instance()->profile().value_or(platform::Dictionary{});
    // A missing key and a value without a string form both give an empty string, so the check
    // below covers the two cases alike.
    const auto field = [&profile](const char* key) {
        auto found = profile.find(key);
        return found == profile.end() ? std::string() : found->second.stringValue().value_or("");
    };
    const std::string token = field(VQSocialNetworkProfileAccessToken);
    const std::string email = field(VQSocialNetworkProfileEmail);
    // The token is needed for the sign-in and the e-mail address for a possible new account. Both
    // are required before the first request, so the flow doesn't stop halfway for want of an
    // address.
    if (token.empty() || email.empty()) {
        io.err << "varnello: the social network gave no e-mail address\n";
        return 1;
    }
    // Kept as a callable because it may run twice: once for an existing account and once more
    // after a new one has been made.
    const auto signIn = [&token](auto done) {
        VQUAccountSignInManager::sharedInstance()->signInWithFacebookAccessToken(token, true, std::move(done));
    };
    if (!awaitManager(signIn, error, io)) {
        io.err << "varnello: the server did not answer the sign-in\n";
        return 2;
    }
    if (!error) {
        io.out << "Signed in through the social network.\n";
        return 0;
    }
    // No account of this network's user yet: one is made, as the sign-up screen does.
    const std::string name = field(VQSocialNetworkProfileDisplayName);
    const auto create = [&](auto done) {
        VQUAccountCreationManager::sharedInstance()->createAccountWithFacebookAccessToken(name, email, token, false,
                                                                                          std::move(done));
    };
    // The order of the conditions carries the flow: the second sign-in starts only when the
    // creation was answered without an error. A missing answer to either request ends in exit code
    // 2.
    if (!awaitManager(create, error, io) || (!error && !awaitManager(signIn, error, io))) {
        io.err << "varnello: the server did not answer\n";
        return 2;
    }
    // Holds the error of the last step that ran: the creation's if that was refused, otherwise the
    // second sign-in's.
    if (error) {
        io.err << "varnello: " << platform::terminalText(error->localizedDescription()) << '\n';
        return isTransportFailure(*error) ? 2 : 1;
    }
    io.out << "Registered through the social network and signed in as " << platform::terminalText(email) << ".\n";
    return 0;
}

} // namespace

// Each branch below either returns by itself or leaves two things for the shared part: whether a
// request was started, and the condition that tells it has settled. The launch comes first because
// the controller and the managers are those of the launched application.
int VQAccountCommand::run(const Options& options, const PasswordReader& readPassword, VQCommandIO& io) {
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return 2;
    }
    // A new account made here carries no privacy consent: the command asks for none, and
    // `account consent accept` gives it.
    VQAccountHooks::current().isGDPREnabled = nullptr;
    auto controller = std::make_shared<VQVarnelloAccountController>();
    // One listener serves both the controller and the creator. That works because the command has
    // one request of theirs pending at a time; registering resets it between the creation and the
    // sign-in.
    auto outcome = std::make_shared<Outcome>();
    controller->setDelegate(std::static_pointer_cast<VQVarnelloAccountControllerDelegate>(outcome));
    auto creator = std::make_shared<VQVarnelloAccountCreator>();
    creator->setDelegate(std::static_pointer_cast<VQVarnelloAccountCreatorDelegate>(outcome));

    // Prints the message for a missing password itself, so the branches only have to return.
    // Without a reader it behaves as if there were nothing to read.
    const auto password = [&](const std::string& prompt) -> std::optional<std::string> {
        auto text = readPassword ? readPassword(prompt) : std::nullopt;
        if (!text) io.err << "varnello: no password given\n";
        return text;
    };
    const auto& action = options.action;
    std::string registeredPassword; // register: signs the new account in
    bool started = false;
    // The default is to wait for the listener. Logout, declining the consent and deletion replace
    // it with a check of the state they are meant to change.
    std::function<bool()> settled = [&] { return outcome->done; };
    if (action == "status") {
        printStatus(*controller, io.out);
        application.terminate();
        return 0;
    } else if (action == "social") {
        // The social sign-in does its own waiting and reporting, so it bypasses the shared part.
        // It still has to wait for the history and bookmarks before terminating.
        const int code = signInThroughSocialNetwork(*controller, io);
        if (code == 0) printStatus(*controller, io.out);
        if (!io.wait([] { return VQDSyncAccountHookup::isSettled(); }, kMaximumWait))
            io.err << "varnello: the history and bookmarks did not follow the account in time\n";
        application.terminate();
        return code;
    } else if (action == "login") {
        auto secret = password("Password: ");
        if (!secret) return 1;
        started = controller->loginWithUsername(options.email, *secret);
        // The controller declines to start a login in other cases too; this one gets its own
        // message because the remedy is to sign out first.
        if (!started && controller->isLoggedIn() && controller->isAuthorized()) {
            io.err << "varnello: already signed in (varnello account logout first)\n";
            return 1;
        }
    } else if (action == "logout") {
        // The order matters: the last sync needs the session that the logout ends.
        if (controller->isLoggedIn()) syncBeforeSignOut(io);
        started = controller->logout();
        // The cookie goes when the server's answer (or failure) comes.
        settled = [] { return !VQVarnelloAccountService::hasExisitingCookies(); };
    } else if (action == "refresh") {
        // Without the session there is nothing to refresh: the server would refuse it as nobody's.
        if (controller->isLoggedIn() && !controller->isAuthorized()) {
            io.err << kSessionEnded;
            application.terminate();
            return 1;
        }
        started = controller->refresh();
    } else if (action == "register") {
        auto secret = password("New password: ");
        if (!secret) return 1;
        registeredPassword = *secret;
        VQProposedAccount proposed;
        proposed.emailAddress = options.email;
        proposed.password = *secret;
        proposed.name = options.name;
        // The new account is not yet signed in at this point. The shared part starts that sign-in
        // once the creation has succeeded.
        started = creator->createAccount(proposed);
    } else if (action == "forgot") {
        started = controller->resetPasswordForAccountEmail(options.email);
    } else if (action == "update") {
        VQProposedAccount proposed;
        proposed.emailAddress = options.newEmail;
        proposed.name = options.name;
        started = controller->updateWithNewAccountInfo(proposed);
    } else if (action == "password") {
        auto current = password("Current password: ");
        if (!current) return 1;
        auto next = password("New password: ");
        if (!next) return 1;
        started = controller->changePasswordFrom(*current, *next);
    } else if (action == "email") {
        auto current = password("Password: ");
        if (!current) return 1;
        started = controller->changeEmail(options.email, *current);
    } else if (action == "consent") {
        // Two different situations end here with exit code 1, and the message tells them apart:
        // nobody is signed in, or no consent is asked of this account.
        if (!controller->isLoggedIn() || !VQUGDPRFeatures::isGDPREnabled()) {
            io.err << "varnello: " << (controller->isLoggedIn() ? "the server asks for no privacy consent" : "not signed in")
                   << '\n';
            application.terminate();
            return 1;
        }
        if (options.consent == "accept") {
            // Recorded on the server; the dialog stays away once the status reads accepted.
            VQUGDPRFeatures::acceptGDPRPolicyAndMarketing(false);
            // The status is read only after the requests in flight have dropped to zero. A timeout
            // and a finished request that did not leave the status accepted are reported alike,
            // with exit code 2.
            if (!io.wait([] { return VQUGDPRFeatures::requestsInFlight() == 0; }, kMaximumWait) ||
                VQUGDPRFeatures::gdprPolicyConsentStatus() != VQUGDPRPolicyConsentStatus::accepted) {
                io.err << "varnello: the server did not record the consent\n";
                application.terminate();
                return 2;
            }
            io.out << "Privacy consent: accepted\n";
            application.terminate();
            return 0;
        }
        // Declining is the dialog's other answer: signing out, after which it does not show.
        started = controller->logout();
        // As with a logout, the cookie's disappearance marks the end. Any consent value other than
        // "accept" takes this route.
        settled = [] { return !VQVarnelloAccountService::hasExisitingCookies(); };
    } else if (action == "delete") {
        started = controller->deleteUser();
        // The wait ends when the controller no longer counts as signed in, so a deletion that
        // leaves the account signed in runs into the timeout and exit code 2.
        settled = [&] { return !controller->isLoggedIn(); };
    } else {
        io.err << "varnello: unknown account action " << action << '\n';
        return 1;
    }
    // No request went out, so waiting would only run into the timeout.
    if (!started) {
        io.err << "varnello: " << (controller->isLoggedIn() ? "nothing to do" : "not signed in") << '\n';
        application.terminate();
        return 1;
    }
    if (!io.wait(settled, kMaximumWait)) {
        io.err << "varnello: the server did not answer\n";
        application.terminate();
        return 2;
    }
    // A new account is signed in with the password it was made with, as the sign-up screen does.
    if (action == "register" && outcome->done && outcome->success) {
        // The listener still holds the creation's success. Without the reset the wait below would
        // return at once and report the creation as if it were the sign-in.
        outcome->reset();
        if (!controller->loginWithUsername(options.email, registeredPassword)) {
            io.err << "varnello: registered " << options.email << ", but the sign-in could not start\n";
            application.terminate();
            return 1;
        }
        // The same condition is used again; after the reset it means that the sign-in has been
        // answered.
        if (!io.wait(settled, kMaximumWait)) {
            io.err << "varnello: registered " << options.email << "; the server did not answer the sign-in\n";
            application.terminate();
            return 2;
        }
    }
    int code = 0;
    // Actions that settle on the cookie or on the signed-in state can get here with no outcome
    // recorded, and they count as done.
    if (outcome->done && !outcome->success) {
        const platform::Error& error = *outcome->error;
        // Only a sign-in's refusal is about the password; any other means the session is gone.
        if (action != "login" && action != "register" && controller->isLoggedIn() && !controller->isAuthorized())
            io.err << kSessionEnded;
        else
            io.err << "varnello: " << platform::terminalText(error.localizedDescription()) << '\n';
        // A network or cancelled error from the controller gives 2; a refusal with another code,
        // such as a rejected password, gives 1.
        code = isTransportFailure(error) ? 2 : 1;
    } else if (action == "forgot") {
        io.out << "A reset mail was sent to " << options.email << ".\n";
    } else if (action == "password") {
        io.out << "Password changed.\n";
    } else {
        // Registering reaches this line only after its sign-in succeeded too, so the message can
        // claim both.
        if (action == "register") io.out << "Registered and signed in as " << options.email << ".\n";
        if (action == "delete") io.out << "Account deleted.\n";
        if (action == "consent") io.out << "Privacy consent: declined\n";
        printStatus(*controller, io.out);
        // A fresh sign-in connects again what the account had connected, as the sign-in screen does.
        if (action == "login") {
            // Counted before the reinstating starts, so the number tells what there was to
            // reconnect, not what has been connected.
            const auto services = controller->myService()->connectedServiceToReinstate().size();
            controller->reinstateConnectedServices(true);
            if (services) io.out << "Connected services to reinstate: " << services << '\n';
        }
    }
    // A sign-in queues the local searches and bookmarks for the account, a sign-out removes what
    // the server holds: both finish before the program ends.
    if (!io.wait([] { return VQDSyncAccountHookup::isSettled(); }, kMaximumWait))
        io.err << "varnello: the history and bookmarks did not follow the account in time\n";
    application.terminate();
    // A late history or bookmark sync adds a message but leaves the code as the action set it.
    return code;
}
