#include "Classes/app/VQSyncChannelRun.h"

#include "Classes/sync/VQDSyncController.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "platform/foundation/SequenceChecker.h"

namespace {

// A cycle's time limit; the pushes of one sync run in cycles until nothing is left.
constexpr double kCycleTimeout = 60;
constexpr int kMaxCycles = 20;
// A mismatch or the server's reset is repaired once a run: one that comes back at once is the
// server's doing, and the next run tries again.
constexpr int kMaxRepairs = 1;

// Hears the blob syncer while the run drives it and hands the controller what it acts on.
struct ChannelDriver : VQDBlobSyncerStateDelegate {
    explicit ChannelDriver(VQDSyncController& c) : controller(c) {}
    VQDSyncController& controller;
    std::optional<platform::Error> error;
    bool resetAsked = false;
    VQSyncChannelRun::Outcome outcome;

    void blobSyncerDidChangeState(VQDBlobSyncer&, unsigned long, unsigned long, unsigned long, unsigned long,
                                  unsigned long) override {}
    void blobSyncerDidError(VQDBlobSyncer& syncer, const platform::Error& failure) override {
        error = failure;
        controller.blobSyncerDidError(syncer, failure);
    }
    void blobSyncerRequestsDatabaseReset(VQDBlobSyncer& syncer) override {
        resetAsked = true;
        controller.blobSyncerRequestsDatabaseReset(syncer);
    }
    void blobSyncerPullCounts(VQDBlobSyncer& syncer, unsigned long adds, unsigned long deletes, unsigned long updates) override {
        outcome.pulled += adds + deletes + updates;
        controller.blobSyncerPullCounts(syncer, adds, deletes, updates);
    }
    void blobSyncerPushCounts(VQDBlobSyncer& syncer, unsigned long adds, unsigned long deletes, unsigned long updates) override {
        outcome.pushed += adds + deletes + updates;
        controller.blobSyncerPushCounts(syncer, adds, deletes, updates);
    }
};

unsigned long leftToPush(const VQDBlobSyncer& syncer) { return syncer.addCount() + syncer.deleteCount() + syncer.updateCount(); }

} // namespace

std::string VQSyncChannelRun::counts(const Outcome& outcome) {
    return std::to_string(outcome.pulled) + " pulled, " + std::to_string(outcome.pushed) + " pushed";
}

VQSyncChannelRun::Outcome VQSyncChannelRun::run(VQDSyncController& controller, VQCommandIO& io) {
    static const platform::SequenceChecker mainSequence;
    mainSequence.checkCalledOnValidSequence();
    auto syncer = controller.blobSyncer();
    ChannelDriver driver(controller);
    syncer->setStateDelegate(&driver);
    syncer->setConnected(true);
    syncer->setEnabled(true);
    std::string failure;
    int repairs = 0;
    for (int cycle = 0; cycle < kMaxCycles; ++cycle) {
        // A due reset runs first, as the controller's own start does.
        bool ready = false;
        controller.runDueResetThen([&ready] { ready = true; });
        if (!io.wait([&] { return ready; }, kCycleTimeout)) {
            failure = "the sync store could not be reset";
            break;
        }
        driver.error.reset();
        driver.resetAsked = false;
        syncer->startSync();
        if (!io.wait([&] { return syncer->state() == VQDBlobSyncer::Waiting; }, kCycleTimeout)) {
            syncer->cancelSync();
            failure = "no answer within the time limit";
            break;
        }
        if (driver.error || driver.resetAsked) {
            if (controller.isDatabaseResetRequested() && repairs++ < kMaxRepairs) continue;
            failure = driver.error ? VQDSyncErrors::reasonOf(*driver.error)
                                   : VQDSyncErrors::localizedServerErrorStringForErrorCode(VQDSyncServerErrorResetDB);
            break;
        }
        if (leftToPush(*syncer) == 0) break;
    }
    if (failure.empty() && controller.isDatabaseResetRequested()) failure = "a reset of the sync store is due";
    if (const unsigned long left = leftToPush(*syncer); failure.empty() && left > 0)
        failure = std::to_string(left) + " left to push";
    // The controller takes the syncer back as it found it.
    if (!controller.isEnabled()) syncer->setEnabled(false);
    syncer->setStateDelegate(&controller);
    driver.outcome.failure = std::move(failure);
    return driver.outcome;
}
