#include "Classes/account/VQAccountService.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountServiceError.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "platform/foundation/DispatchQueue.h"

VQAccountService::VQAccountService(std::shared_ptr<VQAccount> account) : account_(std::move(account)) {}

VQAccountService::~VQAccountService() = default;

void VQAccountService::start() {
    sequence_.checkCalledOnValidSequence();
    setupAccount();
}

void VQAccountService::schedule(void (VQAccountService::*work)()) {
    platform::DispatchQueue::main()->async([weak = weak_from_this(), work] {
        if (auto self = weak.lock()) ((*self).*work)();
    });
}

bool VQAccountService::login() {
    sequence_.checkCalledOnValidSequence();
    if ((isLoggedIn() && isAuthorized()) || !canLogin()) return false;
    schedule(&VQAccountService::doLogin);
    return true;
}

bool VQAccountService::logout() {
    sequence_.checkCalledOnValidSequence();
    if (!isLoggedIn() || !canLogout()) return false;
    schedule(&VQAccountService::doLogout);
    return true;
}

bool VQAccountService::refresh() {
    sequence_.checkCalledOnValidSequence();
    if (!isLoggedIn() || !canRefresh()) return false;
    schedule(&VQAccountService::doRefresh);
    return true;
}

void VQAccountService::post(const char* name, const std::optional<platform::Error>& error) {
    platform::NotificationCenter::defaultCenter().post(
        name, this, error ? VQAccountServiceError::userInfoWithError(*error) : platform::Dictionary{});
}

void VQAccountService::setIsLoggedIn(bool loggedIn) {
    if (loggedIn == isLoggedIn_) return;
    isLoggedIn_ = loggedIn;
    post(kVQAccountServiceLoggedInStateChangedNotification);
    if (loggedIn) post(kVQAccountServiceLoginDidFinishNotification);
}

void VQAccountService::setIsAuthorized(bool authorized) {
    if (authorized == isAuthorized_) return;
    isAuthorized_ = authorized;
    post(kVQAccountServiceAuthStateChangedNotification);
}

void VQAccountService::resetAccount() {
    account()->reset();
    noteAccountWasChanged();
}

void VQAccountService::noteAccountWasChanged() { post(kVQAccountServiceAccountDidChangeNotification); }

void VQAccountService::logAPIError(const std::optional<platform::Error>& error, bool displayedToUser) {
    if (!error) {
        if (displayedToUser) VQDLogHelper::logAPIErrorUserMessage("");
        return;
    }
    // The event describes the error as the user would read it.
    if (error->domain == kVQAccountServiceErrorDomain)
        VQDLogHelper::logAPIError(VQAccountControllerError::errorWithUnderlyingAccountServiceError(*error), displayedToUser);
    else
        VQDLogHelper::logAPIError(*error, displayedToUser);
}

void VQAccountService::noteLoginFinishedWithError(const std::optional<platform::Error>& error) {
    logAPIError(error, true);
    post(kVQAccountServiceLoginDidFinishNotification, error);
}

void VQAccountService::noteDidFinishRefreshWithError(const std::optional<platform::Error>& error) {
    post(kVQAccountServiceRefreshDidFinishNotification, error);
}
