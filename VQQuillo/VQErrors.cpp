/*
 * Builds the SDK's errors from an HTTP status or a render-failure notification, and tests an error
 * against a domain and code.
 */
#include "VQQuillo/VQErrors.h"

#include "VQQuillo/VQAudioRecordingManager.h"
#include "platform/foundation/ErrorKeys.h"
#include "platform/net/HTTPStatusText.h"

platform::Error HTTPErrorForCode(long statusCode) {
    const std::string reason = platform::localizedStringForStatusCode(statusCode);
    platform::Dictionary userInfo;
    // The reason goes in twice, here and as the error's own description, so either place gives the
    // same text.
    userInfo[platform::kLocalizedDescriptionKey] = platform::Value(reason);
    return platform::Error(VQHTTPErrorDomain, statusCode, reason, std::move(userInfo));
}

bool VQErrorIsEqual(const std::optional<platform::Error>& error, const std::string& domain, long code) {
    return error && error->domain == domain && error->code == code;
}

platform::Error VQErrorFromRenderFailureNotification(const platform::Notification& notification) {
    const auto it = notification.userInfo.find(VQNotificationObjectKey);
    if (it == notification.userInfo.end() || !it->second.isDictionary())
        return platform::Error(VQAudioManagerErrorDomain, 0, "The audio capture failed");
    const auto& info = it->second;
    // Each field falls back by itself: a dictionary without a domain still keeps its code and
    // description.
    return platform::Error(info["domain"].stringValue().value_or(VQAudioManagerErrorDomain),
                           static_cast<long>(info["code"].integerValue()), info["description"].stringValue().value_or(""));
}
