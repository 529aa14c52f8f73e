#include "Classes/app/VQSyncCommand.h"

#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQDSyncAccountHookup.h"
#include "Classes/app/VQSyncChannelRun.h"

#include "Classes/sync/VQDSyncCenter.h"

namespace {

bool syncChannel(const char* name, VQDSyncController& controller, VQCommandIO& io) {
    io.err << name << ": syncing\n";
    const auto outcome = VQSyncChannelRun::run(controller, io);
    if (!outcome.ok()) {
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
    if (!user || user->isDefaultUser()) {
        io.err << "varnello: nobody is signed in\n";
        return 1;
    }
    center->bookController().setUserID(user->userID());
    center->searchHistoryController().setUserID(user->userID());
    const bool bookmarks = syncChannel("bookmarks", center->bookController(), io);
    const bool searches = syncChannel("searches", center->searchHistoryController(), io);
    return bookmarks && searches ? 0 : 2;
}
