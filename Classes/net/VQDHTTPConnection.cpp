#include "Classes/net/VQDHTTPConnection.h"

#include <cstdio>

std::string VQDHTTPConnection::description() const {
    auto yesNo = [](bool flag) { return flag ? "YES" : "NO"; };
    std::string urls = "{";
    for (const auto& [id, url] : retryURLs) urls += " " + id + " = " + url + ";";
    urls += urls.size() > 1 ? " }" : "}";
    char head[160];
    std::snprintf(head, sizeof head, "Client: %p, Body data: %p (%ld bytes), ", static_cast<const void*>(client.get()),
                  bodyData ? static_cast<const void*>(bodyData->data()) : nullptr,
                  static_cast<long>(bodyData ? bodyData->size() : 0));
    char tail[64];
    std::snprintf(tail, sizeof tail, "Completion block: %p\n",
                  completionBlock ? static_cast<const void*>(&completionBlock) : nullptr);
    return std::string(head) + "URL: " + URL + ", " + "Retry URLs: " + urls + ", " + "Retries: " + std::to_string(retries) +
           ", " + "User agent: " + userAgent + ", " + "Type: " + type + ", " +
           "Cancel delayed response retries: " + yesNo(cancelDelayedResponseRetries) + ", " +
           "Cancel delayed data retries: " + yesNo(cancelDelayedDataRetries) + ", " +
           "Body data source: " + (bodyDataSource ? "present" : "(null)") + ", " + tail;
}
