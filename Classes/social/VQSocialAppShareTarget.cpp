/*
 * Shares by URL alone: a subclass builds the address in shareURL, and postShareObject opens it
 * through the platform's URL handlers. Support is asked of the handlers on each call, using the
 * probe URL, so no answer is cached here. Subclasses can build their text with
 * encodedMessageAndLink.
 */
#include "Classes/social/VQSocialAppShareTarget.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "platform/foundation/URL.h"
#include "platform/system/URLHandlers.h"

std::string VQSocialAppShareTarget::percentEncodeEveryByte(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The bytes are read as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text: "é"
    // is C3 A9 and becomes "%C3%A9".
    for (unsigned char c : text) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

bool VQSocialAppShareTarget::isSupported() const { return platform::URLHandlers::canOpenURL(probeURL_); }

std::string VQSocialAppShareTarget::encodedMessageAndLink(const VQShareObject& shareObject, const char* section) {
    std::string text = shareObject.valueForKey("message", section).value_or("");
    if (!text.empty()) text += " ";
    text += shareObject.valueForKey("url", section).value_or("");
    return percentEncodeEveryByte(text);
}

void VQSocialAppShareTarget::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>&,
                                             Completion completion) {
    const std::string text = shareURL(shareObject);
    // A failure here completes before the call returns; otherwise the completion waits for the
    // opener's callback.
    if (!platform::URL::URLWithString(text)) {
        if (completion) completion(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed));
        return;
    }
    platform::URLHandlers::openURL(text, [completion](bool success) {
        if (completion)
            completion(success ? std::nullopt
                               : std::optional(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed)));
    });
}
