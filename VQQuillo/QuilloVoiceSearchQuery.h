#pragma once

#include "VQQuillo/QuilloVoiceSearchQueryDelegate.h"
#include "VQQuillo/VQChunkParserDelegate.h"
#include "VQQuillo/VQCoreVoiceSearchSearchOptions.h"
#include "VQQuillo/VQReportingSearchMetrics.h"
#include "VQQuillo/VQStreamingAudioManager.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace platform {
class DispatchQueue;
class JSONStreamDocument;
class Timer;
} // namespace platform
class QuilloDataPartialTranscript;
class QuilloDataQuilloServer;
class VQChunkParser;
class VQGZipCompressor;

// What a report carries: a partial transcript, the final server response, the XML answer's
// bytes, or nothing. The raw data is the whole answer as received, in the final report; a
// partial report has none.
using QuilloVoiceSearchResult = std::variant<std::monostate, std::shared_ptr<QuilloDataPartialTranscript>,
                                             std::shared_ptr<QuilloDataQuilloServer>, platform::Data>;
using QuilloVoiceSearchResponseHandler =
    std::function<void(const std::optional<platform::Error>& error, const platform::Data& rawData,
                       const QuilloVoiceSearchResult& result, const std::optional<platform::Value>& dictionary,
                       const std::shared_ptr<const VQReportingSearchMetrics>& metrics, bool final)>;
using QuilloVoiceSearchUpdateHandler =
    std::function<std::shared_ptr<QuilloDataQuilloServer>(const std::shared_ptr<QuilloDataQuilloServer>& response)>;

// One voice query to the voice platform, run after run. A run builds the signed headers,
// streams the captured audio (after the request information) through the transport, splits
// the answer into partial transcripts and the final JSON (or, in XML mode, a JSON interim and
// the XML answer), decoding gzip as it arrives, and ends with exactly one final report: later
// events of that run are dropped. Reports reach the response handler on the main queue, then
// the delegate's completion, then a pending cancellation's completion. Everything of a run
// happens on the query's own queue.
class VQ_EXPORT QuilloVoiceSearchQuery : public VQStreamingAudioManagerDelegate,
                                         public VQChunkParserDelegate,
                                         public std::enable_shared_from_this<QuilloVoiceSearchQuery> {
public:
    enum State : unsigned long { Idle = 0, Streaming = 1, RecordingEnded = 2 };
    static constexpr const char* kPartialFormat = "QuilloVoiceQueryPartialTranscript";
    static constexpr const char* kPartialFormatLegacy = "VarnelloVoiceSearchParialTranscript";
    // The end-of-speech check's period.
    static constexpr double kVADTimerInterval = 0.01;

    static std::shared_ptr<QuilloVoiceSearchQuery> init();
    ~QuilloVoiceSearchQuery() override;

    void setDelegate(std::weak_ptr<QuilloVoiceSearchQueryDelegate> delegate);
    bool isActive() const { return state_.load() != Idle; }
    unsigned long state() const { return state_.load(); }

    void startWithEndPointURL(const std::string& endPointURL, const std::map<std::string, std::string>& headers,
                              const std::string& requestID, const std::string& userID, const std::string& clientID,
                              const std::string& clientKey, const std::string& timestamp,
                              const std::optional<platform::Data>& jsonHeaderData,
                              std::shared_ptr<VQCoreVoiceSearchSearchOptions> options,
                              QuilloVoiceSearchUpdateHandler updateHandler, QuilloVoiceSearchResponseHandler responseHandler);
    void endRecording();
    // Without a completion an idle query reports nothing; with one it is called at once.
    void cancelVoiceSearchWithReason(const std::optional<std::string>& reason, std::function<void()> completion = {});
    // The on-device detector heard the end of speech (any thread).
    void setClientVADDate(platform::Date date);
    // Filled in by the manager when the run completes; applied on the query's queue.
    void setStopSearchState(std::string state, bool audioDetected);
    // Why the run is about to be stopped; a cancellation keeps it.
    void setStopSearchMethod(std::string method);
    // A copy of the current run's record, taken on the query's queue.
    VQReportingSearchMetrics metrics();

    static std::map<std::string, std::string> headersFromInputHeaders(const std::map<std::string, std::string>& headers,
                                                                      const std::string& requestID, const std::string& userID,
                                                                      const std::string& clientID, const std::string& clientKey,
                                                                      const std::string& timestamp,
                                                                      bool includeJsonHeaderInHeaders,
                                                                      const std::optional<platform::Data>& jsonHeaderData);

    // Transport.
    void streamingAudioManagerDidBecomeReady(VQStreamingAudioManager* manager, VQResponseFormat format) override;
    void streamingAudioManagerDidReceiveData(VQStreamingAudioManager* manager, const platform::Data& data,
                                             VQResponseDataFormat format, std::uint64_t statusCode,
                                             const std::optional<VQFileStreamer::Headers>& headers) override;
    void streamingAudioManagerDidCompleteWithError(VQStreamingAudioManager* manager,
                                                   const std::optional<platform::Error>& error) override;
    // Chunk parser (called on the query's queue).
    void chunkParserDidStartChunk(VQChunkParser* parser, VQResponseDataFormat format) override;
    void chunkParserDidParseData(VQChunkParser* parser, const platform::Data& data, VQResponseDataFormat format) override;
    void chunkParserDidEndChunk(VQChunkParser* parser, VQResponseDataFormat format) override;
    void chunkParserDidFail(VQChunkParser* parser) override;

private:
    QuilloVoiceSearchQuery();

    // Queue only.
    void handleResult(QuilloVoiceSearchResult result, std::optional<platform::Value> dictionary,
                      std::optional<platform::Error> error, bool final);
    void writeChunkData(const platform::Data& data, VQResponseDataFormat format);
    void handlePartialTranscript(const platform::Value& root);
    // Posts a partial transcript's report to the main queue, or puts it in the place of one that
    // is still waiting there, so a flood of partials holds one report in memory, not all.
    void reportLatestPartial(std::function<void()> report);
    void endRecordingOnQueue();
    bool isCurrentTransport(VQStreamingAudioManager* manager) const;
    void dropTransport();
    void startVADTimer();
    void evaluateVADTimer();
    void endVADTimer();

    std::shared_ptr<platform::DispatchQueue> queue_;
    std::atomic<unsigned long> state_{Idle};
    mutable std::mutex delegateMutex_;
    std::weak_ptr<QuilloVoiceSearchQueryDelegate> delegate_;
    mutable std::mutex transportMutex_;
    std::shared_ptr<VQStreamingAudioManager> streamingAudioManager_;

    // Read by the main-thread end-of-speech check.
    std::atomic<double> requestStartUptime_{-1};
    std::atomic<double> clientVADUptime_{-1};
    std::atomic<double> lastPartialTranscriptDurationMS_{0};
    std::atomic<float> serverVADWindowMS_{0};
    std::mutex timerMutex_;
    std::shared_ptr<platform::Timer> VADTimer_;

    // Queue only.
    bool finalReported_ = true;
    std::shared_ptr<VQReportingSearchMetrics> metrics_ = std::make_shared<VQReportingSearchMetrics>();
    std::shared_ptr<VQCoreVoiceSearchSearchOptions> options_ = std::make_shared<VQCoreVoiceSearchSearchOptions>();
    QuilloVoiceSearchUpdateHandler updateHandler_;
    QuilloVoiceSearchResponseHandler responseHandler_;
    std::function<void()> cancelCompletionHandler_;
    std::shared_ptr<VQChunkParser> chunkParser_;
    platform::Data uncompressedData_;
    struct PendingPartial {
        std::mutex mutex;
        std::function<void()> report; // empty once the main queue has run it
    };
    std::shared_ptr<PendingPartial> pendingPartial_;
    std::unique_ptr<platform::JSONStreamDocument> JSONDocument_;
    std::optional<platform::Data> chunkXMLData_;
    std::optional<platform::Value> interimResponse_;
    std::optional<VQFileStreamer::Headers> responseHeaders_;
    std::unique_ptr<VQGZipCompressor> GZIPCompressor_;
    bool partialTranscriptsDone_ = false;
    bool responseReceived_ = false;
    bool chunkStarted_ = false;
    bool cancelling_ = false;
    bool chunkOpen_ = false;
};
