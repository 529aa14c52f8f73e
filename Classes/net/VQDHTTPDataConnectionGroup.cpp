#include "Classes/net/VQDHTTPDataConnectionGroup.h"

platform::Result<std::string> VQDHTTPDataConnectionGroup::loadDataFromURL(const std::string& url,
                                                                          const std::optional<platform::Data>& bodyData,
                                                                          const std::optional<std::string>& userAgentString,
                                                                          const std::optional<std::string>& contentType) {
    return performHTTPRequestToURL(url, bodyData, timeoutDuration_, userAgentString, contentType);
}
