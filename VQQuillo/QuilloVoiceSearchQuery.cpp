/*
 * Runs a voice query: it streams audio through a transport, cuts the reply into chunks and turns
 * them into reports for the response handler. Transport callbacks hop onto queue_ and feed the
 * chunk parser, whose start, data and end events fill a JSON document or an XML buffer. Partials,
 * answers, errors and cancellations all meet in handleResult, which reports them on the main
 * queue. Once finalReported_ is set, later events of the run are dropped until
 * startWithEndPointURL clears it. Separate mutexes guard the delegate, the transport and the
 * timer, which other threads also touch.
 */
#include "VQQuillo/QuilloVoiceSearchQuery.h"

#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataCommandResultArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguation.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceData.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceDataArray.h"
#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "VQQuillo/VQAudioRecordingManager.h"
#include "VQQuillo/VQAuthenticationManager.h"
#include "VQQuillo/VQChunkParser.h"
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQGZipCompressor.h"
#include "VQQuillo/VQLog.h"
#include "VQQuillo/VQResponseParser.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ErrorKeys.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/JSONStreamDocument.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

constexpr unsigned kLazyLoadAll = 2;

// The transcription of the server's first choice, if it gave one.
std::optional<std::string> firstTranscription(const QuilloDataQuilloServer& response) {
    const auto disambiguation = response.disambiguation();
    // An empty choice list counts as no transcription, so element 0 is read only after the count
    // is checked.
    if (!disambiguation || !disambiguation->choiceData() || disambiguation->choiceData()->count() == 0) return std::nullopt;
    const auto choice = disambiguation->choiceData()->objectAt<QuilloDataQuilloServerDisambiguationChoiceData>(0);
    return choice ? choice->transcription() : std::nullopt;
}

// An answer the server accepted tells what it heard, whether the XML answer follows or not.
void postFinalTranscription(const std::optional<std::string>& transcription) {
    // The key is present even without a transcription; observers then get an empty string.
    platform::NotificationCenter::defaultCenter().post(
        platform::Notification{QuilloVoiceSearchFinalTranscriptionNotification, nullptr,
                               platform::Dictionary{{"finalTranscription", platform::Value(transcription.value_or(""))}}});
}

// Used for measuring spans, while the dates in the metrics come from platform::Date.
double uptime() { return platform::Clock::current()->uptime(); }

// Walks the text one character at a time: the lead byte tells how many continuation bytes must
// follow. For E2 82 AC, E2 asks for two, both start with the bits 10, and the walk moves on by
// three. Empty text passes.
bool isUTF8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c >= 0x80) {
            // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2;
            // F4 is the last lead that stays within the Unicode range.
            if ((c >> 5) == 0x6 && c >= 0xC2)
                extra = 1;
            else if ((c >> 4) == 0xE)
                extra = 2;
            else if ((c >> 3) == 0x1E && c <= 0xF4)
                extra = 3;
            else
                return false;
        }
        // Must come before the loop below, which would otherwise read past the end: E2 82 alone
        // has size 2 and 0 + 2 is not below it.
        if (i + extra >= text.size() && extra > 0) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// Tells a partial transcript from an answer by its "Format" entry. Anything but the two known
// formats gives nullopt, and the chunk is then handled as an answer.
std::optional<std::string> partialFormat(const platform::Value& root) {
    if (!root.isDictionary()) return std::nullopt;
    auto it = root.dictionary().find("Format");
    if (it == root.dictionary().end() || !it->second.isString()) return std::nullopt;
    const std::string& format = it->second.string();
    if (format == QuilloVoiceSearchQuery::kPartialFormat || format == QuilloVoiceSearchQuery::kPartialFormatLegacy) return format;
    return std::nullopt;
}

} // namespace

std::shared_ptr<QuilloVoiceSearchQuery> QuilloVoiceSearchQuery::init() {
    // The object has to be owned by a shared_ptr, because its queued blocks keep it alive through
    // shared_from_this.
    return std::shared_ptr<QuilloVoiceSearchQuery>(new QuilloVoiceSearchQuery());
}

QuilloVoiceSearchQuery::QuilloVoiceSearchQuery() : queue_(platform::DispatchQueue::create("com.quillo.voicesearchquery")) {}

QuilloVoiceSearchQuery::~QuilloVoiceSearchQuery() {
    std::lock_guard lock(timerMutex_);
    // The timer's callback holds the query weakly, so a running timer does not keep it alive and
    // has to be stopped here.
    if (VADTimer_) VADTimer_->cancel();
}

void QuilloVoiceSearchQuery::setDelegate(std::weak_ptr<QuilloVoiceSearchQueryDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

void QuilloVoiceSearchQuery::startWithEndPointURL(
    const std::string& endPointURL, const std::map<std::string, std::string>& headers, const std::string& requestID,
    const std::string& userID, const std::string& clientID, const std::string& clientKey, const std::string& timestamp,
    const std::optional<platform::Data>& jsonHeaderData, std::shared_ptr<VQCoreVoiceSearchSearchOptions> options,
    QuilloVoiceSearchUpdateHandler updateHandler, QuilloVoiceSearchResponseHandler responseHandler) {
    if (!options) options = std::make_shared<VQCoreVoiceSearchSearchOptions>();
    // Active from the call on: a cancellation that comes before the run has begun is queued behind it.
    state_ = Streaming;
    // The run is set up on the queue, behind whatever the previous run still has waiting there.
    // The block is mutable so that the handlers can be moved out of it.
    queue_->async([self = shared_from_this(), endPointURL, headers, requestID, userID, clientID, clientKey, timestamp,
                   jsonHeaderData, options, updateHandler = std::move(updateHandler),
                   responseHandler = std::move(responseHandler)]() mutable {
        std::shared_ptr<VQStreamingAudioManager> transport;
        {
            // The pointer is copied under the lock and used after it is released, so no call into
            // the transport runs with the mutex held.
            std::lock_guard lock(self->transportMutex_);
            transport = self->streamingAudioManager_;
        }
        if (transport) transport->cancelStreaming();
        // Reopens the query for events; everything the last run left behind is cleared below
        // before the new transport can deliver.
        self->finalReported_ = false;
        self->options_ = options;
        self->metrics_ = std::make_shared<VQReportingSearchMetrics>();
        self->metrics_->voice = true;
        self->metrics_->startDate = platform::Date::now();
        self->metrics_->requestId = requestID;
        self->uncompressedData_.clear();
        self->partialTranscriptsDone_ = false;
        self->responseReceived_ = false;
        self->responseHeaders_.reset();
        self->interimResponse_.reset();
        self->JSONDocument_.reset();
        self->chunkXMLData_.reset();
        self->GZIPCompressor_.reset();
        self->requestStartUptime_ = uptime();
        self->lastPartialTranscriptDurationMS_ = 0;
        // Negative means no client VAD has been noted yet, which keeps evaluateVADTimer from
        // ending the recording.
        self->clientVADUptime_ = -1;
        self->serverVADWindowMS_ = options->serverVADWindow;
        // Needs options_ from above, since it reads automaticEndOfSpeech to decide whether a timer
        // runs at all.
        self->startVADTimer();
        // A retry keeps the transport it already has. Otherwise the old one loses its delegate and
        // a new one takes its place, after which isCurrentTransport turns away callbacks still
        // queued from the old one.
        if (!(options->retry && transport)) {
            if (transport) transport->setDelegate({});
            transport = VQStreamingAudioManager::init();
            transport->setDelegate(self);
            std::lock_guard lock(self->transportMutex_);
            self->streamingAudioManager_ = transport;
        } else {
            transport->setDelegate(self);
        }
        self->updateHandler_ = std::move(updateHandler);
        self->responseHandler_ = std::move(responseHandler);
        auto requestHeaders = headersFromInputHeaders(headers, requestID, userID, clientID, clientKey, timestamp,
                                                      options->sendRequestInfoInHeaders, jsonHeaderData);
        VQLog(VQLogTypeInfo, "voice search : began");
        // Set again because work queued ahead of this block, such as the final report of an
        // earlier run, may have made the state Idle since the call.
        self->state_ = Streaming;
        // The request info travels one way only: inside the headers when the options say so,
        // otherwise as data given to the transport.
        transport->startStreamingToURL(endPointURL, requestHeaders, clientID, clientKey, options->retry, false,
                                       options->sendRequestInfoInHeaders ? std::nullopt : jsonHeaderData, options->heldAudio);
    });
}

std::map<std::string, std::string> QuilloVoiceSearchQuery::headersFromInputHeaders(
    const std::map<std::string, std::string>& headers, const std::string& requestID, const std::string& userID,
    const std::string& clientID, const std::string& clientKey, const std::string& timestamp, bool includeJsonHeaderInHeaders,
    const std::optional<platform::Data>& jsonHeaderData) {
    // Later entries overwrite earlier ones, so the caller's headers yield to the fixed ones, and
    // those to the signature.
    std::map<std::string, std::string> result = headers;
    if (jsonHeaderData) {
        if (includeJsonHeaderInHeaders) {
            std::string text(jsonHeaderData->begin(), jsonHeaderData->end());
            // Bytes that are not UTF-8 are left out and the request goes on without this header.
            if (isUTF8(text)) result["Quillo-Request-Info"] = std::move(text);
        } else {
            // Announces how many bytes of request info are sent outside the headers: 120 bytes
            // give "120".
            result["Quillo-Request-Info-Length"] = std::to_string(jsonHeaderData->size());
        }
    }
    // Because of this request, chunks may arrive compressed; the chunk callbacks set up a
    // decompressor when they do.
    result["Quillo-Response-Accept-Encoding"] = "gzip";
    auto signature =
        VQAuthenticationManager::instance()->authenticationHeadersForRequestID(requestID, userID, clientID, clientKey, timestamp);
    // A key that is not URL-safe Base64 signs nothing; the server then refuses the query.
    if (signature)
        for (auto& [name, value] : *signature) result[name] = value;
    return result;
}

bool QuilloVoiceSearchQuery::isCurrentTransport(VQStreamingAudioManager* manager) const {
    // Compares addresses without touching the manager, so a queued callback may ask even after its
    // manager is gone.
    std::lock_guard lock(transportMutex_);
    return manager == streamingAudioManager_.get();
}

void QuilloVoiceSearchQuery::streamingAudioManagerDidBecomeReady(VQStreamingAudioManager* manager, VQResponseFormat format) {
    queue_->async([self = shared_from_this(), manager, format] {
        if (!self->isCurrentTransport(manager)) return;
        // Each ready transport gets a fresh parser; events from an earlier one then fail the
        // comparison with chunkParser_ and are ignored.
        self->chunkParser_ = VQChunkParser::initWithResponseFormat(format);
        self->chunkParser_->setDelegate(self);
    });
}

void QuilloVoiceSearchQuery::streamingAudioManagerDidReceiveData(VQStreamingAudioManager* manager, const platform::Data& data,
                                                                 VQResponseDataFormat format, std::uint64_t statusCode,
                                                                 const std::optional<VQFileStreamer::Headers>& headers) {
    queue_->async([self = shared_from_this(), manager, data, format, statusCode, headers] {
        if (!self->isCurrentTransport(manager) || self->finalReported_) return;
        if (statusCode == 200) {
            // Stored before the bytes are parsed, because chunkParserDidStartChunk looks in them
            // for the content encoding.
            self->responseHeaders_ = headers;
            if (self->chunkParser_) self->chunkParser_->appendData(data, format);
            return;
        }
        // A refusal carries its explanation in the body, which becomes the error's description if
        // it is readable text. Other statuses apart from 200 end the query with an error made from
        // the code alone.
        if (statusCode == 403) {
            std::optional<std::string> description;
            std::string body(data.begin(), data.end());
            if (isUTF8(body)) description = body;
            self->handleResult({}, std::nullopt, QuilloVoiceSearchError(9, description), true);
            return;
        }
        self->handleResult({}, std::nullopt, HTTPErrorForCode(static_cast<long>(statusCode)), true);
    });
}

void QuilloVoiceSearchQuery::streamingAudioManagerDidCompleteWithError(VQStreamingAudioManager* manager,
                                                                       const std::optional<platform::Error>& error) {
    VQLog(VQLogTypeInfo, "voice search : ended");
    endVADTimer();
    queue_->async([self = shared_from_this(), manager, error] {
        if (!self->isCurrentTransport(manager) || self->finalReported_) return;
        // Lets the parser close a chunk still open at the end of the stream; after a transport
        // error the rest is not parsed.
        if (!error && self->chunkParser_) self->chunkParser_->finishData();
        // Behind the chunk events that finishing caused.
        self->queue_->async([self, manager, error] {
            // Tested again, since the events in between may have delivered the final report or a
            // new run may have replaced the transport.
            if (!self->isCurrentTransport(manager) || self->finalReported_) return;
            if (!self->responseReceived_)
                VQLog(VQLogTypeInfo, "no response : bytes count : %d", static_cast<int>(self->uncompressedData_.size()));
            // The transport's own error comes first. Without one, a stream that brought no answer
            // ends with code 5; that includes an XML query whose JSON part came but whose page did
            // not, as that path leaves responseReceived_ false.
            if (error)
                self->handleResult({}, std::nullopt, error, true);
            else if (!self->responseReceived_)
                self->handleResult({}, std::nullopt, QuilloVoiceSearchError(5), true);
        });
    });
}

void QuilloVoiceSearchQuery::chunkParserDidStartChunk(VQChunkParser* parser, VQResponseDataFormat format) {
    if (parser != chunkParser_.get() || finalReported_) return;
    if (format == VQResponseDataFormatJSON) JSONDocument_ = std::make_unique<platform::JSONStreamDocument>();
    if (format == VQResponseDataFormatXML) chunkXMLData_.emplace();
    // A decompressor serves a single chunk, so the last one goes before a new one is chosen.
    GZIPCompressor_.reset();
    // The header is trusted only after the partials are done; before that, the first bytes of each
    // chunk decide.
    if (partialTranscriptsDone_ && responseHeaders_) {
        auto it = responseHeaders_->find("Quillo-Response-Content-Encoding");
        if (it != responseHeaders_->end() && it->second == "gzip") GZIPCompressor_ = std::make_unique<VQGZipCompressor>(false);
    }
    // Marks that the next data is the chunk's first, while chunkOpen_ tells the end callback that
    // there is a chunk to end.
    chunkStarted_ = true;
    chunkOpen_ = true;
}

void QuilloVoiceSearchQuery::chunkParserDidParseData(VQChunkParser* parser, const platform::Data& data,
                                                     VQResponseDataFormat format) {
    // Empty data leaves before the first-piece test, so it does not use up that test.
    if (parser != chunkParser_.get() || finalReported_ || data.empty()) return;
    if (chunkStarted_) {
        chunkStarted_ = false;
        // 1F 8B opens a gzip stream. The decompressor is new even if the header already led to
        // one, which has been fed nothing yet.
        if (data.size() >= 2 && data[0] == 0x1F && data[1] == 0x8B) GZIPCompressor_ = std::make_unique<VQGZipCompressor>(false);
    }
    writeChunkData(data, format);
}

// Passes plain or decompressed bytes through one path that counts, keeps and parses them. Failures
// are noted while pieces arrive and reported once at the end, because handleResult should not run
// in the middle of decompression.
void QuilloVoiceSearchQuery::writeChunkData(const platform::Data& data, VQResponseDataFormat format) {
    std::optional<platform::Error> parseError;
    bool overflow = false;
    auto take = [&](const platform::Data& piece) {
        // After the first failure the remaining pieces of this call are ignored.
        if (overflow || parseError) return;
        // Everything of a run is kept for the host; beyond the JSON reader's cap it is a broken answer.
        if (uncompressedData_.size() + piece.size() > platform::JSONSerialization::MaxInputLength) {
            overflow = true;
            return;
        }
        // Collects the bytes of all chunks of the run, partials included, so the limit applies to
        // their sum; a total exactly at the limit is still accepted.
        uncompressedData_.insert(uncompressedData_.end(), piece.begin(), piece.end());
        if (format == VQResponseDataFormatJSON && JSONDocument_)
            parseError = JSONDocument_->parse(piece.data(), piece.size());
        else if (format == VQResponseDataFormatXML && chunkXMLData_)
            chunkXMLData_->insert(chunkXMLData_->end(), piece.begin(), piece.end());
    };
    if (GZIPCompressor_) {
        auto status = GZIPCompressor_->decompressData(data, take);
        // Codes other than DecompressionFailed are treated like an overflow. With
        // DecompressionFailed, the pieces already taken stay and the end of the chunk works with
        // them.
        if (!status && status.error().code != VQGZipCompressor::DecompressionFailed) overflow = true;
    } else {
        take(data);
    }
    if (overflow) {
        handleResult({}, std::nullopt, QuilloVoiceSearchError(8), true);
        return;
    }
    if (parseError) handleResult({}, std::nullopt, parseError, true);
}

void QuilloVoiceSearchQuery::chunkParserDidEndChunk(VQChunkParser* parser, VQResponseDataFormat format) {
    // The parser ends an empty body as if a direct object had begun: no chunk, nothing to end.
    if (parser != chunkParser_.get() || finalReported_ || !std::exchange(chunkOpen_, false)) return;
    GZIPCompressor_.reset();
    std::optional<platform::Value> root;
    if (format == VQResponseDataFormatJSON && JSONDocument_) {
        // Reports a document that stops before it is complete; on success the root is moved out
        // for the steps below.
        if (auto error = JSONDocument_->finish()) {
            JSONDocument_.reset();
            handleResult({}, std::nullopt, error, true);
            return;
        }
        root = JSONDocument_->takeRoot();
    }
    JSONDocument_.reset();
    auto xml = std::move(chunkXMLData_);
    // A moved-from optional still holds a value, so it is emptied explicitly.
    chunkXMLData_.reset();
    // Partials leave here, before the state and the format are examined, and do not count as an
    // answer.
    if (root && partialFormat(*root)) {
        handlePartialTranscript(*root);
        return;
    }
    if (format == VQResponseDataFormatJSON)
        VQLog(VQLogTypeInfo,
              root && root->isDictionary() ? "voice search : response chunk received" : "voice search : chunk has no dictionary");
    if (state_.load() == Idle) {
        VQLog(VQLogTypeInfo, "voice search : chunk ended in state : %d", 0);
        handleResult({}, std::nullopt, QuilloVoiceSearchError(6), true);
        return;
    }
    if (format == VQResponseDataFormatXML) {
        // XML is accepted only when the options asked for it. An empty page gives code 5, a page
        // nobody asked for gives code 6.
        if (!options_->XMLResponse) {
            VQLog(VQLogTypeInfo, "voice search : no XML result");
            handleResult({}, std::nullopt, QuilloVoiceSearchError(6), true);
        } else if (!xml || xml->empty()) {
            handleResult({}, std::nullopt, QuilloVoiceSearchError(5), true);
        } else {
            // The page ends the query, accompanied by the JSON root that an earlier chunk left in
            // interimResponse_.
            handleResult(std::move(*xml), interimResponse_, std::nullopt, true);
        }
        return;
    }
    if (format != VQResponseDataFormatJSON) {
        VQLog(VQLogTypeInfo, "voice search : bad chunk format");
        return;
    }
    // This date and parseCompleteDate enclose the object mapping, so the two give its duration.
    metrics_->responseDate = platform::Date::now();
    VQLog(VQLogTypeInfo, "voice search : start parse");
    std::shared_ptr<QuilloDataQuilloServer> response;
    if (root && root->isDictionary()) response = VQResponseParser::objectWithClass<QuilloDataQuilloServer>(*root, kLazyLoadAll);
    metrics_->parseCompleteDate = platform::Date::now();
    VQLog(VQLogTypeInfo, "voice search : end parse");
    // An answer that says the server failed ends the query with the server's error: no page
    // follows it, and waiting for one would report that no answer came.
    if (options_->XMLResponse && !(response && response->status() != 1)) {
        // Reached in XML mode with status 1 or with no response object. The root is kept for the
        // page and nothing is reported yet; any other status falls through to handleResult and
        // ends the query.
        if (response) postFinalTranscription(firstTranscription(*response));
        interimResponse_ = root;
        return;
    }
    if (!response) {
        VQLog(VQLogTypeInfo, "no JSON result");
        handleResult({}, std::nullopt, QuilloVoiceSearchError(6), true);
        return;
    }
    responseReceived_ = true;
    // Taken out before it is called, so it runs at most once per run. It may swap the response,
    // and this code waits until the main queue has run it; returning null leads to code 6 in
    // handleResult.
    if (auto update = std::exchange(updateHandler_, nullptr)) {
        std::shared_ptr<QuilloDataQuilloServer> replaced;
        dispatch_main_queue_sync([&] { replaced = update(response); });
        response = replaced;
    }
    handleResult(response ? QuilloVoiceSearchResult(response) : QuilloVoiceSearchResult(), root, std::nullopt, true);
}

void QuilloVoiceSearchQuery::chunkParserDidFail(VQChunkParser* parser) {
    if (parser != chunkParser_.get() || finalReported_) return;
    VQLog(VQLogTypeInfo, "voice search : chunk failed");
    handleResult({}, std::nullopt, QuilloVoiceSearchError(8), true);
}

void QuilloVoiceSearchQuery::handlePartialTranscript(const platform::Value& root) {
    auto partial = VQResponseParser::objectWithClass<QuilloDataPartialTranscript>(root);
    if (!partial) return;
    // Remembered for the next chunk, where it decides whether the encoding header is consulted.
    partialTranscriptsDone_ = partial->done();
    handleResult(partial, root, std::nullopt, false);
    platform::NotificationCenter::defaultCenter().post(platform::Notification{
        QuilloVoiceSearchPartialTranscriptionNotification, nullptr, platform::Dictionary{{VQNotificationObjectKey, root}}});
    // Tells the VAD timer how much of the elapsed time the server has already transcribed.
    lastPartialTranscriptDurationMS_ = static_cast<double>(partial->durationMS());
    if (options_->automaticEndOfSpeech && partial->safeToStopAudio()) {
        // Set before the recording ends, because endRecordingOnQueue fills in "userSubmit" when no
        // method is given.
        metrics_->searchSubmitMethod = "autoTimeout";
        endRecordingOnQueue();
    }
}

// Classifies the result, updates the metrics, lets the delegate replace an error, reports to the
// handler and, for a final result, closes the run. The metrics must be complete before they are
// copied for the report. Calls after the final report do nothing, so whichever of answer, error or
// cancellation comes first wins.
void QuilloVoiceSearchQuery::handleResult(QuilloVoiceSearchResult result, std::optional<platform::Value> dictionary,
                                          std::optional<platform::Error> error, bool final) {
    if (finalReported_) return;
    std::shared_ptr<QuilloDataCommandResult> commandResult;
    // Noted before the branches below can create an error of their own: an error handed in makes
    // the report final by itself, while for one made here the caller's flag decides.
    const bool handedError = error.has_value();
    if (error) {
        VQLog(VQLogTypeInfo, "error : %s", error->localizedDescription().c_str());
        // A cancellation keeps the method it was given (a marker, or why the application stopped it).
        if (!(cancelling_ && metrics_->stopSearchMethod)) metrics_->stopSearchMethod = "unknownError";
    } else if (std::holds_alternative<std::monostate>(result)) {
        VQLog(VQLogTypeInfo, "voice search : no JSON result nor error");
        error = QuilloVoiceSearchError(6);
    } else if (auto* partial = std::get_if<std::shared_ptr<QuilloDataPartialTranscript>>(&result)) {
        metrics_->addPartialTranscription((*partial)->partialTranscript());
    } else if (auto* server = std::get_if<std::shared_ptr<QuilloDataQuilloServer>>(&result)) {
        const auto& response = *server;
        if (auto results = response->allResults()) {
            // Usage is given once for the whole response and copied to each result; the first
            // result is the one the delegate receives on completion.
            for (std::size_t i = 0; i < results->count(); ++i)
                if (auto each = results->objectAt<QuilloDataCommandResult>(i)) each->setDomainUsage(response->domainUsage());
            if (results->count() > 0) commandResult = results->objectAt<QuilloDataCommandResult>(0);
        }
        const std::optional<std::string> transcription = firstTranscription(*response);
        VQLog(VQLogTypeInfo, "command result : %s : \"%s\"", commandResult ? "QuilloDataCommandResult" : "(null)",
              transcription.value_or("").c_str());
        // The answer's text also joins the partial transcriptions in the metrics, as their last
        // entry.
        if (transcription) metrics_->addPartialTranscription(transcription);
        metrics_->responseId = response->serverGeneratedId();
        // Status 1 means accepted. Anything else becomes an error, with code 3 if the transport
        // reports having received audio and code 4 if it does not or is absent.
        if (response->status() != 1) {
            std::shared_ptr<VQStreamingAudioManager> transport;
            {
                std::lock_guard lock(transportMutex_);
                transport = streamingAudioManager_;
            }
            const long code = transport && transport->didReceiveAudio() ? 3 : 4;
            platform::Dictionary userInfo;
            std::string description;
            // Without a message from the server the description stays empty and the user info
            // carries no entry for it.
            if (response->errorMessage() && !response->errorMessage()->empty()) {
                description = *response->errorMessage();
                userInfo[platform::kLocalizedDescriptionKey] = description;
            }
            error = platform::Error(QuilloVoiceSearchErrorDomain, code, description, std::move(userInfo));
            metrics_->stopSearchMethod = "unknownError";
        } else {
            metrics_->stopSearchMethod = "responseReceived";
            postFinalTranscription(transcription);
        }
    } else if (std::holds_alternative<platform::Data>(result) && options_->XMLResponse) {
        // The XML answer.
    } else {
        // Covers what is left, such as XML data when the options did not ask for XML.
        error = QuilloVoiceSearchError(5);
    }
    std::shared_ptr<QuilloVoiceSearchQueryDelegate> delegate;
    {
        std::lock_guard lock(delegateMutex_);
        // One strong reference serves the rest of the method, so the same delegate replaces the
        // error and hears of the completion.
        delegate = delegate_.lock();
    }
    if (error && delegate) error = delegate->replaceQuilloVoiceSearchQueryError(*error);
    const bool isFinal = final || handedError;
    VQAssert(static_cast<bool>(responseHandler_), "QuilloVoiceSearchQuery has nil response handler.");
    if (responseHandler_) {
        // Worked out before result is moved into the report below.
        const bool partial = !isFinal && !error && std::holds_alternative<std::shared_ptr<QuilloDataPartialTranscript>>(result);
        // A snapshot, so changes made on the queue while the report waits do not reach the
        // handler.
        auto metrics = std::make_shared<const VQReportingSearchMetrics>(*metrics_);
        // The answer's bytes go with the final report only: copied into every partial's, a flood
        // of partials would copy the growing answer once per partial.
        platform::Data data = isFinal ? uncompressedData_ : platform::Data();
        std::function<void()> report = [handler = responseHandler_, error, data = std::move(data), result = std::move(result),
                                        dictionary = std::move(dictionary), metrics,
                                        isFinal] { handler(error, data, result, dictionary, metrics, isFinal); };
        if (partial) {
            // Only partials may replace one another. Other reports go straight to the main queue,
            // behind a partial already waiting there.
            reportLatestPartial(std::move(report));
        } else {
            dispatch_main_queue(std::move(report));
        }
    }
    if (isFinal) {
        // Set before the transport is dropped, so that whatever the cancellation still causes is
        // ignored.
        finalReported_ = true;
        endVADTimer();
        dropTransport();
        state_ = Idle;
        if (delegate) {
            // The waiting block keeps the delegate alive but not the query; if the query is gone
            // by then, the delegate is not called.
            std::weak_ptr<QuilloVoiceSearchQuery> weakSelf = weak_from_this();
            dispatch_main_queue([delegate, weakSelf, commandResult, error] {
                if (auto self = weakSelf.lock()) delegate->quilloVoiceSearchQueryDidComplete(self.get(), commandResult, error);
            });
        }
    }
    // Dispatched after the report, so a cancelling caller's completion runs behind the final
    // report.
    if (auto completion = std::exchange(cancelCompletionHandler_, nullptr)) dispatch_main_queue(std::move(completion));
}

// Keeps at most one waiting partial per slot. If three arrive while the main queue is busy, the
// first creates the slot and its block, the next two replace the report inside, and the handler
// hears just the third.
void QuilloVoiceSearchQuery::reportLatestPartial(std::function<void()> report) {
    if (pendingPartial_) {
        std::lock_guard lock(pendingPartial_->mutex);
        if (pendingPartial_->report) {
            // The main queue has not reached the one before: it hears only this one.
            pendingPartial_->report = std::move(report);
            return;
        }
    }
    // An emptied slot means its block has run or is running, so the next partial needs a new slot
    // and a new block.
    pendingPartial_ = std::make_shared<PendingPartial>();
    pendingPartial_->report = std::move(report);
    dispatch_main_queue([pending = pendingPartial_] {
        std::function<void()> latest;
        {
            std::lock_guard lock(pending->mutex);
            // Leaving null behind, under the lock, tells reportLatestPartial that this slot can
            // take no more. The report itself runs unlocked.
            latest = std::exchange(pending->report, nullptr);
        }
        if (latest) latest();
    });
}

void QuilloVoiceSearchQuery::dropTransport() {
    std::shared_ptr<VQStreamingAudioManager> transport;
    {
        std::lock_guard lock(transportMutex_);
        transport = streamingAudioManager_;
    }
    if (!transport) return;
    // The delegate goes first, so the cancellation is not reported back. The transport stays in
    // streamingAudioManager_, where a retry can pick it up.
    transport->setDelegate({});
    transport->cancelStreaming();
}

void QuilloVoiceSearchQuery::endRecording() {
    queue_->async([self = shared_from_this()] { self->endRecordingOnQueue(); });
}

// Has to run on queue_, as it changes the metrics and the state without further protection. It
// acts only while streaming, so a second request to end does nothing.
void QuilloVoiceSearchQuery::endRecordingOnQueue() {
    if (state_.load() != Streaming) return;
    // Callers with another cause, such as the VAD timer, set the method beforehand and it is kept.
    if (!metrics_->searchSubmitMethod) metrics_->searchSubmitMethod = "userSubmit";
    metrics_->stopDate = platform::Date::now();
    std::shared_ptr<VQStreamingAudioManager> transport;
    {
        std::lock_guard lock(transportMutex_);
        transport = streamingAudioManager_;
    }
    // Stops the audio without cancelling, so the query goes on waiting for its answer.
    if (transport) transport->stopStreaming();
    endVADTimer();
    state_ = RecordingEnded;
    std::shared_ptr<QuilloVoiceSearchQueryDelegate> delegate;
    {
        std::lock_guard lock(delegateMutex_);
        delegate = delegate_.lock();
    }
    // Called directly on the queue, not on the main queue; a delegate that touches the interface
    // must switch by itself.
    if (delegate) delegate->quilloVoiceSearchQueryDidEndRecording(this);
}

void QuilloVoiceSearchQuery::cancelVoiceSearchWithReason(const std::optional<std::string>& reason,
                                                         std::function<void()> completion) {
    // With nothing to cancel, the completion runs at once on the caller's thread.
    if (completion && !isActive()) {
        completion();
        return;
    }
    queue_->async([self = shared_from_this(), reason, completion = std::move(completion)]() mutable {
        // The run may have finished while this block waited, so the test is repeated; here the
        // completion runs on queue_.
        if (self->state_.load() == Idle || self->finalReported_) {
            if (completion) completion();
            return;
        }
        // Stored for handleResult, which dispatches it once the cancellation has been reported.
        self->cancelCompletionHandler_ = std::move(completion);
        self->metrics_->searchSubmitMethod = "cancel";
        if (!self->metrics_->stopSearchMethod) self->metrics_->stopSearchMethod = "cancelMarker";
        // Stops handleResult from overwriting the stop method with "unknownError"; it is lowered
        // again right after the report.
        self->cancelling_ = true;
        platform::Error error = QuilloVoiceSearchError(1);
        if (reason) error.userInfo[QuilloVoiceSearchReasonKey] = *reason;
        self->handleResult({}, std::nullopt, error, true);
        self->cancelling_ = false;
    });
}

void QuilloVoiceSearchQuery::setStopSearchMethod(std::string method) {
    // Queued like the cancellation, so a method set just before cancelling is in place when that
    // block runs.
    queue_->async([self = shared_from_this(), method = std::move(method)] { self->metrics_->stopSearchMethod = method; });
}

// The date passed in is not used: the moment of the call is noted, and the timer only tests
// whether there is one.
void QuilloVoiceSearchQuery::setClientVADDate(platform::Date) { clientVADUptime_ = uptime(); }

void QuilloVoiceSearchQuery::setStopSearchState(std::string state, bool audioDetected) {
    queue_->async([self = shared_from_this(), state = std::move(state), audioDetected] {
        self->metrics_->stopSearchState = state;
        self->metrics_->audioDetected = audioDetected;
    });
}

VQReportingSearchMetrics QuilloVoiceSearchQuery::metrics() {
    VQReportingSearchMetrics copy;
    // Waits for its turn on the queue, so changes queued earlier are in the copy. It must not be
    // called from queue_ itself, which would wait for its own end.
    queue_->sync([&] { copy = *metrics_; });
    return copy;
}

void QuilloVoiceSearchQuery::startVADTimer() {
    if (!options_->automaticEndOfSpeech) return;
    std::weak_ptr<QuilloVoiceSearchQuery> weakSelf = weak_from_this();
    std::lock_guard lock(timerMutex_);
    // A new run replaces the timer of the last one, so there are not two ticking at once.
    if (VADTimer_) VADTimer_->cancel();
    VADTimer_ = platform::DispatchQueue::main()->timer(kVADTimerInterval, [weakSelf] {
        if (auto self = weakSelf.lock()) self->evaluateVADTimer();
    });
}

// Runs at each tick on the main queue and ends the recording when the server's transcription falls
// too far behind after the client has noted its VAD.
void QuilloVoiceSearchQuery::evaluateVADTimer() {
    if (!isActive()) {
        endVADTimer();
        return;
    }
    const double start = requestStartUptime_.load();
    if (start < 0 || clientVADUptime_.load() < 0) return;
    // Milliseconds of elapsed time the transcription has not yet covered.
    const double lagMS = (uptime() - start) * 1000.0 - lastPartialTranscriptDurationMS_.load();
    // With 5.0 seconds elapsed and 3200 ms transcribed the lag is 1800 ms, which exceeds a window
    // of 1500 and ends the recording; a lag equal to the window does not.
    if (lagMS > static_cast<double>(serverVADWindowMS_.load())) {
        // Stopped before the work is queued, so the next tick does not queue it a second time.
        endVADTimer();
        queue_->async([self = shared_from_this()] {
            // The recording may have ended or been cancelled before this block's turn; the method
            // then keeps its earlier value.
            if (self->state_.load() != Streaming) return;
            self->metrics_->searchSubmitMethod = "localVAD";
            self->endRecordingOnQueue();
        });
    }
}

// May be called repeatedly and from different threads; without a timer it does nothing.
void QuilloVoiceSearchQuery::endVADTimer() {
    std::lock_guard lock(timerMutex_);
    if (VADTimer_) VADTimer_->cancel();
    VADTimer_.reset();
}
