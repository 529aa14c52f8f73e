/*
 * Runs each logical request as one or more connections of an inner group and reports at most one
 * outcome to its client. accept starts the first attempt and files the record in connections_,
 * while IDMap_ links the high ID to the low IDs of its attempts. Connection events arrive by low
 * ID, are mapped back to the record, and either end the request in finishRequest or go to the
 * resilience policy, whose retry callback leads through scheduleRetries to runRetries. Events of
 * an unlinked low ID are ignored. Attempts can start only between setUpGroupWithDataSizeLimit and
 * setDownGroup.
 */
#include "Classes/net/VQDResilientHTTPConnectionGroup.h"

#include "Classes/net/NSError+VQ.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLError.h"

using platform::Data;
using platform::Error;
using platform::Result;

VQDResilientHTTPConnectionGroup::VQDResilientHTTPConnectionGroup(std::weak_ptr<VQDResilientHTTPConnectionGroupDelegate> delegate,
                                                                 double timeoutDuration)
    : delegate_(std::move(delegate)), timeoutDuration_(timeoutDuration) {}

// connectionGroup() hands out the inner group, so that group may outlive this object and must not
// keep it as its delegate.
VQDResilientHTTPConnectionGroup::~VQDResilientHTTPConnectionGroup() {
    if (connectionGroup_) connectionGroup_->setDelegate({});
}

void VQDResilientHTTPConnectionGroup::setUpGroupWithDataSizeLimit(std::size_t dataSizeLimit, std::size_t initialCapacity,
                                                                  unsigned retries, bool receiveChunkingOn,
                                                                  std::shared_ptr<VQDHTTPResiliencePolicy> resiliencePolicy) {
    mainSequence_.checkCalledOnValidSequence();
    // A second call changes nothing, not even the limits or the policy, until setDownGroup has
    // run.
    if (setUp_) return;
    dataSizeLimit_ = dataSizeLimit;
    initialCapacity_ = initialCapacity;
    retries_ = retries;
    receiveChunkingOn_ = receiveChunkingOn;
    resiliencePolicy_ = std::move(resiliencePolicy);
    connectionGroup_ = std::make_shared<VQDHTTPConnectionGroup>();
    // shared_from_this needs a shared_ptr that already owns this object, so this step can't move
    // into the constructor.
    connectionGroup_->setDelegate(std::static_pointer_cast<VQDHTTPConnectionGroupDelegate>(shared_from_this()));
    connectionGroup_->setUpGroupWithDataSizeLimit(dataSizeLimit, initialCapacity, receiveChunkingOn);
    setUp_ = true;
}

void VQDResilientHTTPConnectionGroup::setDownGroup() {
    mainSequence_.checkCalledOnValidSequence();
    if (!setUp_) return;
    // Client callbacks below may drop the last outside reference to the group; this one keeps the
    // members valid to the end.
    auto keep = shared_from_this();
    // Requests end while connectionGroup_ still exists, because finishRequest cancels their
    // attempts through it.
    cancelAndRemoveAllLowConnections();
    connectionGroup_->setDownGroup();
    connectionGroup_->setDelegate({});
    connectionGroup_.reset();
    pauseCount_ = 0;
    setUp_ = false;
}

std::size_t VQDResilientHTTPConnectionGroup::activeConnectionCount() const {
    return connectionGroup_ ? connectionGroup_->activeConnectionCount() : 0;
}

Result<std::string> VQDResilientHTTPConnectionGroup::performHTTPRequestToURL(
    const std::optional<std::string>& url, std::shared_ptr<VQDResilientHTTPConnectionClient> client,
    const std::optional<Data>& body, const std::optional<std::string>& userAgentString,
    const std::optional<std::string>& contentType, CompletionBlock completionBlock) {
    auto record = std::make_shared<VQDHTTPConnection>();
    record->client = std::move(client);
    record->bodyData = body;
    record->userAgent = userAgentString.value_or(std::string());
    record->type = contentType.value_or(std::string());
    record->completionBlock = std::move(completionBlock);
    return accept(url, std::move(record));
}

Result<std::string> VQDResilientHTTPConnectionGroup::performHTTPRequestToURLWithBodyDataSource(
    const std::optional<std::string>& url, std::shared_ptr<VQDResilientHTTPConnectionClient> client,
    std::shared_ptr<VQDHTTPConnectionDataSource> bodyDataSource, const std::optional<std::string>& userAgentString,
    const std::optional<std::string>& contentType) {
    auto record = std::make_shared<VQDHTTPConnection>();
    record->client = std::move(client);
    record->bodyDataSource = std::move(bodyDataSource);
    record->userAgent = userAgentString.value_or(std::string());
    record->type = contentType.value_or(std::string());
    return accept(url, std::move(record));
}

Result<std::string> VQDResilientHTTPConnectionGroup::accept(const std::optional<std::string>& url, Record record) {
    mainSequence_.checkCalledOnValidSequence();
    if (!url) return VQDHTTPConnectionGroup::errorForUnsupportedURL(std::string());
    record->URL = *url;
    std::optional<std::string> lowID;
    std::optional<std::string> attemptURL;
    // While paused no attempt is made: the record waits in connections_ without a link until
    // unpause starts it.
    if (!isPaused()) {
        attemptURL = resiliencePolicy_ ? resiliencePolicy_->policyURLForURL(url, 1) : url;
        auto started = startAttempt(*record, attemptURL);
        // A first attempt that can't start is reported by the return value alone: the record isn't
        // filed yet, so neither client, completion nor delegate hears of it.
        if (!started) return started.error();
        lowID = *started;
    }
    std::string highID = stringWithUUID_vqf();
    connections_[highID] = record;
    if (lowID) {
        IDMap_.addForwardMappingOfSourceObject(highID, *lowID);
        record->retryURLs[*lowID] = *attemptURL;
    }
    // Told last, when the ID is already filed, so the delegate can pass it to cancelConnectionID
    // from this call.
    if (auto delegate = this->delegate()) delegate->connectionGroupDidStartConnectionWithID(*this, highID);
    return highID;
}

Result<std::string> VQDResilientHTTPConnectionGroup::startAttempt(const VQDHTTPConnection& record,
                                                                  const std::optional<std::string>& url) {
    if (!url) return VQDHTTPConnectionGroup::errorForUnsupportedURL(std::string());
    if (!connectionGroup_)
        return VQDHTTPConnectionGroup::errorFromVQDNetworkStatusCode(VQDNetworkStatusCodeStartConnection, *url);
    // A data source takes precedence over bodyData. Each attempt gets the same source object, even
    // when several run at once.
    if (record.bodyDataSource)
        return connectionGroup_->performHTTPRequestToURLWithBodyDataSource(*url, record.bodyDataSource, timeoutDuration_,
                                                                           record.userAgent, record.type);
    return connectionGroup_->performHTTPRequestToURL(*url, record.bodyData, timeoutDuration_, record.userAgent, record.type);
}

std::optional<std::string> VQDResilientHTTPConnectionGroup::highIDForLowID(const std::string& lowID) const {
    auto highs = IDMap_.sourceObjectsForDestinationObject(lowID);
    if (highs.empty()) return std::nullopt;
    return *highs.begin();
}

VQDResilientHTTPConnectionGroup::Record VQDResilientHTTPConnectionGroup::recordFor(const std::string& highID) const {
    auto it = connections_.find(highID);
    return it == connections_.end() ? nullptr : it->second;
}

void VQDResilientHTTPConnectionGroup::cancelLowID(const std::string& lowID) {
    if (connectionGroup_) connectionGroup_->cancelConnectionID(lowID);
}

// Returns a copy of the keys, so a loop over them survives callbacks that add or erase entries in
// connections_.
std::vector<std::string> VQDResilientHTTPConnectionGroup::highIDs() const {
    std::vector<std::string> ids;
    for (const auto& [highID, record] : connections_) ids.push_back(highID);
    return ids;
}

Result<std::optional<std::string>> VQDResilientHTTPConnectionGroup::retryFailedResponseConnection(const Record& record,
                                                                                                  const std::string& highID,
                                                                                                  const std::string& url) {
    // Set once an attempt has answered below 400, or on cancel; a retry still waiting then has
    // nothing left to do.
    if (record->cancelDelayedResponseRetries) return std::optional<std::string>();
    return retryConnection(record, highID, url);
}

Result<std::optional<std::string>> VQDResilientHTTPConnectionGroup::retryFailedDataConnection(const Record& record,
                                                                                              const std::string& highID,
                                                                                              const std::string& url) {
    if (record->cancelDelayedDataRetries) return std::optional<std::string>();
    return retryConnection(record, highID, url);
}

Result<std::optional<std::string>>
VQDResilientHTTPConnectionGroup::retryConnection(const Record& record, const std::string& highID, const std::string& url) {
    // A request that has ended (finished, cancelled, set down) is not tried again.
    if (recordFor(highID) != record) return std::optional<std::string>();
    auto started = startAttempt(*record, url);
    if (!started) return started.error();
    // Adds to the links the request may already have: retries at two URLs leave one high ID with
    // two low IDs.
    IDMap_.addForwardMappingOfSourceObject(highID, *started);
    return std::optional<std::string>(*started);
}

void VQDResilientHTTPConnectionGroup::scheduleRetries(RetryKind kind, Record record, const std::string& highID,
                                                      std::vector<std::string> urls, double delay) {
    ++pendingRetries_[highID];
    // The block owns a reference to the group, which therefore lives at least until the delay is
    // over.
    platform::DispatchQueue::main()->after(
        delay, [self = shared_from_this(), kind, record = std::move(record), highID, urls = std::move(urls)] {
            // Lowered before the batch runs, so that runRetries sees only other batches still
            // waiting. With two batches scheduled, the first to fire leaves 1 and the entry stays;
            // the second removes it.
            if (--self->pendingRetries_[highID] <= 0) self->pendingRetries_.erase(highID);
            self->runRetries(kind, record, highID, urls);
        });
}

void VQDResilientHTTPConnectionGroup::runRetries(RetryKind kind, const Record& record, const std::string& highID,
                                                 const std::vector<std::string>& urls) {
    bool voided = kind == RetryKind::Response ? record->cancelDelayedResponseRetries : record->cancelDelayedDataRetries;
    if (voided || recordFor(highID) != record) return;
    std::optional<Error> lastError;
    for (const auto& url : urls) {
        auto lowID = kind == RetryKind::Response ? retryFailedResponseConnection(record, highID, url)
                                                 : retryFailedDataConnection(record, highID, url);
        if (!lowID)
            lastError = lowID.error();
        else if (*lowID)
            record->retryURLs[**lowID] = url;
    }
    // A request with no attempt left and no retry to come would never hear back: end it.
    bool stranded = !IDMap_.containsSourceObject(highID) && !pendingRetries_.contains(highID);
    // If one of two URLs fails to start and the other starts, lastError is set but the new link
    // keeps the request alive.
    if (stranded && lastError && recordFor(highID) == record) finishRequest(highID, std::nullopt, lastError);
}

void VQDResilientHTTPConnectionGroup::connectionIDDidReceiveStatusCode(const std::string& lowID, long statusCode) {
    auto highID = highIDForLowID(lowID);
    if (!highID) return;
    auto record = recordFor(*highID);
    if (!record) return;
    auto keep = shared_from_this();
    std::optional<std::string> attemptURL;
    if (auto it = record->retryURLs.find(lowID); it != record->retryURLs.end()) attemptURL = it->second;
    std::string H = *highID;

    if (statusCode >= 400) {
        // An earlier answer below 400 may have called response retries off; this failure allows
        // them again.
        record->cancelDelayedResponseRetries = false;
        record->retryURLs.erase(lowID);
        if (!record->retryURLs.empty()) {
            // Another attempt of the request still runs: this one's answer is dropped.
            IDMap_.removeForwardMappingOfSourceObject(H, lowID);
            return;
        }
        // The count covers response and data failures together. With retries_ 2 and a count
        // starting at 0, the policy is asked after counted failures 1, 2 and 3, and the fourth
        // ends the request. With retries_ 0 the first one ends it.
        if (retries_ != 0 && record->retries <= retries_) {
            // The policy calls this to go on, choosing the URLs and the delay. The failed attempt
            // is unlinked at once, so during the delay pendingRetries_ may be the only sign that
            // more is to come.
            auto retry = [this, record, H, lowID](const std::vector<std::string>& urls, double delay) {
                cancelLowID(lowID);
                IDMap_.removeForwardMappingOfSourceObject(H, lowID);
                scheduleRetries(RetryKind::Response, record, H, urls, delay);
            };
            auto fail = [this, lowID, H](const Error& error) {
                cancelLowID(lowID);
                finishRequest(H, std::nullopt, error);
            };
            // Attempt numbers start at 1: the first failure finds retries at 0, reports 1 and
            // leaves 1 behind.
            unsigned attempt = record->retries + 1;
            record->retries += 1;
            // Without a policy nothing chooses a retry URL, so the request ends here even when
            // retries_ allows more. That error is built with the request's own URL, not the
            // attempt's.
            if (resiliencePolicy_)
                resiliencePolicy_->URLResponseFailed(attemptURL, attempt, statusCode, retry, fail);
            else
                fail(errorWithHTTPStatusCode(statusCode, record->URL));
        } else {
            cancelLowID(lowID);
            finishRequest(H, std::nullopt, errorWithHTTPStatusCode(statusCode, record->URL));
        }
        return;
    }

    if (resiliencePolicy_) resiliencePolicy_->URLResponseSucceeded(attemptURL, record->retries + 1);
    // The first answer wins: every other attempt is cancelled and unlinked, so its later events
    // can't reach the client.
    for (const auto& other : IDMap_.destinationObjectsForSourceObject(H)) {
        if (other == lowID) continue;
        cancelLowID(other);
        IDMap_.removeForwardMappingOfSourceObject(H, other);
    }
    // Only the winner's URL stays. Entries of cancelled attempts would make a later failing status
    // look as if another attempt were still running, and it would be dropped.
    record->retryURLs.clear();
    if (attemptURL) record->retryURLs[lowID] = *attemptURL;
    // Voids response retries still waiting out their delay. Data retries have their own flag, so a
    // transfer that breaks off after this answer can still be retried.
    record->cancelDelayedResponseRetries = true;
}

void VQDResilientHTTPConnectionGroup::connectionIDDidFinishWithError(const std::string& lowID, const Error& error) {
    auto highID = highIDForLowID(lowID);
    if (!highID) return;
    auto record = recordFor(*highID);
    if (!record) return;
    auto keep = shared_from_this();
    std::string H = *highID;
    // Only URL loading errors with a nonzero code may be retried; others end the request whatever
    // budget is left.
    bool retryable = error.code != 0 && error.domain == platform::URLError::kDomain;
    if (retryable && retries_ != 0 && record->retries <= retries_) {
        std::optional<std::string> attemptURL;
        if (auto it = record->retryURLs.find(lowID); it != record->retryURLs.end()) attemptURL = it->second;
        // Unlike the response case this makes no cancel call, as the attempt has already ended
        // with the error.
        auto retry = [this, record, H, lowID](const std::vector<std::string>& urls, double delay) {
            IDMap_.removeForwardMappingOfSourceObject(H, lowID);
            record->retryURLs.clear();
            scheduleRetries(RetryKind::Data, record, H, urls, delay);
        };
        auto fail = [this, record, H](const Error& failure) {
            record->retryURLs.clear();
            finishRequest(H, std::nullopt, failure);
        };
        // Raises the same counter as failed responses: a counted status 500 followed by one broken
        // transfer makes this attempt 2.
        unsigned attempt = record->retries + 1;
        record->retries += 1;
        if (resiliencePolicy_)
            resiliencePolicy_->URLDataFailed(attemptURL, attempt, error, retry, fail);
        else
            fail(error);
        return;
    }
    record->retryURLs.clear();
    finishRequest(H, std::nullopt, error);
}

void VQDResilientHTTPConnectionGroup::connectionIDDidFinishWithData(const std::string& lowID, const std::optional<Data>& data) {
    auto highID = highIDForLowID(lowID);
    if (!highID) return;
    auto record = recordFor(*highID);
    if (!record) return;
    auto keep = shared_from_this();
    if (resiliencePolicy_) {
        // Read before finishRequest, which cancels this low ID in the inner group.
        auto requestURL = connectionGroup_ ? connectionGroup_->requestURLForConnection(lowID) : std::nullopt;
        resiliencePolicy_->URLDataSucceeded(requestURL, record->retries + 1);
    }
    finishRequest(*highID, data, std::nullopt);
}

void VQDResilientHTTPConnectionGroup::connectionIDDidReceiveChunk(const std::string& lowID, const std::optional<Data>& chunk) {
    auto highID = highIDForLowID(lowID);
    auto record = highID ? recordFor(*highID) : nullptr;
    if (record && record->client) record->client->connectionIDDidReceiveChunk(*highID, chunk);
}

void VQDResilientHTTPConnectionGroup::connectionGroupDidBeginNetworkActivity(VQDHTTPConnectionGroup&) {
    if (auto delegate = this->delegate()) delegate->connectionGroupDidBeginNetworkActivity(*this);
}

void VQDResilientHTTPConnectionGroup::connectionGroupDidEndNetworkActivity(VQDHTTPConnectionGroup&) {
    if (auto delegate = this->delegate()) delegate->connectionGroupDidEndNetworkActivity(*this);
}

void VQDResilientHTTPConnectionGroup::didFinishWithLowConnectionID(const std::string& lowID, const std::optional<Data>& data,
                                                                   const std::optional<Error>& error) {
    if (auto highID = highIDForLowID(lowID)) finishRequest(*highID, data, error);
}

// The request leaves the group before anyone hears of it, so a client may start or cancel
// requests from its callback; the completion runs later on the main queue.
void VQDResilientHTTPConnectionGroup::finishRequest(const std::string& highID, const std::optional<Data>& data,
                                                    const std::optional<Error>& error) {
    // A request already ended has no record, so a second finish for the same ID does nothing and
    // the client can't hear two outcomes.
    auto record = recordFor(highID);
    if (!record) return;
    auto keep = shared_from_this();
    connections_.erase(highID);
    for (const auto& lowID : IDMap_.destinationObjectsForSourceObject(highID)) cancelLowID(lowID);
    IDMap_.removeAllForwardMappingsOfObject(highID);
    if (record->client) {
        if (error)
            record->client->connectionIDDidFinishWithError(highID, *error);
        else
            record->client->connectionIDDidFinishWithData(highID, data);
    }
    if (record->completionBlock) {
        // The block copies what it needs, as the record may be gone when it runs. An error drops
        // the data, so the completion never gets both.
        platform::DispatchQueue::main()->async(
            [completion = record->completionBlock, data = error ? std::nullopt : data, error] { completion(data, error); });
    }
    if (auto delegate = this->delegate()) delegate->connectionGroupDidFinishConnectionWithID(*this, highID);
}

void VQDResilientHTTPConnectionGroup::cancelConnectionID(const std::string& highID) {
    mainSequence_.checkCalledOnValidSequence();
    auto record = recordFor(highID);
    if (!record) return;
    auto keep = shared_from_this();
    for (const auto& lowID : IDMap_.destinationObjectsForSourceObject(highID)) cancelLowID(lowID);
    record->cancelDelayedResponseRetries = true;
    record->cancelDelayedDataRetries = true;
    connections_.erase(highID);
    IDMap_.removeAllForwardMappingsOfObject(highID);
    // The delegate still hears of the end, so its starts and finishes stay paired.
    if (auto delegate = this->delegate()) delegate->connectionGroupDidFinishConnectionWithID(*this, highID);
}

void VQDResilientHTTPConnectionGroup::pause() {
    mainSequence_.checkCalledOnValidSequence();
    // Only the outermost pause does the work. Two pauses make the count 2, so the first unpause
    // leaves the requests stopped and the second restarts them.
    if (pauseCount_ == 0) {
        auto keep = shared_from_this();
        if (auto delegate = this->delegate()) delegate->connectionGroupWillPauseConnections(*this, highIDs());
        if (connectionGroup_) connectionGroup_->removeAllConnections();
        for (auto& [highID, record] : connections_) {
            record->retries = 0;
            record->retryURLs.clear(); // those attempts are gone; stale entries would hide later failures
        }
        // connections_ stays filled: the requests survive the pause, and only the links to their
        // cancelled attempts go.
        IDMap_.removeAllObjects();
    }
    ++pauseCount_;
}

void VQDResilientHTTPConnectionGroup::unpause() {
    mainSequence_.checkCalledOnValidSequence();
    if (pauseCount_ == 0) return;
    auto keep = shared_from_this();
    // finishRequest erases from connections_, which would break the loop below, so failures are
    // collected and reported afterwards.
    std::vector<std::pair<std::string, Error>> failed;
    if (pauseCount_ == 1) {
        for (auto& [highID, record] : connections_) {
            record->retries = 0;
            auto attemptURL =
                resiliencePolicy_ ? resiliencePolicy_->policyURLForURL(record->URL, 1) : std::optional<std::string>(record->URL);
            auto started = startAttempt(*record, attemptURL);
            if (!started) {
                failed.emplace_back(highID, started.error());
                continue;
            }
            IDMap_.addForwardMappingOfSourceObject(highID, *started);
            record->retryURLs[*started] = *attemptURL;
        }
    }
    // Lowered before the callbacks, so that once the count is 0 a client starting a request from
    // its error callback gets an attempt at once.
    --pauseCount_;
    for (const auto& [highID, error] : failed) finishRequest(highID, std::nullopt, error);
    // Checked after the callbacks, as one of them may have paused the group again. The IDs listed
    // no longer include the failed requests.
    if (pauseCount_ == 0)
        if (auto delegate = this->delegate()) delegate->connectionGroupDidUnpauseConnections(*this, highIDs());
}

void VQDResilientHTTPConnectionGroup::cancelAndRemoveAllLowConnections() {
    auto keep = shared_from_this();
    // Neither data nor error is given: a client gets connectionIDDidFinishWithData with nullopt,
    // and a completion block gets two empty values.
    for (const auto& highID : highIDs()) finishRequest(highID, std::nullopt, std::nullopt);
    connections_.clear();
    IDMap_.removeAllObjects();
}
