#include "Classes/app/VQSyncSendWait.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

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
    bool failed = false;
    auto& notifications = platform::NotificationCenter::defaultCenter();
    auto observer =
        notifications.addObserver(kVQDSyncCenterFailureNotification, center.get(), [&](const platform::Notification& note) {
            const auto type = note.userInfo.find(kVQDSyncCenterDocumentTypeKey);
            if (type != note.userInfo.end() && type->second.integerValue() == VQDSyncChannel::Searches) failed = true;
        });
    const bool sent = wait([&] { return failed || searchIsOnServer(syncID); }, timeoutSeconds) && !failed;
    notifications.removeObserver(observer);
    return sent ? Sent : NotSent;
}
