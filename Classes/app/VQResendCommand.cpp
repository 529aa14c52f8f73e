/*
 * Launches the application and waits for its data migration before the pending searches are read,
 * so the list comes from migrated data. Those with a readable recording then go one at a time
 * through a run that is started, waited for and printed. What became of each is folded into a
 * single exit code.
 */
#include "Classes/app/VQResendCommand.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VQRecognizeCommand.h"
#include "Classes/app/VQSearchListing.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQPendingSearches.h"
#include "Classes/recognition/VQRecognitionRun.h"
#include "platform/foundation/RunLoop.h"

int VQResendCommand::run(VQCommandIO& io) {
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return 2;
    }
    if (!application.waitForDataMigration(io.wait, kMaximumWaitPerSearch)) {
        io.err << "varnello: the data migration did not finish\n";
        return 2;
    }
    auto pending = VQDSearchHistoryRecords::pendingQueries();
    if (!pending) {
        io.err << "varnello: the search history cannot be read: " << pending.error().localizedDescription() << '\n';
        return 2;
    }
    // An empty list is no failure: the loop has nothing to do and the result is 0.
    if (pending->empty()) io.err << "No pending searches.\n";
    bool allAnswered = true;
    for (const auto& query : *pending) {
        VQSearchListing::print({query}, io.err);
        if (!VQPendingSearches::hasReadableRecording(*query)) {
            io.err << "varnello: its recording cannot be read, so it cannot be sent (varnello pending --drop "
                   << query->syncID().value_or("ID") << " removes it)\n";
            allAnswered = false;
            continue;
        }
        auto run = VQRecognitionRun::resend(query, VQServerHosts::searchHost());
        // Set before start, so a run that settles at once still finds its handler.
        run->setSettledHandler([] { platform::RunLoop::main().stop(); });
        run->start();
        if (!io.wait([&] { return run->isDone(); }, kMaximumWaitPerSearch)) run->cancel();
        VQRecognizeCommand::printOutcome(*run, false, io);
        // A run that outlasted the wait counts against the exit code even if exitCodeFor does not
        // call it a failure.
        if (!run->isDone() || VQRecognizeCommand::exitCodeFor(*run) == VQRecognizeCommand::Failure) allAnswered = false;
    }
    application.terminate();
    return allAnswered ? 0 : 2;
}
