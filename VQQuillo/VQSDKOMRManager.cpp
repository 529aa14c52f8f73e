/*
 * Runs one audio search at a time: streams the recording to an endpoint, gathers the answer and
 * hands text, record or error to the completion handler. Public calls and streaming callbacks
 * queue their work on queue_, which guards the search state; the automatic-stop timer and its run
 * number belong to the main queue instead. Each start takes a new run number and a new streaming
 * manager, and both serve to ignore late events from an earlier search. Every completed stream
 * ends in handleResponse or handleError, which return the state to none.
 */
#include "VQQuillo/VQSDKOMRManager.h"

#include "QuilloSDK/QuilloCommon.h"
#include "QuilloSDK/VQDataVarnelloCorvane.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQAuthenticationManager.h"
#include "VQQuillo/VQGZipCompressor.h"
#include "VQQuillo/VQHTTPSocketFileStreamer.h"
#include "VQQuillo/VQResponseParser.h"
#include "platform/foundation/BinaryPropertyListReader.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/ApplicationDelegate.h"

namespace {

// Gzip data begins with the bytes 1f 8b; the size test keeps the reads inside a shorter buffer.
bool gzipped(const platform::Data& data) { return data.size() >= 2 && data[0] == 0x1f && data[1] == 0x8b; }

} // namespace

std::shared_ptr<VQSDKOMRManager> VQSDKOMRManager::instance() {
    return platform::SharedInstance<VQSDKOMRManager>::get([] {
        auto manager = std::make_shared<VQSDKOMRManager>();
        // Registered here and not in the constructor, because a weak pointer to the manager exists
        // only once a shared one owns it. Holding it weakly lets the manager be destroyed, and the
        // destructor then removes the observer.
        manager->resignActive_ = platform::NotificationCenter::defaultCenter().addObserver(
            platform::UIApplicationWillResignActiveNotification, nullptr,
            [weak = std::weak_ptr(manager)](const platform::Notification&) {
                if (auto self = weak.lock()) self->cancelSearch();
            });
        return manager;
    });
}

VQSDKOMRManager::VQSDKOMRManager() : queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".omrmanager")) {}

VQSDKOMRManager::~VQSDKOMRManager() {
    platform::NotificationCenter::defaultCenter().removeObserver(resignActive_);
    if (streamingAudioManager_) streamingAudioManager_->setDelegate({});
}

void VQSDKOMRManager::startSearchWithCompletionHandler(CompletionHandler completionHandler, const std::string& clientID,
                                                       const std::string& clientKey, const std::optional<std::string>&, bool SDK,
                                                       const std::string& endPointURL) {
    queue_->async([self = shared_from_this(), completionHandler = std::move(completionHandler), clientID, clientKey, SDK,
                   endPointURL]() mutable {
        const std::uint64_t run = ++self->run_;
        // Listening ends by itself; the timer lives on the main queue and is this run's only.
        platform::DispatchQueue::main()->async([self, run] {
            if (self->automaticStop_) self->automaticStop_->cancel();
            self->automaticStopRun_ = run;
            self->automaticStop_ = platform::DispatchQueue::main()->after(kAutomaticStopSeconds, [self, run] {
                // A timer block may already be queued when a newer start replaces it. If run 4 has
                // taken over, the block of run 3 sees 4 and does nothing.
                if (self->automaticStopRun_ == run) self->stopSearch();
            });
        });
        self->SDK_ = SDK;
        self->cancelled_ = false;
        self->completionHandler_ = nullptr;
        if (self->streamingAudioManager_) {
            // The old manager loses its delegate before it is cancelled, so cancelling does not
            // report back here. Its search ends silently, its handler having been dropped just
            // above.
            self->streamingAudioManager_->setDelegate({});
            self->streamingAudioManager_->cancelStreaming();
        }
        self->streamingAudioManager_ = VQStreamingAudioManager::init();
        self->streamingAudioManager_->setDelegate(self);
        self->setState(QuilloMusicSearchStateRecording);
        self->completionHandler_ = std::move(completionHandler);

        auto prepared = QuilloCommon::prepareRequestInfo(std::nullopt, true);
        const std::string requestID = platform::Value(prepared.requestInfo)["RequestID"].stringValue().value_or("");
        VQFileStreamer::Headers headers;
        headers["Quillo-Request-Info"] = std::string(prepared.JSONData.begin(), prepared.JSONData.end());
        headers["Quillo-Response-Accept-Encoding"] = "gzip";
        if (auto signature = VQAuthenticationManager::instance()->authenticationHeadersForRequestID(
                requestID, prepared.userID, clientID, clientKey, prepared.timestamp))
            headers.insert(signature->begin(), signature->end());
        self->streamingAudioManager_->startStreamingToURL(endPointURL, headers, clientID, clientKey, false, false, std::nullopt);
    });
}

// Ends the recording only; the handler stays in place and waits for the answer to the audio
// already sent.
void VQSDKOMRManager::stopSearch() {
    queue_->async([self = shared_from_this()] {
        if (self->streamingAudioManager_) self->streamingAudioManager_->stopStreaming();
        self->setState(QuilloMusicSearchStateSearching);
    });
}

void VQSDKOMRManager::cancelSearch() {
    queue_->async([self = shared_from_this()] {
        if (self->streamingAudioManager_) self->streamingAudioManager_->cancelStreaming();
        // The handler is not called here. When the stream later completes without an error of its
        // own, this flag makes the completion an error instead of a response. The next start
        // clears it.
        self->cancelled_ = true;
        self->setState(QuilloMusicSearchStateNone);
    });
}

// Audio analysis and music mode are on only while recording, so each change to another state also
// switches them off. The callers here run on queue_, so the notification is posted from there and
// not from the main thread.
void VQSDKOMRManager::setState(unsigned long state) {
    state_ = state;
    if (auto recorder = VQAudioManager::instance()->recordingManager()) {
        recorder->setAudioAnalysisEnabled(state == QuilloMusicSearchStateRecording);
        recorder->setMusicMode(state == QuilloMusicSearchStateRecording);
    }
    platform::NotificationCenter::defaultCenter().post(platform::Notification{
        VQSDKOMRManagerStateChangeNotification, nullptr, {{"state", platform::Value(static_cast<long long>(state))}}});
}

// Compares identity. The callbacks capture a shared pointer to their manager, so its address
// cannot be reused by a newer one while their block waits.
bool VQSDKOMRManager::isCurrent(VQStreamingAudioManager* manager) const {
    return manager && manager == streamingAudioManager_.get();
}

void VQSDKOMRManager::streamingAudioManagerDidBecomeReady(VQStreamingAudioManager* manager, VQResponseFormat) {
    queue_->async([self = shared_from_this(), manager = manager->shared_from_this()] {
        // Drops bytes left by a search that was replaced before it completed.
        if (self->isCurrent(manager.get())) self->responseData_.clear();
    });
}

void VQSDKOMRManager::streamingAudioManagerDidReceiveData(VQStreamingAudioManager* manager, const platform::Data& data,
                                                          VQResponseDataFormat, std::uint64_t,
                                                          const std::optional<VQFileStreamer::Headers>&) {
    queue_->async([self = shared_from_this(), manager = manager->shared_from_this(), data] {
        if (!self->isCurrent(manager.get())) return;
        // Capped: an answer past what the JSON reader takes ends as its error.
        if (self->responseData_.size() + data.size() <= platform::JSONSerialization::MaxInputLength + 1)
            self->responseData_.insert(self->responseData_.end(), data.begin(), data.end());
    });
}

void VQSDKOMRManager::streamingAudioManagerDidCompleteWithError(VQStreamingAudioManager* manager,
                                                                const std::optional<platform::Error>& error) {
    queue_->async([self = shared_from_this(), manager = manager->shared_from_this(), error] {
        if (!self->isCurrent(manager.get())) return;
        // Read on queue_ after the check above, so it is this manager's run. The main queue gets
        // the number, not the timer, and can tell whether a newer search has armed its own.
        const std::uint64_t run = self->run_;
        platform::DispatchQueue::main()->async([self, run] { self->withdrawAutomaticStop(run); });
        if (error)
            self->handleError(*error);
        else if (self->cancelled_)
            self->handleError(VQHTTPSocketFileStreamer::socketFileStreamerErrorWithCode(6));
        else
            self->handleResponse(std::exchange(self->responseData_, {}));
    });
}

void VQSDKOMRManager::withdrawAutomaticStop(std::uint64_t run) {
    if (automaticStopRun_ != run || !automaticStop_) return;
    automaticStop_->cancel();
    automaticStop_.reset();
}

void VQSDKOMRManager::handleResponse(const platform::Data& data) {
    // The handler is taken out before it is called, so it runs at most once, and without one the
    // data is not parsed at all.
    if (auto completion = std::exchange(completionHandler_, nullptr)) {
        // The answer may come gzipped though the standard encodings are undone: inflate it.
        platform::Data body = data;
        if (gzipped(body)) {
            // If inflating fails the body stays compressed, and the JSON reader's error then
            // reaches the handler.
            if (auto plain = VQGZipCompressor::gunzip(std::string_view(reinterpret_cast<const char*>(body.data()), body.size())))
                body.assign(plain->begin(), plain->end());
        }
        std::string text(body.begin(), body.end());
        // Only the text handed to the caller is blanked when it is not valid UTF-8; parsing works
        // on the bytes themselves.
        if (!platform::BinaryPropertyListReader::isUTF8(text)) text.clear();
        auto json = platform::JSONSerialization::JSONObjectWithData(body);
        std::shared_ptr<VQDataVarnelloCorvane> record;
        // Mode 0 binds nested lists at once. JSON that parses but is, say, an array gives a null
        // record with no error, so the handler must test both.
        if (json) record = VQResponseParser::objectWithClass<VQDataVarnelloCorvane>(*json, 0);
        completion(json ? std::nullopt : std::optional<platform::Error>(json.error()), text, record);
    }
    setState(QuilloMusicSearchStateNone);
}

void VQSDKOMRManager::handleError(const platform::Error& error) {
    if (auto completion = std::exchange(completionHandler_, nullptr)) completion(error, std::nullopt, nullptr);
    setState(QuilloMusicSearchStateNone);
}
