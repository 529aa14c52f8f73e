#pragma once

#include "Classes/account/VQProposedAccount.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDXMLDocumentFetcher.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <optional>

inline constexpr const char* kVQVarnelloAccountCreatorErrorDomain = "VQVarnelloAccountCreatorErrorDomain";

class VQVarnelloAccountCreator;

class VQVarnelloAccountCreatorDelegate {
public:
    virtual ~VQVarnelloAccountCreatorDelegate() = default;
    virtual void accountCreatorDidCreate(VQVarnelloAccountCreator& creator, const VQProposedAccount& account) = 0;
    virtual void accountCreatorFailedWithError(VQVarnelloAccountCreator& creator,
                                               const std::optional<platform::Error>& error) = 0;
};

// The creator's errors, with their localised descriptions.
class VQVarnelloAccountCreatorError {
public:
    enum Code : long {
        None = 0,
        BadEmail = 1,
        BadPassword = 2,
        BadName = 3,
        BadToken = 4,
        AccountExists = 5,
        Generic = 6,
        Network = 7
    };
    static long errorCodeFromResponseErrorCode(long replyCode);
    static platform::Error errorWithCode(long code);
    static platform::Error errorWithUnderlyingServiceResponseError(const platform::Error& replyError);
    static platform::Error errorWithUnderlyingNSError(const platform::Error& error);
};

// Registers a new own account; one request at a time, a new one cancelling the one under way
// (which then reports code 6). Registering does not sign in. A refusal always reports an
// error: one the reply names, else a generic failure. Main thread only.
class VQVarnelloAccountCreator : public std::enable_shared_from_this<VQVarnelloAccountCreator> {
public:
    void setDelegate(std::weak_ptr<VQVarnelloAccountCreatorDelegate> delegate) { delegate_ = std::move(delegate); }

    bool createAccount(const VQProposedAccount& account, const std::optional<std::string>& facebookAccessToken = std::nullopt);
    bool deleteUser(const std::optional<std::string>& key);
    bool listAccounts();
    bool isBusy() const { return docFetcher_ != nullptr; }

    static std::optional<std::string> extractVQUserTagFromDocument(const VQDDataDocument& document);

private:
    void cancelUnderWay();
    void registrationFinished(const VQProposedAccount& account, std::shared_ptr<VQDDataDocument> document,
                              std::optional<platform::Error> error);
    void fail(const std::optional<platform::Error>& error);

    std::weak_ptr<VQVarnelloAccountCreatorDelegate> delegate_;
    std::shared_ptr<VQDXMLDocumentFetcher> docFetcher_;
    std::function<void()> pendingCancel_; // reports the registration under way as cancelled
    platform::SequenceChecker sequence_;
};
