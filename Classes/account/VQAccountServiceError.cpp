#include "Classes/account/VQAccountServiceError.h"

#include "platform/foundation/ErrorKeys.h"
#include "platform/net/URLError.h"

long VQAccountServiceError::errorCodeFromResponseErrorCode(long replyCode) {
    static constexpr long kCodes[] = {None,          AuthFail,  BadAuthType, BadEmail, BadPassword, BadName, BadFacebookToken,
                                      AccountExists, NoAccount, VerifyFail,  Generic};
    return replyCode >= 0 && replyCode <= 10 ? kCodes[replyCode] : None;
}

platform::Error VQAccountServiceError::errorWithUnderlyingServiceResponseError(const platform::Error& replyError) {
    return platform::Error(kVQAccountServiceErrorDomain, errorCodeFromResponseErrorCode(replyError.code), {},
                           {{platform::kUnderlyingErrorKey, platform::errorValue(replyError)}});
}

platform::Error VQAccountServiceError::errorWithUnderlyingNSError(const platform::Error& error) {
    return platform::Error(kVQAccountServiceErrorDomain, error.domain == platform::URLError::kDomain ? Network : Generic, {},
                           {{platform::kUnderlyingErrorKey, platform::errorValue(error)}});
}

platform::Error VQAccountServiceError::errorWithCode(long code) { return platform::Error(kVQAccountServiceErrorDomain, code); }

std::optional<platform::Error> VQAccountServiceError::fromUserInfo(const platform::Dictionary& userInfo) {
    const auto found = userInfo.find(kVQAccountServiceUserInfoErrorKey);
    if (found == userInfo.end() || !found->second.isDictionary()) return std::nullopt;
    const platform::Value& value = found->second;
    platform::Dictionary inner = value["userInfo"].isDictionary() ? value["userInfo"].dictionary() : platform::Dictionary{};
    return platform::Error(value["domain"].stringValue().value_or(""), static_cast<long>(value["code"].integerValue()), {},
                           std::move(inner));
}

platform::Dictionary VQAccountServiceError::userInfoWithError(const platform::Error& error) {
    return {{kVQAccountServiceUserInfoErrorKey, platform::errorValue(error)}};
}
