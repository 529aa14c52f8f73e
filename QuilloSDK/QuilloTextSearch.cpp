/*
 * Sends a host's typed query to the shared text-search engine and brings the answer back on the
 * main queue. A search first has its request information prepared, then goes to the engine with
 * the prepared headers, user and timestamp and the client credentials. The class keeps no state of
 * its own, so cancelling and the active check go straight to the engine.
 */
#include "QuilloSDK/QuilloTextSearch.h"

#include "QuilloSDK/QuilloCommon.h"
#include "VQQuillo/VQCoreTextSearchManager.h"
#include "platform/foundation/SharedInstance.h"

std::shared_ptr<QuilloTextSearch> QuilloTextSearch::instance() { return platform::SharedInstance<QuilloTextSearch>::get(); }

void QuilloTextSearch::searchWithQuery(const std::string& query, const std::optional<platform::Dictionary>& requestInfo,
                                       const std::string& endPointURL, CompletionHandler completion) {
    auto prepared = QuilloCommon::prepareRequestInfo(requestInfo, false);
    auto common = QuilloCommon::instance();
    platform::Dictionary headers;
    for (const auto& [name, value] : prepared.headers) headers[name] = value;
    // Read from the prepared information, not from the caller's; a RequestID that is absent or not
    // a string becomes "".
    const std::string requestID = platform::Value(prepared.requestInfo)["RequestID"].stringValue().value_or("");
    VQCoreTextSearchManager::instance()->startTextSearch(
        query, endPointURL, headers, requestID, prepared.userID, common->clientID().value_or(""),
        common->clientKey().value_or(""), prepared.timestamp, prepared.JSONData, std::nullopt, nullptr, nullptr,
        [completion = std::move(completion), sent = prepared.requestInfo](
            const std::optional<platform::Error>& error, const std::string& query, const std::optional<platform::Data>&,
            const std::optional<platform::Value>& JSON, const std::shared_ptr<QuilloDataQuilloServer>& response,
            const std::shared_ptr<const VQReportingSearchMetrics>&) {
            dispatch_main_queue([completion, sent, error, query, JSON, response] {
                // The conversation state is updated before the handler runs, so a follow-up query
                // started inside the handler comes after the update. Without a response the state
                // stays as it was.
                if (response) QuilloCommon::updateConversationStateFromResponse(*response);
                if (completion) completion(error, query, response, JSON, sent);
            });
        });
}

void QuilloTextSearch::cancelSearch() { VQCoreTextSearchManager::instance()->cancelTextSearchWithReason(std::nullopt); }

bool QuilloTextSearch::textSearchActive() const { return VQCoreTextSearchManager::instance()->textSearchActive(); }
