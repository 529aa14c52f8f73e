#include "Classes/account/VQFacebookAccountService.h"

#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountServiceError.h"
#include "Classes/account/VQAccountsManager.h"
#include "platform/foundation/DispatchQueue.h"

VQFacebookAccountService::VQFacebookAccountService(std::shared_ptr<VQFacebookAccount> account)
    : VQAccountService(account), facebookAccount_(std::move(account)) {}

bool VQFacebookAccountService::isLoggedIn() const {
    auto& hook = VQAccountHooks::current().socialIsAuthorizedForRegistration;
    return hook && hook();
}

void VQFacebookAccountService::copyProfile() const {
    auto& hook = VQAccountHooks::current().socialProfile;
    if (!hook) return;
    const platform::Value profile(hook());
    auto& account = *facebookAccount_;
    account.name = profile["VQSocialNetworkProfileDisplayName"].stringValue();
    account.emailAddress = profile["VQSocialNetworkProfileEmail"].stringValue();
    account.gender = profile["VQSocialNetworkProfileGender"].stringValue();
    account.birthyear = profile["VQSocialNetworkProfileBirthYear"].stringValue();
    account.location = profile["VQSocialNetworkProfileLocation"].stringValue();
    account.profileImgURLStr = profile["VQSocialNetworkProfileImageURL"].stringValue();
    account.coverImgURLStr = profile["VQSocialNetworkProfileCoverImageURL"].stringValue();
    account.accessToken = profile["VQSocialNetworkProfileAccessToken"].stringValue();
    account.expirationDate = profile["VQSocialNetworkProfileAccessTokenExpirationDate"].dateValue();
}

std::shared_ptr<VQAccount> VQFacebookAccountService::account() const {
    if (VQAccountHooks::current().socialProfile) copyProfile();
    return facebookAccount_;
}

void VQFacebookAccountService::doLogin() {
    auto& hook = VQAccountHooks::current().socialAuthorizeForRegistration;
    if (!hook) {
        loginFinished(platform::Error(kVQAccountServiceErrorDomain, VQAccountServiceError::Generic));
        return;
    }
    hook([weak = weak_from_this()](std::optional<platform::Error> error) {
        platform::DispatchQueue::main()->async([weak, error] {
            if (auto self = std::static_pointer_cast<VQFacebookAccountService>(weak.lock())) self->loginFinished(error);
        });
    });
}

void VQFacebookAccountService::loginFinished(const std::optional<platform::Error>& error) {
    if (error) {
        logAPIError(error, false);
        post(kVQAccountServiceLoginDidFinishNotification, VQAccountServiceError::errorWithUnderlyingNSError(*error));
        return;
    }
    if (VQAccountHooks::current().socialProfile) {
        copyProfile();
        VQAccountsManager::sharedManager()->setImageURL(facebookAccount_->profileImgURLStr);
        noteAccountWasChanged();
    }
    noteLoginFinishedWithError(std::nullopt);
}

void VQFacebookAccountService::doLogout() {
    resetAccount();
    noteAccountWasChanged();
}

void VQFacebookAccountService::doRefresh() { noteDidFinishRefreshWithError(std::nullopt); }
