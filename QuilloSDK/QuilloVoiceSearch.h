#pragma once

#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "VQQuillo/VQAudioDestination.h"
#include "VQQuillo/VQReportingSearchMetrics.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QuilloObject;

enum QuilloVoiceSearchResponseType : unsigned long {
    QuilloVoiceSearchResponseTypeNone = 0,
    QuilloVoiceSearchResponseTypePartialTranscription = 1,
    QuilloVoiceSearchResponseTypeQuilloServer = 2,
};

// The response of a report: a partial transcript or the server response as a record, or the
// XML answer's bytes.
struct QuilloVoiceSearchResponse {
    std::shared_ptr<QuilloObject> object;
    std::optional<platform::Data> data;
};

// The host's entry point for spoken queries: three switches, the request preparation and the
// credential check, over the one voice-search engine. Handlers run on the main queue.
class VQ_EXPORT QuilloVoiceSearch : public std::enable_shared_from_this<QuilloVoiceSearch> {
public:
    using CompletionHandler = std::function<void(const std::optional<platform::Error>& error)>;
    using ResponseHandler =
        std::function<void(const std::optional<platform::Error>& error, QuilloVoiceSearchResponseType type,
                           const QuilloVoiceSearchResponse& response, const std::optional<platform::Value>& dictionary,
                           const std::optional<platform::Dictionary>& requestInfo)>;

    static std::shared_ptr<QuilloVoiceSearch> instance();
    QuilloVoiceSearch();
    ~QuilloVoiceSearch();

    QuilloVoiceSearchState state() const;
    void setupRawModeWithInputSampleRate(double sampleRate, CompletionHandler completion);
    void startListeningWithCompletionHandler(CompletionHandler completion);
    void stopListeningWithCompletionHandler(CompletionHandler completion);
    void startSearchWithRequestInfo(const std::optional<platform::Dictionary>& requestInfo, ResponseHandler handler) {
        startSearchWithRequestInfo(requestInfo, QuilloVoiceSearchDefaultEndpoint, std::move(handler));
    }
    void startSearchWithRequestInfo(const std::optional<platform::Dictionary>& requestInfo, const std::string& endPointURL,
                                    ResponseHandler handler);
    void writeRawAudioData(VQAudioData data);
    void stopSearch();
    void cancelSearch();
    void stopSpeaking();

    bool enableHotPhraseDetection() const { return enableHotPhraseDetection_.load(); }
    void setEnableHotPhraseDetection(bool value);
    bool enableEndOfSpeechDetection() const { return enableEndOfSpeechDetection_.load(); }
    void setEnableEndOfSpeechDetection(bool value) { enableEndOfSpeechDetection_ = value; }
    bool enableSpeech() const { return enableSpeech_.load(); }
    void setEnableSpeech(bool value) { enableSpeech_ = value; }

    static std::string userAgent();
    // The record of the last search that has ended (for hosts that report on their searches).
    std::shared_ptr<const VQReportingSearchMetrics> lastSearchMetrics() const;

private:
    void addNotificationHandlers();

    std::atomic<bool> enableHotPhraseDetection_{false};
    std::atomic<bool> enableEndOfSpeechDetection_{true};
    std::atomic<bool> enableSpeech_{true};
    platform::ObserverToken levelObserver_;
    mutable std::mutex metricsMutex_;
    std::shared_ptr<const VQReportingSearchMetrics> lastSearchMetrics_;
};
