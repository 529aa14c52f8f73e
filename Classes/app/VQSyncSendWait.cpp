/*
 * Gives one stored search a bounded chance to reach the server. It waits for the search to be
 * queued, then lets a sync under way finish or runs one itself. The result of that sync is
 * ignored: the record's own syncOnServer flag decides the answer.
 */
#include "Classes/app/VQSyncSendWait.h"

#include "Classes/app/VQSyncChannelRun.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/sync/VQDSyncCenter.h"

#include <sstream>

namespace {

// A store that cannot be set up, a failed fetch and no match all give false.
bool searchIsOnServer(const std::string& syncID) {
    auto stack = VQDSearchHistory::standardStack();
    if (!stack || !stack->setUpModel() || !stack->modelMOC()) return false;
    auto records = fetchObjectsForEntityName(
        *stack->modelMOC(), VQDQuery::kEntityName,
        VQFPredicateArgument("syncID == %@ AND %K == TRUE", {platform::Value(syncID), platform::Value("syncOnServer")}));
    return records && !records->empty();
}

} // namespace

VQSyncSendWait::Outcome VQSyncSendWait::waitForSearch(const std::string& syncID, const VQCommandIO::Waiter& wait,
                                                      double timeoutSeconds) {
    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    const auto& user = center->userController();
    if (!user || user->isDefaultUser()) return NotSignedIn;
    auto& controller = center->searchHistoryController();
    controller.setUserID(user->userID());
    // The store is asked beside the queue so that a search already on the server, with no add
    // queued, ends the wait at once.
    const auto& pusher = controller.blobSyncer()->pusher();
    // Queued before the program ends even without a session: the next sign-in's sync sends it.
    if (!wait([&] { return pusher->addActionCount() > 0 || searchIsOnServer(syncID); }, timeoutSeconds)) return NotSent;
    if (!center->hasUserSession()) return NoSession;
    // The limit holds for each wait: with 20 seconds, queueing and the centre's sync may take 40
    // together.
    if (controller.state() == VQDSyncController::Syncing) {
        // The centre got there first: its sync carries the search.
        (void)wait([&] { return controller.state() != VQDSyncController::Syncing; }, timeoutSeconds);
    } else {
        std::ostringstream ignored;
        VQCommandIO quiet{ignored, ignored, wait};
        (void)VQSyncChannelRun::run(controller, quiet);
    }
    if (searchIsOnServer(syncID)) return Sent;
    // The sync may have dropped the session, which turns NotSent into NoSession.
    return center->hasUserSession() ? NotSent : NoSession;
}
