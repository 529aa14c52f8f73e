#include "Classes/app/VQDSyncAccountHookup.h"

#include "Classes/account/VQAccountService.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQVarnelloAccount.h"
#include "Classes/account/VQVarnelloAccountService.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncStoreListener.h"
#include "Classes/sync/VQDSyncVarnelloUserController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

class OwnAccountSource : public VQDSyncAccountSource {
public:
    std::optional<std::string> ownAccountUserID() const override {
        const auto& service = VQAccountsManager::sharedManager()->varnelloService();
        if (!service || !service->isLoggedIn()) return std::nullopt;
        auto account = std::dynamic_pointer_cast<VQVarnelloAccount>(service->account());
        return account ? account->userID : std::nullopt;
    }
    // The cookie itself, not the state read at launch: the jar may have been cut or emptied since.
    bool hasSession() const override {
        const auto& service = VQAccountsManager::sharedManager()->varnelloService();
        return service && service->isLoggedIn() && VQVarnelloAccountService::hasExisitingCookies();
    }
    void sessionRefused() override {
        if (const auto& service = VQAccountsManager::sharedManager()->varnelloService()) service->sessionWasRefused();
    }
};

} // namespace

void VQDSyncAccountHookup::install() {
    VQDSyncVarnelloUserController::setAccountSourceMaker([] { return std::make_shared<OwnAccountSource>(); });
    VQDSyncCenter::setListenerMaker(&VQDSyncStoreListener::listenerForDocumentType);
    VQDSyncCenter::setUserControllerMaker([] { return std::make_shared<VQDSyncVarnelloUserController>(); });
    // One observer, however often the hookup is installed.
    static platform::ObserverToken observer;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(observer);
    observer = center.addObserver(kVQAccountServiceLoggedInStateChangedNotification, nullptr, [](const platform::Notification&) {
        // Later, on the main queue: the accounts may announce their state while the centre is
        // being made (its user reads the account), and the centre must not be asked for then.
        platform::DispatchQueue::main()->async([] {
            auto user =
                std::dynamic_pointer_cast<VQDSyncVarnelloUserController>(VQDSyncCenter::sharedVQDSyncCenter()->userController());
            if (user) user->accountDidChange();
        });
    });
}

bool VQDSyncAccountHookup::isSettled() {
    auto user = std::dynamic_pointer_cast<VQDSyncVarnelloUserController>(VQDSyncCenter::sharedVQDSyncCenter()->userController());
    if (!user) return true;
    const auto state = user->state();
    if (state != VQDSyncVarnelloUserController::DefaultUser && state != VQDSyncVarnelloUserController::RealUser) return false;
    const auto account = OwnAccountSource().ownAccountUserID();
    return account && !account->empty() ? user->userID() == account : user->isDefaultUser();
}
