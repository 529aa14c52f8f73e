/*
 * Turns voice-search error codes into fixed English texts and builds the SDK's error objects from
 * them. The builder uses the lookup only when the caller gives no description.
 */
#include "QuilloSDK/QuilloVoiceSearchConstants.h"

#include "platform/foundation/ErrorKeys.h"

#include <array>

std::string quilloVoiceSearchErrorDescriptionForCode(unsigned long code) {
    // The position is the error code, so entries must not be reordered: 9 is the authentication
    // failure, 10 the internal error. The size must match the list, since a larger one would leave
    // null entries that cannot become strings.
    static constexpr std::array<const char*, 15> kTexts = {
        "Unspecified Error",
        "The search was cancelled",
        "The audio system is not ready",
        "The server returned a status error",
        "The server returned an error because it received no audio from the client",
        "No response was received from the server",
        "A malformed response was received from the server",
        "Audio was interrupted while recording",
        "An error occurred parsing the JSON response from the server",
        "Server authentication failed, please check the client ID and client key\n\n",
        "An internal error occurred",
        "Microphone permissions were denied by the user",
        "The application is not in the foreground",
        "The network connection to the server failed",
        "The network connection timed out",
    };
    // Valid codes are 0 to 14; 15 and above give "".
    return code < kTexts.size() ? kTexts[code] : "";
}

platform::Error QuilloVoiceSearchError(long code, const std::optional<std::string>& description) {
    // A given description wins even if it is empty. A negative code such as -1 becomes a huge
    // unsigned value in the cast and so gets no text.
    std::string text = description ? *description : quilloVoiceSearchErrorDescriptionForCode(static_cast<unsigned long>(code));
    platform::Dictionary userInfo;
    userInfo[platform::kLocalizedDescriptionKey] = text;
    return platform::Error(QuilloVoiceSearchErrorDomain, code, text, std::move(userInfo));
}
