/*
 * Sends a typed query to the server and reports the answer through a completion handler. Each
 * search first cancels the previous one and then gets its own Run, which holds the connection and
 * any cancel reason. The endpoint's scheme decides between a WebSocket exchange and a signed HTTP
 * POST; the HTTP answer is inflated, parsed, bound to objects, offered to the update handler,
 * optionally spoken and then delivered. One mutex guards the current run, the active flag and the
 * language, and is not held while handlers are called.
 */
#include "VQQuillo/VQCoreTextSearchManager.h"

#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataCommandResultArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguation.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceData.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceDataArray.h"
#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "VQQuillo/VQAuthenticationManager.h"
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQGZipCompressor.h"
#include "VQQuillo/VQLog.h"
#include "VQQuillo/VQMainQueue.h"
#include "VQQuillo/VQResponseParser.h"
#include "VQQuillo/VQURLEncoder.h"
#include "VQQuillo/VQWebSocketTextSearch.h"
#include "platform/foundation/BinaryPropertyListReader.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/ErrorKeys.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/net/URLError.h"
#include "platform/net/URLSession.h"

namespace {

constexpr unsigned kLazyLoadAll = 2;
constexpr long kStatusOK = 1;

// Gives nothing when the disambiguation, its choice list or the first choice is missing, so a
// partial answer needs no checks by the caller.
std::optional<std::string> firstTranscription(const QuilloDataQuilloServer& response) {
    auto disambiguation = response.disambiguation();
    if (!disambiguation || !disambiguation->choiceData() || disambiguation->choiceData()->count() == 0) return std::nullopt;
    auto choice = disambiguation->choiceData()->objectAt<QuilloDataQuilloServerDisambiguationChoiceData>(0);
    return choice ? choice->transcription() : std::nullopt;
}

// The inflated body; a corrupt or oversized stream keeps what came out before it stopped, so
// the JSON reader reports the damage.
platform::Data inflated(const platform::Data& body) {
    VQGZipCompressor decompressor(false);
    platform::Data out;
    (void)decompressor.decompressData(body, [&](const platform::Data& piece) {
        // The size is checked before appending, so a small body that expands enormously cannot
        // grow the buffer past what the JSON reader accepts.
        if (out.size() + piece.size() <= platform::JSONSerialization::MaxInputLength)
            out.insert(out.end(), piece.begin(), piece.end());
    });
    return out;
}

} // namespace

// State of one search, shared by the manager and the completion callbacks. The pointer itself
// serves as the search's identity: a callback compares it with the current run to learn whether it
// has been superseded.
struct VQCoreTextSearchManager::Run {
    std::shared_ptr<platform::URLSessionDataTask> dataTask;
    std::shared_ptr<VQWebSocketTextSearch> webSocketConnection;
    std::optional<std::string> cancelReason; // set by the cancellation that ended the run
};

std::shared_ptr<VQCoreTextSearchManager> VQCoreTextSearchManager::instance() {
    return platform::SharedInstance<VQCoreTextSearchManager>::get();
}

std::optional<std::string> VQCoreTextSearchManager::currentLanguageCode() const {
    std::lock_guard lock(mutex_);
    return currentLanguageCode_;
}

std::string VQCoreTextSearchManager::errorDescriptionForCode(long code) {
    switch (code) {
    case 0: return "No error occurred";
    case 1: return "Server authentication failed, please check the client ID and client key";
    case 2: return "Bad server status";
    default: return "";
    }
}

// An empty description counts as none: code 2 with "" yields "Bad server status". The text is
// stored both as the message and under the localized description key.
platform::Error VQCoreTextSearchManager::errorForCode(long code, const std::optional<std::string>& description) {
    const std::string text = description && !description->empty() ? *description : errorDescriptionForCode(code);
    return platform::Error(QuilloTextSearchErrorDomain, code, text,
                           {{platform::kLocalizedDescriptionKey, platform::Value(text)}});
}

// Only the current run may clear the flag. A cancelled search often completes after its successor
// has started, and must not mark that one as finished.
void VQCoreTextSearchManager::endRun(const std::shared_ptr<Run>& run) {
    std::lock_guard lock(mutex_);
    if (run_ == run) textSearchActive_ = false;
}

void VQCoreTextSearchManager::startTextSearch(const std::string& query, const std::string& endPointURL,
                                              const platform::Dictionary& headers, const std::string& requestID,
                                              const std::string& userID, const std::string& clientID,
                                              const std::string& clientKey, const std::string& timestamp,
                                              const std::optional<platform::Data>& jsonHeaderData,
                                              std::optional<VQCoreTextSearchSearchOptions> options, UpdateHandler updateHandler,
                                              VQSpeechHandler speechHandler, CompletionHandler completionHandler) {
    // Must come before the new run is installed, because the cancel acts on whichever run is
    // current and would otherwise hit this search.
    cancelTextSearchWithReason("NewSearch");
    auto run = std::make_shared<Run>();
    {
        std::lock_guard lock(mutex_);
        run_ = run;
        textSearchActive_ = true;
    }
    auto metrics = std::make_shared<VQReportingSearchMetrics>();
    metrics->startDate = platform::Date::now();
    metrics->queryText = query;
    metrics->stopSearchState = "receiving";

    // Without credentials nothing is sent. The completion handler is called before this method
    // returns, on the caller's thread, and the run is ended first so that the search no longer
    // counts as active.
    if (clientID.empty() || clientKey.empty()) {
        endRun(run);
        if (completionHandler) completionHandler(errorForCode(1), query, std::nullopt, std::nullopt, nullptr, metrics);
        return;
    }

    // An endpoint that has a query of its own gets this one joined on.
    const std::string separator = endPointURL.find('?') == std::string::npos ? "?" : "&";
    // For the query "a b", "/text" becomes "/text?query=a%20b" and "/text?v=1" becomes
    // "/text?v=1&query=a%20b". Encoding the query keeps an "&" or "=" in it from being read as
    // another parameter.
    platform::URLRequest request(endPointURL + separator + "query=" + VQURLEncoder::RFC3986EncodedStringForString(query));
    metrics->requestId = requestID;
    const auto opts = options.value_or(VQCoreTextSearchSearchOptions{});
    // The request info is the POST body in either case. The option decides whether its full text
    // is repeated in a header or only its size in bytes is given.
    if (jsonHeaderData) {
        if (opts.sendRequestInfoInHeaders)
            request.setValueForHTTPHeaderField(std::string(jsonHeaderData->begin(), jsonHeaderData->end()),
                                               "Quillo-Request-Info");
        else
            request.setValueForHTTPHeaderField(std::to_string(jsonHeaderData->size()), "Quillo-Request-Info-Length");
    }
    // Values that are not strings are skipped, not converted.
    for (const auto& [name, value] : headers)
        if (auto text = value.stringValue(); text && value.isString()) request.setValueForHTTPHeaderField(*text, name);
    request.setValueForHTTPHeaderField(std::string("gzip"), "Quillo-Response-Accept-Encoding");
    request.setHTTPMethod("POST");
    request.setHTTPBody(jsonHeaderData.value_or(platform::Data()));
    (void)VQAuthenticationManager::instance()->signRequest(request, requestID, userID, clientID, clientKey, timestamp);
    metrics->stopDate = platform::Date::now();
    {
        std::lock_guard lock(mutex_);
        const auto language = platform::Value(headers)["OutputLanguageIETFTag"].stringValue();
        currentLanguageCode_ = language;
    }
    VQLog(VQLogTypeInfo, "text search : began");

    // A typed query to a WebSocket endpoint (plain "ws" for a local stand-in) goes over the socket.
    if (request.url().rfind("wss:", 0) == 0 || request.url().rfind("ws:", 0) == 0) {
        std::weak_ptr<VQCoreTextSearchManager> weakSelf = weak_from_this();
        // On this path the completion handler gets null for both the bound answer and the metrics,
        // so it has to accept null there. The update and speech handlers are not passed along.
        auto socket = VQWebSocketTextSearch::initWithRequest(
            request, query, jsonHeaderData.value_or(platform::Data()), clientID, clientKey,
            [weakSelf, run, completionHandler](std::optional<platform::Error> error, const std::string& query,
                                               std::optional<platform::Data> XML, std::optional<platform::Dictionary> JSON,
                                               const platform::Value&, const platform::Value&) {
                VQLog(VQLogTypeInfo, "text search : ended");
                // The manager is held weakly, so an open exchange does not keep it alive; the
                // completion handler is called even when the manager is gone.
                if (auto self = weakSelf.lock()) self->endRun(run);
                if (completionHandler)
                    completionHandler(error, query, XML,
                                      JSON ? std::optional<platform::Value>(platform::Value(std::move(*JSON))) : std::nullopt,
                                      nullptr, nullptr);
            });
        {
            std::lock_guard lock(mutex_);
            // Stored before the start is queued, so that a later cancel can find the socket.
            run->webSocketConnection = socket;
        }
        // The exchange lives on the main thread.
        dispatch_main_queue([socket] { socket->start(); });
        return;
    }
    beginDataTask(query, std::move(request), metrics, opts, std::move(updateHandler), std::move(speechHandler),
                  std::move(completionHandler));
}

// Creates the HTTP task and handles its whole answer in the task's callback. The callback holds
// the run strongly and the manager weakly: the answer is still processed after the manager has
// gone, only without clearing its flag or looking up a cancel reason.
void VQCoreTextSearchManager::beginDataTask(const std::string& query, platform::URLRequest request,
                                            std::shared_ptr<VQReportingSearchMetrics> metrics,
                                            const VQCoreTextSearchSearchOptions& options, UpdateHandler updateHandler,
                                            VQSpeechHandler speechHandler, CompletionHandler completionHandler) {
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(mutex_);
        run = run_;
    }
    std::weak_ptr<VQCoreTextSearchManager> weakSelf = weak_from_this();
    auto task = platform::URLSession::sharedSession()->dataTaskWithRequest(
        std::move(request), [weakSelf, run, query, metrics, options, updateHandler, speechHandler, completionHandler](
                                const std::optional<platform::Data>& data, const std::optional<platform::URLResponse>& response,
                                std::optional<platform::Error> error) {
            metrics->responseDate = platform::Date::now();
            VQLog(VQLogTypeInfo, "text search : ended");
            auto self = weakSelf.lock();
            std::optional<std::string> reason;
            if (self) {
                // Called ahead of the lock below because endRun takes the same mutex itself.
                self->endRun(run);
                std::lock_guard lock(self->mutex_);
                // Taken and cleared in one step under the lock, since a cancel writes it from
                // another thread.
                reason = std::exchange(run->cancelReason, std::nullopt);
            }
            // The reason is attached only to a cancellation error. A different failure that
            // happens to coincide with a cancel keeps its own details.
            if (error && error->domain == platform::URLError::kDomain && error->code == platform::URLError::Cancelled && reason &&
                !reason->empty())
                error->userInfo[QuilloVoiceSearchReasonKey] = *reason;
            // The exits below go through this helper, so each one reports the same query and
            // metrics and tolerates an absent completion handler.
            const auto done = [&](const std::optional<platform::Error>& e, const std::optional<platform::Data>& body,
                                  const std::optional<platform::Value>& json,
                                  const std::shared_ptr<QuilloDataQuilloServer>& bound) {
                if (completionHandler) completionHandler(e, query, body, json, bound, metrics);
            };
            // Only a failure that brought neither a response nor any bytes ends here. Otherwise
            // the status check below decides.
            if (error && !response && (!data || data->empty())) {
                metrics->stopSearchMethod = "unknownError";
                return done(error, data, std::nullopt, nullptr);
            }
            std::optional<platform::Data> body = data;
            // Inflated before the status is examined, so that the text of a compressed refusal can
            // be read as well.
            if (body && response && response->valueForHTTPHeaderField("Quillo-Response-Content-Encoding") == "gzip")
                body = inflated(*body);
            // A missing response counts as status 0 and therefore takes the failure branch.
            const long status = response ? response->statusCode : 0;
            if (status != 200) {
                metrics->stopSearchMethod = "unknownError";
                platform::Error failure = HTTPErrorForCode(status);
                // The server's own explanation becomes the message of error code 1. A body that is
                // absent or not valid UTF-8 falls back to the built-in authentication text.
                if (status == 403) {
                    const std::string text = body ? std::string(body->begin(), body->end()) : std::string();
                    failure = body && platform::BinaryPropertyListReader::isUTF8(text)
                                  ? platform::Error(QuilloTextSearchErrorDomain, 1, text,
                                                    {{platform::kLocalizedDescriptionKey, platform::Value(text)}})
                                  : errorForCode(1);
                }
                return done(failure, body, std::nullopt, nullptr);
            }
            // An absent body is parsed as empty data, which is not valid JSON and so ends in the
            // error branch below.
            auto json = platform::JSONSerialization::JSONObjectWithData(body.value_or(platform::Data()));
            if (!json) {
                metrics->stopSearchMethod = "unknownError";
                return done(json.error(), body, std::nullopt, nullptr);
            }
            metrics->stopSearchMethod = "responseReceived";
            VQLog(VQLogTypeInfo, "text search : start parse");
            // Binding may yield null. That is not reported as an error: the handler still receives
            // the parsed JSON, with a null bound answer.
            auto bound = VQResponseParser::objectWithClass<QuilloDataQuilloServer>(*json, kLazyLoadAll);
            VQLog(VQLogTypeInfo, "text search : end parse");
            std::optional<platform::Error> answerError;
            if (bound) {
                // The usage belongs to the whole answer. Copying it to each result keeps it
                // available when one result is passed on alone, as the speech step below does.
                if (auto results = bound->allResults())
                    for (std::size_t i = 0; i < results->count(); ++i)
                        if (auto each = results->objectAt<QuilloDataCommandResult>(i)) each->setDomainUsage(bound->domainUsage());
                metrics->parseCompleteDate = platform::Date::now();
                metrics->responseId = bound->serverGeneratedId();
                metrics->addPartialTranscription(firstTranscription(*bound));
                // A bad status does not stop the processing. The update handler, speech and
                // completion still get the answer, and completion receives error code 2 beside it.
                if (bound->status() != kStatusOK) answerError = errorForCode(2, bound->errorMessage());
            } else {
                metrics->parseCompleteDate = platform::Date::now();
            }
            // The handler's return value replaces the answer, possibly with null, hence the null
            // checks that follow. The metrics were filled in earlier and still describe what the
            // server sent.
            if (updateHandler) bound = updateHandler(bound);
            if (options.enableSpeech) {
                // Stays null when there are no results; the speech call is made even then, with a
                // wrapper around null.
                std::shared_ptr<QuilloDataCommandResult> first;
                if (bound && bound->allResults() && bound->allResults()->count() > 0)
                    first = bound->allResults()->objectAt<QuilloDataCommandResult>(0);
                VQCoreVoiceSearchManager::instance()->speakCommandResult(VQSpeakableResult(first), speechHandler);
            }
            // The JSON is moved here, after its last other use.
            done(answerError, body, std::optional<platform::Value>(std::move(*json)), bound);
        });
    {
        std::lock_guard lock(mutex_);
        // Stored before the task is resumed, so a cancel can find it from the moment it runs.
        run->dataTask = task;
    }
    task->resume();
}

// Cancels the current run, if there is one. The connection is taken out of the run under the lock
// but cancelled outside it, because the task's callback needs the same mutex.
void VQCoreTextSearchManager::cancelTextSearchWithReason(const std::optional<std::string>& reason) {
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(mutex_);
        run = run_;
        textSearchActive_ = false;
        if (!run) return;
        // Written before the task is cancelled, since its callback may run right away and looks
        // for the reason.
        run->cancelReason = reason;
    }
    std::shared_ptr<platform::URLSessionDataTask> task;
    std::shared_ptr<VQWebSocketTextSearch> socket;
    {
        std::lock_guard lock(mutex_);
        // Taking the pointer out means a repeated cancel finds nothing and does not cancel the
        // same connection twice.
        task = std::exchange(run->dataTask, nullptr);
        if (!task) socket = std::exchange(run->webSocketConnection, nullptr);
    }
    if (task) task->cancel();
    // Stopped on the main queue, where the exchange was started.
    if (socket) dispatch_main_queue([socket] { socket->stop(); });
}
