/*
 * Runs one sign-up at a time by handing a proposed account to a creator and turning its delegate
 * callbacks into one completion call. Both public entry points fill in the account and meet in
 * start(), which keeps the completion; the creator's answer arrives through a delegate method and
 * ends in finish(). The stored completion doubles as the mark that a request is running.
 */
#include "Classes/account/VQUAccountCreationManager.h"

#include "Classes/account/VQUAccountSignInManager.h"
#include "Classes/account/VQVarnelloAccountService.h"

#include "platform/foundation/SharedInstance.h"

std::shared_ptr<VQUAccountCreationManager> VQUAccountCreationManager::sharedInstance() {
    return platform::SharedInstance<VQUAccountCreationManager>::get();
}

void VQUAccountCreationManager::resetForTesting() { platform::SharedInstance<VQUAccountCreationManager>::reset(); }

const std::shared_ptr<VQVarnelloAccountCreator>& VQUAccountCreationManager::accountCreator() {
    if (!accountCreator_) {
        accountCreator_ = std::make_shared<VQVarnelloAccountCreator>();
        // The creator gets only a weak reference, so the two don't keep each other alive.
        // weak_from_this() is still empty inside a constructor, so this step cannot move into one.
        accountCreator_->setDelegate(weak_from_this());
    }
    return accountCreator_;
}

void VQUAccountCreationManager::createAccountWithEmailAddress(const std::string& name, const std::optional<std::string>& email,
                                                              const std::optional<std::string>& password,
                                                              bool emailMarketingConsent, Completion completion) {
    VQProposedAccount account;
    account.emailAddress = email;
    account.name = name;
    account.password = password;
    account.emailMarketingConsent = emailMarketingConsent;
    // The absent token sets this apart from the social path, which passes a string even when it is
    // empty.
    start(std::move(account), std::nullopt, std::move(completion));
}

void VQUAccountCreationManager::createAccountWithFacebookAccessToken(const std::string& name,
                                                                     const std::optional<std::string>& email,
                                                                     const std::optional<std::string>& token,
                                                                     bool emailMarketingConsent, Completion completion) {
    VQProposedAccount account;
    account.emailAddress = email;
    account.name = name;
    account.emailMarketingConsent = emailMarketingConsent;
    // A social sign-up always names its token, even an absent one.
    start(std::move(account), token.value_or(""), std::move(completion));
}

void VQUAccountCreationManager::start(VQProposedAccount account, const std::optional<std::string>& token, Completion completion) {
    sequence_.checkCalledOnValidSequence();
    // The request under way keeps its completion: a second one is refused.
    if (completionHandler_) {
        if (completion) completion(platform::Error{kAccountCreationErrorDomain, 1, {}, {}});
        return;
    }
    // Stored before createAccount() runs, so a delegate callback made during that call would still
    // find it.
    completionHandler_ = std::move(completion);
    if (!accountCreator()->createAccount(account, token)) finish(platform::Error{kAccountCreationErrorDomain, 1, {}, {}});
}

void VQUAccountCreationManager::finish(const std::optional<platform::Error>& error) {
    // Moved out and cleared before the call, so the completion may start the next sign-up without
    // being refused, and a repeated finish() does nothing.
    auto completion = std::move(completionHandler_);
    completionHandler_ = nullptr;
    if (completion) completion(error);
}

void VQUAccountCreationManager::accountCreatorDidCreate(VQVarnelloAccountCreator&, const VQProposedAccount& account) {
    sequence_.checkCalledOnValidSequence();
    // The social path leaves the password unset, so it skips this step and goes straight to the
    // completion.
    if (account.password && !account.password->empty())
        VQVarnelloAccountService::saveWebCredential(account.emailAddress, *account.password);
    finish(std::nullopt);
}

void VQUAccountCreationManager::accountCreatorFailedWithError(VQVarnelloAccountCreator&,
                                                              const std::optional<platform::Error>& error) {
    sequence_.checkCalledOnValidSequence();
    finish(error);
}
