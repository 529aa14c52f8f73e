#include "VQQuillo/VQErrors.h"

#include "platform/foundation/ErrorKeys.h"
#include "platform/net/HTTPStatusText.h"

platform::Error HTTPErrorForCode(long statusCode) {
    const std::string reason = platform::localizedStringForStatusCode(statusCode);
    platform::Dictionary userInfo;
    userInfo[platform::kLocalizedDescriptionKey] = platform::Value(reason);
    return platform::Error(VQHTTPErrorDomain, statusCode, reason, std::move(userInfo));
}

bool VQErrorIsEqual(const std::optional<platform::Error>& error, const std::string& domain, long code) {
    return error && error->domain == domain && error->code == code;
}
