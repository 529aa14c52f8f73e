/*
 * Syncs the signed-in user's bookmarks and then searches from the command line, each channel
 * through VQSyncChannelRun on the shared sync centre. Both controllers get the user's ID before
 * the first sync starts, and the session is asked for again after each channel, since a sync can
 * end it. Progress and errors go to err, results to out.
 */
#include "Classes/app/VQSyncCommand.h"

#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQDSyncAccountHookup.h"
#include "Classes/app/VQSyncChannelRun.h"

#include "Classes/sync/VQDSyncCenter.h"

namespace {

constexpr const char* kSessionEnded = "varnello: the session has ended: sign in again (varnello account login)\n";

bool syncChannel(const char* name, VQDSyncController& controller, VQCommandIO& io) {
    io.err << name << ": syncing\n";
    const auto outcome = VQSyncChannelRun::run(controller, io);
    if (!outcome.ok()) {
        // The counts are printed on failure too, as earlier cycles may have moved records:
        // "searches: 3 pulled, 1 pushed, failed".
        io.out << name << ": " << VQSyncChannelRun::counts(outcome) << ", failed\n";
        io.err << name << ": failed: " << outcome.failure << '\n';
        return false;
    }
    io.out << name << ": " << VQSyncChannelRun::counts(outcome) << '\n';
    return true;
}

} // namespace

int VQSyncCommand::run(VQCommandIO& io) {
    VQDSyncAccountHookup::install();
    // The account's cookie names the user to the server; without it the sync would be nobody's.
    PeravoAppDelegate::openCookieJar();
    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    const auto& user = center->userController();
    // Asked before the session, so that a missing or default user gives 1 and a real user without
    // a session gives 2.
    if (!user || user->isDefaultUser()) {
        io.err << "varnello: nobody is signed in\n";
        return 1;
    }
    if (!center->hasUserSession()) {
        io.err << kSessionEnded;
        return 2;
    }
    center->bookController().setUserID(user->userID());
    center->searchHistoryController().setUserID(user->userID());
    const bool bookmarks = syncChannel("bookmarks", center->bookController(), io);
    // A refused session is dropped by the first channel; the second would sync as nobody.
    bool searches = false;
    if (center->hasUserSession())
        searches = syncChannel("searches", center->searchHistoryController(), io);
    else
        io.out << "searches: not synced\n";
    if (!center->hasUserSession()) io.err << kSessionEnded;
    return bookmarks && searches ? 0 : 2;
}
