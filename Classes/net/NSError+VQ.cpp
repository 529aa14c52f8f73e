#include "Classes/net/NSError+VQ.h"

#include "platform/foundation/ErrorKeys.h"
#include "platform/net/HTTPStatusText.h"
#include "platform/net/URLError.h"

platform::Error errorWithHTTPStatusCode(long statusCode, const std::string& url) {
    std::string text = platform::localizedStringForStatusCode(statusCode);
    platform::Dictionary info{{platform::kLocalizedDescriptionKey, platform::Value(text)},
                              {platform::kURLErrorKey, platform::Value(url)}};
    return platform::Error(platform::URLError::kDomain, statusCode, text, std::move(info));
}

platform::Error errorWithHTTPStatusCode(long statusCode) {
    std::string text = platform::localizedStringForStatusCode(statusCode);
    platform::Dictionary info{{platform::kLocalizedDescriptionKey, platform::Value(text)}};
    return platform::Error(platform::URLError::kDomain, statusCode, text, std::move(info));
}

std::string coreDataDetailString(const platform::Error& error) {
    std::string text = "Core data error: " + error.localizedDescription();
    auto detailed = error.userInfo.find(NSDetailedErrorsKey);
    if (detailed != error.userInfo.end() && detailed->second.isArray() && detailed->second.count() > 0) {
        for (const auto& entry : detailed->second.array()) text += "  Detailed Error: " + entry.description();
    } else {
        text += "  " + platform::Value(error.userInfo).description();
    }
    return text;
}