/*
 * Drives the shared voice-search engine for the host: listening, searching, raw audio and speech
 * are forwarded to it, with the switches applied when listening or a search starts. A search
 * checks the credentials, prepares the request information and gives the engine one callback,
 * which sorts each result by its type before calling the host's handler. The engine must be
 * initialised before it listens, so both ways of starting to listen do this first. Audio-level
 * notifications are posted again under the SDK's public name.
 */
#include "QuilloSDK/QuilloVoiceSearch.h"

#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloSDK/Quillo.h"
#include "QuilloSDK/QuilloCommon.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQCoreVoiceSearchManager.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/Device.h"

#include <syslog.h>

std::shared_ptr<QuilloVoiceSearch> QuilloVoiceSearch::instance() {
    return platform::SharedInstance<QuilloVoiceSearch>::get([] {
        auto search = std::make_shared<QuilloVoiceSearch>();
        // The observer is registered from the main queue, after the object exists. The weak
        // pointer keeps this pending block from extending the object's life; if the object has
        // gone by then, nothing is registered.
        dispatch_main_queue([weak = std::weak_ptr(search)] {
            if (auto self = weak.lock()) self->addNotificationHandlers();
        });
        return search;
    });
}

QuilloVoiceSearch::QuilloVoiceSearch() {
    // The hot-phrase member starts as false, so this call is a real change and reaches the engine.
    // The other two members are already true.
    setEnableHotPhraseDetection(true);
    setEnableEndOfSpeechDetection(true);
    setEnableSpeech(true);
}

QuilloVoiceSearch::~QuilloVoiceSearch() {
    // The token is still empty if the queued registration never ran.
    if (levelObserver_) platform::NotificationCenter::defaultCenter().removeObserver(levelObserver_);
}

void QuilloVoiceSearch::addNotificationHandlers() {
    levelObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        VQAudioManagerDidDetectLevelNotification, nullptr, [](const platform::Notification& note) {
            // The level data passes through unchanged; only the notification's name differs, so
            // hosts need not know the engine's.
            platform::NotificationCenter::defaultCenter().post(
                platform::Notification{QuilloVoiceSearchAudioLevelNotification, nullptr, note.userInfo});
        });
}

QuilloVoiceSearchState QuilloVoiceSearch::state() const {
    // The number is cast, not translated, so the engine's states must keep the same values as the
    // public enum: an engine state of 2 reads as Recording.
    return static_cast<QuilloVoiceSearchState>(VQCoreVoiceSearchManager::instance()->state());
}

void QuilloVoiceSearch::setEnableHotPhraseDetection(bool value) {
    // The exchange stores the new value and returns the old one in a single atomic step. Setting
    // true twice therefore tells the engine once, even when two threads do it together.
    if (enableHotPhraseDetection_.exchange(value) == value) return;
    VQCoreVoiceSearchManager::instance()->setHotPhraseListeningOption(value);
}

// Raw mode is for a host that supplies the audio itself through writeRawAudioData. The engine is
// given the sample rate as a float, so a double with more precision is rounded.
void QuilloVoiceSearch::setupRawModeWithInputSampleRate(double sampleRate, CompletionHandler completion) {
    auto engine = VQCoreVoiceSearchManager::instance();
    auto initialization = std::make_shared<VQCoreVoiceSearchInitializationOptions>();
    initialization->useRawMode = true;
    initialization->preferredInputSampleRate = static_cast<float>(sampleRate);
    engine->initializeWithOptions(initialization);
    auto listening = std::make_shared<VQCoreVoiceSearchListeningOptions>();
    listening->enableHotPhrase = enableHotPhraseDetection();
    engine->startListeningWithOptions(listening, std::move(completion));
}

void QuilloVoiceSearch::startListeningWithCompletionHandler(CompletionHandler completion) {
    auto engine = VQCoreVoiceSearchManager::instance();
    engine->initializeWithOptions(nullptr);
    auto audio = VQAudioManager::instance();
    // This only logs a warning; listening is started all the same, and its outcome arrives through
    // the completion.
    if (!audio->currentAudioCategoryAllowsRecording())
        syslog(LOG_WARNING,
               "QLSDK WARNING: The QuillonetSDK has detected that the shared AVAudioSession instance category is set "
               "to a type that does not allow microphone recording. When the Quillo SDK prepares itself to start "
               "listening, it sets the category to 'AVAudioSessionCategoryPlayAndRecord', but it appears the "
               "current session category is set to '%s'. If your application currently sets the "
               "AVAudioSession's category to 'AVAudioSessionCategoryPlayback', it is highly recommended to change "
               "this to 'AVAudioSessionCategoryPlayAndRecord' to allow the Quillo SDK access to the microphone "
               "audio data.\n\nIf your application requires a different AVAudioSession category, we recommend you "
               "to use raw mode. For more information on raw mode, please take a look at our documentation.",
               audio->currentAudioCategory().c_str());
    auto listening = std::make_shared<VQCoreVoiceSearchListeningOptions>();
    // The switch is read at this moment and passed along with the request to listen; later changes
    // reach the engine through the setter.
    listening->enableHotPhrase = enableHotPhraseDetection();
    engine->startListeningWithOptions(listening, std::move(completion));
}

void QuilloVoiceSearch::stopListeningWithCompletionHandler(CompletionHandler completion) {
    VQCoreVoiceSearchManager::instance()->stopListeningWithCompletionHandler(std::move(completion));
}

void QuilloVoiceSearch::startSearchWithRequestInfo(const std::optional<platform::Dictionary>& requestInfo,
                                                   const std::string& endPointURL, ResponseHandler handler) {
    auto common = QuilloCommon::instance();
    const auto clientID = common->clientID();
    const auto clientKey = common->clientKey();
    // Both credentials must be present and not empty, because they are dereferenced further down
    // without another check.
    if (!clientID || clientID->empty() || !clientKey || clientKey->empty()) {
        if (handler)
            dispatch_main_queue([handler, requestInfo] {
                // Code 9 carries the server-authentication text although no request was sent. The
                // handler gets the request information as the caller passed it, since nothing has
                // been prepared yet.
                handler(QuilloVoiceSearchError(9), QuilloVoiceSearchResponseTypeNone, {}, std::nullopt, requestInfo);
            });
        return;
    }
    auto prepared = QuilloCommon::prepareRequestInfo(requestInfo, true);
    auto options = std::make_shared<VQCoreVoiceSearchSearchOptions>();
    // The switches are copied into this search's options, so changing one later affects the next
    // search, not this one.
    options->automaticEndOfSpeech = enableEndOfSpeechDetection();
    options->enableSpeech = enableSpeech();
    options->enableSounds = true;
    options->XMLResponse = common->XMLResponse();
    auto headers = prepared.headers;
    // Set after the prepared headers are copied, so it replaces a User-Agent they may already
    // hold.
    headers["User-Agent"] = userAgent();
    const std::string requestID = platform::Value(prepared.requestInfo)["RequestID"].stringValue().value_or("");
    // Weak, so that a callback kept by the engine does not keep this object alive. If the object
    // is gone, only the metrics are skipped; the handler is still called.
    std::weak_ptr<QuilloVoiceSearch> weakSelf = weak_from_this();
    auto classify = [handler, weakSelf, requestInfo = prepared.requestInfo](
                        const std::optional<platform::Error>& error, const platform::Data&, const QuilloVoiceSearchResult& result,
                        const std::optional<platform::Value>& dictionary,
                        const std::shared_ptr<const VQReportingSearchMetrics>& metrics, bool final) {
        // Only the final report stores metrics, so partial results leave the previous search's
        // record in place. The lock is released before the handler runs, which lets the handler
        // call lastSearchMetrics() without deadlock and find this search's record there.
        if (auto self = weakSelf.lock(); self && final) {
            std::lock_guard lock(self->metricsMutex_);
            self->lastSearchMetrics_ = metrics;
        }
        if (!handler) return;
        QuilloVoiceSearchResponse response;
        QuilloVoiceSearchResponseType type = QuilloVoiceSearchResponseTypeNone;
        // The result is a variant, and the type it holds decides the report: a partial transcript
        // gives type 1, a server response type 2. Anything else, such as a failure with no result,
        // keeps type 0 and an empty object.
        if (const auto* partial = std::get_if<std::shared_ptr<QuilloDataPartialTranscript>>(&result)) {
            response.object = *partial;
            type = QuilloVoiceSearchResponseTypePartialTranscription;
        } else if (const auto* server = std::get_if<std::shared_ptr<QuilloDataQuilloServer>>(&result)) {
            // The JSON is serialised only when event tracing is on, which spares other hosts the
            // work. If there is no dictionary or it cannot be serialised, the entry is logged with
            // no text after its prefix.
            if (Quillo::loggingOptions() & QuilloLoggingOptionEventTrace) {
                std::string text;
                if (dictionary)
                    if (auto json = platform::JSONSerialization::dataWithJSONObject(*dictionary))
                        text.assign(json->begin(), json->end());
                Quillo::cacheLogContent("QLSDK: Response: " + text);
            }
            // Done before the handler is called, so a follow-up search started from the handler
            // comes after the update.
            QuilloCommon::updateConversationStateFromResponse(**server);
            response.object = *server;
            type = QuilloVoiceSearchResponseTypeQuilloServer;
        } else if (const auto* data = std::get_if<platform::Data>(&result)) {
            // Raw bytes keep the type None, so a host recognises this answer by response.data
            // being set, not by the type.
            response.data = *data;
        }
        handler(error, type, response, dictionary, requestInfo);
    };
    // The first small function hands the server response back unchanged and the second returns
    // false for every result, so this class adds no handling of its own at either point.
    VQCoreVoiceSearchManager::instance()->startVoiceSearch(
        endPointURL, headers, requestID, prepared.userID, *clientID, *clientKey, prepared.timestamp, prepared.JSONData, options,
        [](const std::shared_ptr<QuilloDataQuilloServer>& response) { return response; },
        [](const VQSpeakableResult&) { return false; }, std::move(classify));
}

void QuilloVoiceSearch::writeRawAudioData(VQAudioData data) {
    VQCoreVoiceSearchManager::instance()->writeRawAudioData(std::move(data));
}
void QuilloVoiceSearch::stopSearch() { VQCoreVoiceSearchManager::instance()->stopVoiceSearch(); }
void QuilloVoiceSearch::cancelSearch() { VQCoreVoiceSearchManager::instance()->cancelVoiceSearchWithReason(std::nullopt); }
void QuilloVoiceSearch::stopSpeaking() { VQCoreVoiceSearchManager::instance()->stopSpeaking(); }

std::shared_ptr<const VQReportingSearchMetrics> QuilloVoiceSearch::lastSearchMetrics() const {
    // The search callback writes this pointer under the same mutex. The caller gets its own shared
    // reference, which stays valid when a later search replaces the record.
    std::lock_guard lock(metricsMutex_);
    return lastSearchMetrics_;
}

std::string QuilloVoiceSearch::userAgent() {
    return "Quillo_SDK/" + Quillo::SDKVersion() + " iOS/" + platform::Device::systemVersion();
}
