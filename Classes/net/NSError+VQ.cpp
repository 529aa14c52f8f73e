#include "Classes/net/NSError+VQ.h"

#include "platform/foundation/ErrorKeys.h"
#include "platform/net/HTTPStatusText.h"
#include "platform/net/URLError.h"

platform::Error errorWithHTTPStatusCode(long statusCode, const std::string& url)
{
    std::string text = platform::localizedStringForStatusCode(statusCode);
    platform::Dictionary info{{platform::kLocalizedDescriptionKey, platform::Value(text)},
                              {platform::kURLErrorKey, platform::Value(url)}};
    return platform::Error(platform::URLError::kDomain, statusCode, text, std::move(info));
}
