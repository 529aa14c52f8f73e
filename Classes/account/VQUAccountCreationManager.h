#pragma once

#include "Classes/account/VQVarnelloAccountCreator.h"

#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Creates an own account (e-mail and password, or a social access token) with one completion per
// request, and offers a new e-mail credential to the credential store. One request at a time: a
// second one while the first runs is refused. Main thread only.
class VQUAccountCreationManager : public VQVarnelloAccountCreatorDelegate,
                                  public std::enable_shared_from_this<VQUAccountCreationManager> {
public:
    using Completion = std::function<void(const std::optional<platform::Error>&)>;

    static std::shared_ptr<VQUAccountCreationManager> sharedInstance();
    static void resetForTesting();

    void createAccountWithEmailAddress(const std::string& name, const std::optional<std::string>& email,
                                       const std::optional<std::string>& password, bool emailMarketingConsent,
                                       Completion completion);
    void createAccountWithFacebookAccessToken(const std::string& name, const std::optional<std::string>& email,
                                              const std::optional<std::string>& token, bool emailMarketingConsent,
                                              Completion completion);

    void accountCreatorDidCreate(VQVarnelloAccountCreator& creator, const VQProposedAccount& account) override;
    void accountCreatorFailedWithError(VQVarnelloAccountCreator& creator, const std::optional<platform::Error>& error) override;

    const std::shared_ptr<VQVarnelloAccountCreator>& accountCreator();

private:
    void start(VQProposedAccount account, const std::optional<std::string>& token, Completion completion);
    void finish(const std::optional<platform::Error>& error);

    Completion completionHandler_;
    std::shared_ptr<VQVarnelloAccountCreator> accountCreator_;
    platform::SequenceChecker sequence_;
};
