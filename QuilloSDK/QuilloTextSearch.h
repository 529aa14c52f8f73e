#pragma once

#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QuilloDataQuilloServer;

// The host's typed queries: the request information's defaults and language headers, the
// engine's search, the conversation state taken from the answer. The handler runs on the main
// queue with the error, the query, the bound response, its JSON and the request information sent.
class VQ_EXPORT QuilloTextSearch {
public:
    using CompletionHandler =
        std::function<void(const std::optional<platform::Error>& error, const std::string& query,
                           const std::shared_ptr<QuilloDataQuilloServer>& response,
                           const std::optional<platform::Value>& dictionary, const platform::Dictionary& requestInfo)>;

    static std::shared_ptr<QuilloTextSearch> instance();

    void searchWithQuery(const std::string& query, const std::optional<platform::Dictionary>& requestInfo,
                         CompletionHandler completion) {
        searchWithQuery(query, requestInfo, QuilloTextSearchDefaultEndpoint, std::move(completion));
    }
    void searchWithQuery(const std::string& query, const std::optional<platform::Dictionary>& requestInfo,
                         const std::string& endPointURL, CompletionHandler completion);
    void cancelSearch();
    bool textSearchActive() const;
};
