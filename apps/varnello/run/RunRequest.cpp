// The application's side of the varnello program: runs what the command line asked for.
#include "Classes/app/VQAnalyticsCommand.h"
#include "Classes/app/VQAskCommand.h"
#include "Classes/app/VQBookmarksCommand.h"
#include "Classes/app/VQDetectCommand.h"
#include "Classes/app/VQFavoritesCommand.h"
#include "Classes/app/VQHistoryCommand.h"
#include "Classes/app/VQPlayCommand.h"
#include "Classes/app/VQResendCommand.h"
#include "Classes/app/VQSyncCommand.h"
#include "Classes/assistant/VQDQuilloAskCommand.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/installers/AreaInstallers.h"
#include "Classes/mapscreens/VQMapCommand.h"
#include "Classes/migration/PRVModelDumper.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/settings/VQFeedbackCommand.h"
#include "Classes/social/VQShareCommand.h"
#include "Classes/streaming/VQLinkCommand.h"
#include "Classes/streaming/VQStreamingCommand.h"
#include "apps/varnello/request/ProgramRequest.h"
#include "apps/varnello/request/UsageLine.h"
#include "apps/varnello/run/AskOnScreen.h"
#include "apps/varnello/run/Confirmation.h"
#include "apps/varnello/run/DrawPage.h"
#include "apps/varnello/run/HeadlessLaunch.h"
#include "apps/varnello/run/OpenLink.h"
#include "apps/varnello/run/PasswordInput.h"
#include "apps/varnello/run/ProgramIO.h"
#include "apps/varnello/run/ShowAds.h"
#include "apps/varnello/run/ShowScreen.h"
#include "apps/varnello/run/TraceScreens.h"
#include "apps/varnello/run/WindowLaunch.h"
#include "platform/net/NetServiceBackend.h"
#include "platform/net/URLConnection.h"

#include <iostream>

// Runs one parsed request and returns its exit code. The request is read without a null check and
// must stay valid until the return. C linkage and default visibility let the function be found by
// its plain name. Everything before the switch is common set-up and has to stay ahead of it, since
// the commands run inside the switch.
extern "C" __attribute__((visibility("default"))) int varnelloRunRequest(const ProgramRequest* request) {
    using Command = ProgramRequest::Command;
    // An override that is not accepted ends the run before anything is wired. Coming first, an
    // accepted one is in place before the library preparation and the installers below.
    if (request->service && !VQServerHosts::setServiceOverride(request->service)) {
        std::cerr << "varnello: --service: expected HOST:PORT, got " << *request->service << '\n' << usageLine();
        return kUsageErrorExitCode;
    }
    // A launch fetches its pages at once: the URL library opens beside the launch's own work.
    if (request->command == Command::Launch) platform::URLConnection::prepareInBackground();
    // Every command runs with what the areas wire, the ones that never launch (page) included.
    AreaInstallers::installAll();
    // The user's other devices are found through the network's multicast DNS where a daemon runs;
    // the daemon is asked when they are first looked for or announced.
    platform::NetServiceBackend::useMulticastDNSOnFirstUse();
    // Turned on before the switch so that it is in effect when a command starts to show screens.
    if (request->traceScreens) traceScreens();
    auto io = programIO();
    switch (request->command) {
    case Command::Launch:
        // Only this command adds the launch installation, on top of installAll, which has already
        // run.
        AreaInstallers::installForLaunch();
        return request->headless ? runHeadlessLaunch(*request) : runWindowLaunch(*request);
    case Command::Recognize: return VQRecognizeCommand::run(request->recognize, io);
    // Removing one search and clearing them all share one function: clear passes no id, which
    // stands for the whole history. Only clear asks first, and a refusal gives 1 with nothing
    // removed. Any other action falls through to the listing.
    case Command::History: {
        const auto& change = request->historyChange;
        if (change.action == "remove") return VQHistoryCommand::remove(change.id, io);
        if (change.action == "clear")
            return confirmed("Remove every search from the history?", request->yes, io.err)
                       ? VQHistoryCommand::remove(std::nullopt, io)
                       : 1;
        return VQHistoryCommand::run(false, request->listJSON, io);
    }
    case Command::Sync: return VQSyncCommand::run(io);
    case Command::Bookmarks: {
        const auto& change = request->bookmarks;
        if (change.action == "add") return VQBookmarksCommand::add(change.id, io);
        if (change.action == "remove") return VQBookmarksCommand::remove(change.id, io);
        if (change.action == "clear") return VQBookmarksCommand::clear(io);
        return VQBookmarksCommand::list(request->listJSON, io);
    }
    case Command::Pending:
        // Without an id to drop, this is the history listing again, with true as first argument
        // where the History command passes false.
        return request->dropPendingID ? VQHistoryCommand::dropPending(*request->dropPendingID, io)
                                      : VQHistoryCommand::run(true, request->listJSON, io);
    case Command::Resend: return VQResendCommand::run(io);
    case Command::Favorites: return VQFavoritesCommand::run(request->mailFavorites, io);
    case Command::DumpModel: {
        const auto& options = request->dumpModel;
        PRVModelDumper dumper(options.file, options.type, options.format);
        // The one details option switches all six optional sections together, so a dump is either
        // brief or full.
        dumper.includeGeneralDetails = dumper.includeArtistAlbumTrackDrillDown = options.details;
        dumper.includeExternalLinkDetails = dumper.includeLyricsDetails = options.details;
        dumper.includeGalleryImageDetails = dumper.includeTextDetails = options.details;
        // The text is printed before failure is checked, so a failed dump may have written to the
        // output as well; the exit code 2 tells the two apart.
        io.out << dumper.dumpToString() << std::endl;
        if (dumper.failure()) {
            io.err << "varnello: " << options.file << ": " << *dumper.failure() << '\n';
            return 2;
        }
        return 0;
    }
    case Command::Page:
        // Only a PNG request needs the drawn window; without one the page report runs and writes
        // its text alone.
        if (request->page.png) return runDrawPage(request->page, std::cout, std::cerr);
        return VQFPageReport::run(request->page, std::cout, std::cerr);
    case Command::Open: return runOpenLink(request->url);
    case Command::Screen: return runShowScreen(request->screen);
    case Command::Detect: return VQDetectCommand::run(request->detect, io);
    case Command::Analytics: return VQAnalyticsCommand::run(request->analytics, io);
    case Command::Account:
        // The action is tested first, so other account actions are not asked about. A refusal
        // returns before the command runs, and so before a password is read.
        if (request->account.action == "delete" &&
            !confirmed("Delete the account on the server, with what it holds?", request->yes, io.err))
            return 1;
        // Making the reader reads nothing yet; the prompt or the read happens when the command
        // calls it.
        return VQAccountCommand::run(request->account, passwordReader(request->passwordStdin), io);
    case Command::Play: return VQPlayCommand::run(request->play, io);
    // The first matching branch wins. A typed query with none of json, file, music and listen is
    // taken at once and does not reach the screen and xml tests; adding json, for example, sends
    // it on to them. What matches no branch runs as a plain ask.
    case Command::Ask:
        // A typed query goes through the voice manager, as the application asks it.
        if (request->ask.text && !request->ask.json && request->ask.file.empty() && !request->ask.music && !request->ask.listen)
            return VQDQuilloAskCommand::runText(request->ask, io);
        if (request->ask.screen) return runAskOnScreen(request->ask, io);
        if (request->ask.xml) {
            // Through the facade the query carries the application's context, as the application's own do.
            auto ask = request->ask;
            // The request is const, so the information goes into a copy, and the command gets that
            // copy.
            ask.facadeRequestInfo = VQDQuilloManager::sharedInstance()->requestInformation();
            return VQAskCommand::run(ask, io);
        }
        return VQAskCommand::run(request->ask, io);
    case Command::Feedback: return VQFeedbackCommand::run(request->feedback, io);
    case Command::Share: return VQShareCommand::run(request->share, io);
    case Command::Ads: return runShowAds(request->ads, io);
    case Command::Map: return VQMapCommand::run(request->map, io);
    case Command::Streaming: return VQStreamingCommand::run(request->streaming, io);
    case Command::Link: return VQLinkCommand::run(request->link, io);
    }
    // Reached only when the command has none of the values above. The switch has no default, so a
    // compiler that warns about unhandled enumerators can point out a newly added command.
    return 1;
}
