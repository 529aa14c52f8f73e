#pragma once

#include "Classes/net/VQDHTTPConnectionDataSource.h"
#include "Classes/net/VQDResilientHTTPConnectionClient.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// A resilient group's record of one logical request: what to send again on each attempt, the
// URL each live attempt used (by its connection ID), and how many retries it has had.
class VQDHTTPConnection {
public:
    using CompletionBlock =
        std::function<void(const std::optional<platform::Data>& data, const std::optional<platform::Error>& error)>;

    bool cancelDelayedResponseRetries = false;
    bool cancelDelayedDataRetries = false;
    std::shared_ptr<VQDResilientHTTPConnectionClient> client;
    std::optional<platform::Data> bodyData;
    std::string URL;
    std::map<std::string, std::string> retryURLs;
    unsigned retries = 0;
    std::string userAgent;
    std::string type;
    std::shared_ptr<VQDHTTPConnectionDataSource> bodyDataSource;
    CompletionBlock completionBlock;

    std::string description() const;
};
