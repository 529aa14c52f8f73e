#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"

#include <optional>
#include <string>

// The SDK's error domains; each value is its own name.
inline constexpr const char* VQHTTPErrorDomain = "VQHTTPErrorDomain";
inline constexpr const char* VQAudioManagerErrorDomain = "VQAudioManagerErrorDomain";

// An error in VQHTTPErrorDomain with the status as code and its reason phrase as description.
VQ_EXPORT platform::Error HTTPErrorForCode(long statusCode);
// Whether the error is of that domain and code; false for no error.
VQ_EXPORT bool VQErrorIsEqual(const std::optional<platform::Error>& error, const std::string& domain, long code);
// The error a render-failure notification carries (VQNotificationObjectKey), or a general
// capture failure when it carries none.
VQ_EXPORT platform::Error VQErrorFromRenderFailureNotification(const platform::Notification& notification);
