#include "Classes/account/VQAccountsManager.h"

#include "Classes/account/VQAccountServiceError.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CredentialStore.h"

namespace {
[[maybe_unused]] const bool registeredVQAccountsManager = platform::ResetRegistry::add(&VQAccountsManager::resetForTesting);
}

std::shared_ptr<VQAccountsManager> VQAccountsManager::sharedManager() {
    return platform::SharedInstance<VQAccountsManager>::get([] {
        auto manager = std::make_shared<VQAccountsManager>();
        manager->start();
        return manager;
    });
}

void VQAccountsManager::resetForTesting() { platform::SharedInstance<VQAccountsManager>::reset(); }

VQAccountsManager::VQAccountsManager() = default;
VQAccountsManager::~VQAccountsManager() = default;

std::string VQAccountsManager::baseURLForDataHost(const std::string& host, bool localService) {
    return localService ? "http://" + host + "/v2/?" : "https://" + host + ":443/v2/?";
}

template <typename Account>
std::shared_ptr<Account> VQAccountsManager::restore(const char* key) {
    auto data = platform::UserDefaults::standardUserDefaults().dataForKey(key);
    if (!data) return std::make_shared<Account>();
    auto object = platform::KeyedUnarchiver::unarchiveObject(*data, {"VQAccount", Account().className()});
    auto account = object ? std::dynamic_pointer_cast<Account>(*object) : nullptr;
    if (account) return account;
    unreadable_[std::string(key) + "_unreadable"] = platform::Value(*data);
    return std::make_shared<Account>();
}

void VQAccountsManager::start() {
    facebookService_ = std::make_shared<VQFacebookAccountService>(restore<VQFacebookAccount>(kFacebookAccountDefaultsKey));
    facebookService_->start();

    auto own = restore<VQVarnelloAccount>(kVarnelloAccountDefaultsKey);
    auto& store = platform::CredentialStore::shared();
    const bool moveToken = own->hadArchivedToken;
    if (!moveToken)
        if (auto token = store.secretForKey(kFacebookTokenCredentialKey); token && *token)
            own->facebookAccessToken = (*token)->reveal();
    varnelloService_ = std::make_shared<VQVarnelloAccountService>(own);
    varnelloService_->start();

    auto facebookAccount = facebookService_->account();
    if (!own->profileImgURLStr && facebookAccount->profileImgURLStr) own->profileImgURLStr = facebookAccount->profileImgURLStr;

    auto& center = platform::NotificationCenter::defaultCenter();
    for (auto* service :
         {static_cast<VQAccountService*>(varnelloService_.get()), static_cast<VQAccountService*>(facebookService_.get())}) {
        observers_.emplace_back(center, center.addObserver(kVQAccountServiceAccountDidChangeNotification, service,
                                                           [this](const platform::Notification&) { persistAccounts(); }));
        observers_.emplace_back(center,
                                center.addObserver(kVQAccountServiceLoginDidFinishNotification, service,
                                                   [this](const platform::Notification& n) { accountServiceLoginDidFinish(n); }));
        observers_.emplace_back(
            center, center.addObserver(kVQAccountServiceAuthStateChangedNotification, service,
                                       [this](const platform::Notification& n) { accountServiceAuthStateChanged(n); }));
    }
    // A token an older release archived moves to the credential store, once.
    if (moveToken) persistAccounts();
}

std::shared_ptr<VQAccountService> VQAccountsManager::serviceForType(int type) const {
    if (type == VQAccount::Varnello) return varnelloService_;
    if (type == VQAccount::Facebook) return facebookService_;
    return nullptr;
}

void VQAccountsManager::setImageURL(const std::optional<std::string>& url) {
    for (auto* service :
         {static_cast<VQAccountService*>(varnelloService_.get()), static_cast<VQAccountService*>(facebookService_.get())}) {
        if (!service) continue;
        auto account = service->account();
        account->profileImage.reset();
        account->profileImgURLStr = url;
    }
}

void VQAccountsManager::clearImage() { setImageURL(std::nullopt); }

void VQAccountsManager::persistAccounts() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    for (const auto& [key, data] : unreadable_) defaults.setObject(data, key);
    unreadable_.clear();
    defaults.setObject(platform::Value(platform::KeyedArchiver::archivedData(facebookService_->account())),
                       kFacebookAccountDefaultsKey);
    auto own = varnelloService_->myAccount();
    auto& store = platform::CredentialStore::shared();
    // The token goes to the store before the archive that no longer holds it is written.
    const auto saved = own->facebookAccessToken
                           ? store.setSecret(platform::Secret(*own->facebookAccessToken), kFacebookTokenCredentialKey)
                           : store.removeSecretForKey(kFacebookTokenCredentialKey);
    if (saved)
        own->hadArchivedToken = false;
    else if (own->hadArchivedToken)
        return (void)defaults.synchronize(); // the old archive still holds the token: keep it
    defaults.setObject(platform::Value(platform::KeyedArchiver::archivedData(own)), kVarnelloAccountDefaultsKey);
    (void)defaults.synchronize(); // kept in memory; the next synchronize writes it again
}

void VQAccountsManager::accountServiceLoginDidFinish(const platform::Notification& notification) {
    if (notification.object != varnelloService_.get()) return;
    const auto error = VQAccountServiceError::fromUserInfo(notification.userInfo);
    if (!error) return;
    VQVarnelloAccountService::resetCookies();
    if (error->code == VQAccountServiceError::UnmatchedIDs) facebookService_->logout();
}

void VQAccountsManager::accountServiceAuthStateChanged(const platform::Notification& notification) {
    if (notification.object != varnelloService_.get()) return;
    if (varnelloService_->isLoggedIn() && !varnelloService_->isAuthorized()) facebookService_->logout();
}
