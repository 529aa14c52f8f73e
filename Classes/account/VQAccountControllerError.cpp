/*
 * Translates account service errors into the errors that controllers hand to delegates. A service
 * code is mapped to a controller code, that code to a text key, and the key to the localised
 * description. The service error travels along inside the new one, so the original cause isn't
 * lost.
 */
#include "Classes/account/VQAccountControllerError.h"

#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/ErrorKeys.h"

// The two numberings agree from 0 to 9 and then part: service 10 becomes 13 (UnmatchedIDs), 11
// becomes 10, 12 becomes 11 and 13 becomes 12. Passing a service code on unmapped would show the
// wrong text.
long VQAccountControllerError::errorCodeFromServiceError(const platform::Error& serviceError) {
    // Service codes 0-13 in order.
    static constexpr long kCodes[] = {None,         AuthFail, UnsupportedAuthType, BadEmail,  BadPassword,
                                      BadName,      BadToken, AccountExists,       Generic,   Cancelled,
                                      UnmatchedIDs, Network,  NoAccount,           VerifyFail};
    // The bounds are tested before indexing, so a negative or larger code never reads outside the
    // table.
    return serviceError.code >= 0 && serviceError.code <= 13 ? kCodes[serviceError.code] : None;
}

std::string VQAccountControllerError::localizedKeyForCode(long code) {
    // Indexed by controller code, not service code, so the order must follow the Code enum. Slot 0
    // only keeps the indexes aligned. A new code needs an entry here and a higher bound in the
    // return below.
    static const char* const kKeys[] = {"",
                                        "accountErrorAuthFailTitleStringKey",
                                        "accountErrorUnsupportedAuthTypeTitleStringKey",
                                        "accountErrorBadEmailTitleStringKey",
                                        "accountErrorBadPasswordTitleStringKey",
                                        "accountErrorBadNameTitleStringKey",
                                        "accountErrorBadTokenTitleStringKey",
                                        "accountErrorAccountExistsTitleStringKey",
                                        "accountErrorGenericErrorTitleStringKey",
                                        "accountErrorCancelledErrorTitleStringKey",
                                        "accountErrorNetworkErrorTitleStringKey",
                                        "accountErrorNoAccountTitleStringKey",
                                        "accountErrorVerifyFailTitleStringKey",
                                        "accountErrorUnmatchedIDsTitleStringKey"};
    return code >= 1 && code <= 13 ? kKeys[code] : "";
}

platform::Error VQAccountControllerError::errorWithCode(long code) {
    const std::string key = localizedKeyForCode(code);
    // A code without a key gets an empty description, and no lookup is made with an empty key.
    return platform::Error(kVQAccountControllerErrorDomain, code,
                           key.empty() ? "" : VQULocalizedString::localizedStringForKey(key));
}

platform::Error VQAccountControllerError::errorWithUnderlyingAccountServiceError(const platform::Error& serviceError) {
    platform::Error error = errorWithCode(errorCodeFromServiceError(serviceError));
    // Added after errorWithCode() has built the outer error; code that needs the service's own
    // code and domain reads them from here.
    error.userInfo[platform::kUnderlyingErrorKey] = platform::errorValue(serviceError);
    return error;
}
