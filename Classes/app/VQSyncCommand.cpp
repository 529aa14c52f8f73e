#include "Classes/app/VQSyncCommand.h"

#include "Classes/app/VQDSyncAccountHookup.h"

#include "Classes/sync/VQDSyncCenter.h"

namespace {

// A cycle's time limit; the pushes of one sync run in cycles until nothing is left.
constexpr double kCycleTimeout = 60;
constexpr int kMaxCycles = 20;

// Keeps the syncer's error while the command drives it.
struct ErrorCatcher : VQDBlobSyncerStateDelegate {
    std::optional<platform::Error> error;
    void blobSyncerDidChangeState(VQDBlobSyncer&, unsigned long, unsigned long, unsigned long, unsigned long,
                                  unsigned long) override {}
    void blobSyncerDidError(VQDBlobSyncer&, const platform::Error& failure) override { error = failure; }
};

bool syncChannel(const char* name, VQDSyncController& controller, VQCommandIO& io) {
    auto syncer = controller.blobSyncer();
    ErrorCatcher catcher;
    syncer->setStateDelegate(&catcher);
    syncer->setConnected(true);
    syncer->setEnabled(true);
    io.err << name << ": syncing\n";
    bool finished = false;
    for (int cycle = 0; cycle < kMaxCycles && !catcher.error; ++cycle) {
        syncer->startSync();
        finished = io.wait([&] { return syncer->state() == VQDBlobSyncer::Waiting; }, kCycleTimeout);
        if (!finished || syncer->addCount() + syncer->deleteCount() + syncer->updateCount() == 0) break;
    }
    syncer->setEnabled(false);
    syncer->setStateDelegate(&controller);
    if (catcher.error || !finished) {
        io.err << name << ": failed" << (catcher.error ? ": " + catcher.error->localizedDescription() : std::string()) << '\n';
        return false;
    }
    io.out << name << ": synced, " << syncer->addCount() + syncer->deleteCount() + syncer->updateCount() << " left to push\n";
    return true;
}

} // namespace

int VQSyncCommand::run(VQCommandIO& io) {
    VQDSyncAccountHookup::install();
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
