#pragma once

#include "VQQuillo/VQCoreTextSearchSearchOptions.h"
#include "VQQuillo/VQCoreVoiceSearchManager.h"
#include "VQQuillo/VQReportingSearchMetrics.h"
#include "platform/foundation/Value.h"
#include "platform/net/URLRequest.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QuilloDataQuilloServer;
class VQWebSocketTextSearch;
namespace platform {
class URLSessionDataTask;
}

// The engine of typed queries: one at a time (a start cancels the one before), signed, sent over
// a WebSocket for "wss" endpoints and as one HTTP POST otherwise, the answer inflated, parsed and
// bound. Start and cancel run on the caller's thread; HTTP answers are reported on the URL
// session's queue, WebSocket answers on the main queue. Each search is a run of its own: a
// displaced run's late report leaves the newer one's flag alone.
class VQ_EXPORT VQCoreTextSearchManager : public std::enable_shared_from_this<VQCoreTextSearchManager> {
public:
    // Error, query, body, parsed JSON, bound response, metrics.
    using CompletionHandler = std::function<void(
        const std::optional<platform::Error>& error, const std::string& query, const std::optional<platform::Data>& body,
        const std::optional<platform::Value>& JSON, const std::shared_ptr<QuilloDataQuilloServer>& response,
        const std::shared_ptr<const VQReportingSearchMetrics>& metrics)>;
    using UpdateHandler =
        std::function<std::shared_ptr<QuilloDataQuilloServer>(const std::shared_ptr<QuilloDataQuilloServer>& response)>;

    static std::shared_ptr<VQCoreTextSearchManager> instance();

    bool textSearchActive() const { return textSearchActive_.load(); }
    std::optional<std::string> currentLanguageCode() const;

    // Headers whose values are not text are skipped. Returns at once; with no client ID or key
    // the completion runs inside the call with code 1.
    void startTextSearch(const std::string& query, const std::string& endPointURL, const platform::Dictionary& headers,
                         const std::string& requestID, const std::string& userID, const std::string& clientID,
                         const std::string& clientKey, const std::string& timestamp,
                         const std::optional<platform::Data>& jsonHeaderData,
                         std::optional<VQCoreTextSearchSearchOptions> options, UpdateHandler updateHandler,
                         VQSpeechHandler speechHandler, CompletionHandler completionHandler);
    // A cancelled HTTP search reports the cancellation (with "Reason" when one is given); a
    // cancelled WebSocket search reports nothing.
    void cancelTextSearchWithReason(const std::optional<std::string>& reason);

    static platform::Error errorForCode(long code, const std::optional<std::string>& description = std::nullopt);
    static std::string errorDescriptionForCode(long code);

    struct Run;

private:
    void beginDataTask(const std::string& query, platform::URLRequest request, std::shared_ptr<VQReportingSearchMetrics> metrics,
                       const VQCoreTextSearchSearchOptions& options, UpdateHandler updateHandler, VQSpeechHandler speechHandler,
                       CompletionHandler completionHandler);
    void endRun(const std::shared_ptr<Run>& run);

    std::atomic<bool> textSearchActive_{false};
    mutable std::mutex mutex_;
    std::shared_ptr<Run> run_; // the latest search
    std::optional<std::string> currentLanguageCode_;
};
