#pragma once

#include "Classes/net/VQDHTTPConnection.h"
#include "Classes/net/VQDHTTPConnectionGroup.h"
#include "Classes/net/VQDHTTPConnectionGroupDelegate.h"
#include "Classes/net/VQDHTTPResiliencePolicy.h"
#include "Classes/net/VQDResilientHTTPConnectionClient.h"
#include "Classes/net/VQDResilientHTTPConnectionGroupDelegate.h"
#include "library/VQFoundation/VQFBidirectionalMap.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/SequenceChecker.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Turns each logical request into as many attempts as its retry policy asks for. Callers see
// a high ID per request; each attempt is a connection of the inner group (a low ID). Failed
// attempts are retried after delays on the main queue, possibly at several URLs at once (the
// first to answer wins); pausing cancels every attempt and unpausing starts every request again
// from its first attempt. Use it on the main thread.
class VQDResilientHTTPConnectionGroup : public VQDHTTPConnectionGroupDelegate,
                                        public std::enable_shared_from_this<VQDResilientHTTPConnectionGroup> {
public:
    using CompletionBlock = VQDHTTPConnection::CompletionBlock;

    VQDResilientHTTPConnectionGroup(std::weak_ptr<VQDResilientHTTPConnectionGroupDelegate> delegate, double timeoutDuration);
    ~VQDResilientHTTPConnectionGroup() override;

    void setUpGroupWithDataSizeLimit(std::size_t dataSizeLimit, std::size_t initialCapacity, unsigned retries,
                                     bool receiveChunkingOn, std::shared_ptr<VQDHTTPResiliencePolicy> resiliencePolicy);
    void setDownGroup();
    bool isSetUp() const { return setUp_; }

    // The request's high ID, or the error of its first attempt. While paused the request waits,
    // unsent, for the unpause that brings the count to 0.
    platform::Result<std::string>
    performHTTPRequestToURL(const std::optional<std::string>& url, std::shared_ptr<VQDResilientHTTPConnectionClient> client,
                            const std::optional<platform::Data>& body, const std::optional<std::string>& userAgentString,
                            const std::optional<std::string>& contentType, CompletionBlock completionBlock = nullptr);
    platform::Result<std::string> performHTTPRequestToURLWithBodyDataSource(
        const std::optional<std::string>& url, std::shared_ptr<VQDResilientHTTPConnectionClient> client,
        std::shared_ptr<VQDHTTPConnectionDataSource> bodyDataSource, const std::optional<std::string>& userAgentString,
        const std::optional<std::string>& contentType);

    // Ends the request silently: its client and completion hear nothing.
    void cancelConnectionID(const std::string& connectionID);

    void pause();
    void unpause(); // ignored while not paused
    bool isPaused() const { return pauseCount_ != 0; }
    long pauseCount() const { return pauseCount_; }

    std::size_t connectionCount() const { return connections_.size(); }
    std::size_t activeConnectionCount() const;
    unsigned retries() const { return retries_; }
    double timeoutDuration() const { return timeoutDuration_; }
    const std::shared_ptr<VQDHTTPResiliencePolicy>& resiliencePolicy() const { return resiliencePolicy_; }
    const std::shared_ptr<VQDHTTPConnectionGroup>& connectionGroup() const { return connectionGroup_; }
    std::shared_ptr<VQDResilientHTTPConnectionGroupDelegate> delegate() const { return delegate_.lock(); }

    // A new attempt of the record at the URL: its low ID, nullopt when the request is not tried
    // again (ended, or its retries of that kind were called off), or the error that kept it from starting.
    platform::Result<std::optional<std::string>> retryFailedResponseConnection(const std::shared_ptr<VQDHTTPConnection>& record,
                                                                               const std::string& highID, const std::string& url);
    platform::Result<std::optional<std::string>> retryFailedDataConnection(const std::shared_ptr<VQDHTTPConnection>& record,
                                                                           const std::string& highID, const std::string& url);
    platform::Result<std::optional<std::string>> retryConnection(const std::shared_ptr<VQDHTTPConnection>& record,
                                                                 const std::string& highID, const std::string& url);
    // Ends the request of the attempt: with the error when one is given, else with the data.
    void didFinishWithLowConnectionID(const std::string& lowID, const std::optional<platform::Data>& data,
                                      const std::optional<platform::Error>& error);
    // Ends every request, each client hearing no data.
    void cancelAndRemoveAllLowConnections();

    // From the inner group.
    bool respondsToConnectionIDDidReceiveStatusCode() const override { return true; }
    void connectionIDDidReceiveStatusCode(const std::string& connectionID, long statusCode) override;
    void connectionIDDidFinishWithError(const std::string& connectionID, const platform::Error& error) override;
    void connectionIDDidFinishWithData(const std::string& connectionID, const std::optional<platform::Data>& data) override;
    void connectionIDDidReceiveChunk(const std::string& connectionID, const std::optional<platform::Data>& chunk) override;
    void connectionGroupDidBeginNetworkActivity(VQDHTTPConnectionGroup& group) override;
    void connectionGroupDidEndNetworkActivity(VQDHTTPConnectionGroup& group) override;

private:
    using Record = std::shared_ptr<VQDHTTPConnection>;
    platform::SequenceChecker mainSequence_;
    enum class RetryKind { Response, Data };

    platform::Result<std::string> accept(const std::optional<std::string>& url, Record record);
    platform::Result<std::string> startAttempt(const VQDHTTPConnection& record, const std::optional<std::string>& url);
    std::optional<std::string> highIDForLowID(const std::string& lowID) const;
    Record recordFor(const std::string& highID) const;
    void cancelLowID(const std::string& lowID);
    void scheduleRetries(RetryKind kind, Record record, const std::string& highID, std::vector<std::string> urls, double delay);
    void runRetries(RetryKind kind, const Record& record, const std::string& highID, const std::vector<std::string>& urls);
    void finishRequest(const std::string& highID, const std::optional<platform::Data>& data,
                       const std::optional<platform::Error>& error);
    std::vector<std::string> highIDs() const;

    bool setUp_ = false;
    bool receiveChunkingOn_ = false;
    long pauseCount_ = 0;
    std::size_t dataSizeLimit_ = 0;
    std::size_t initialCapacity_ = 0;
    unsigned retries_ = 0;
    std::shared_ptr<VQDHTTPConnectionGroup> connectionGroup_;
    std::map<std::string, Record> connections_;
    std::weak_ptr<VQDResilientHTTPConnectionGroupDelegate> delegate_;
    double timeoutDuration_;
    VQFBidirectionalMap<std::string, std::string> IDMap_; // high ID <-> low IDs
    std::shared_ptr<VQDHTTPResiliencePolicy> resiliencePolicy_;
    std::map<std::string, int> pendingRetries_; // delayed retries not yet run, by high ID
};
