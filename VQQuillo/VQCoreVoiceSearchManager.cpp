/*
 * Drives voice search as a state machine: None (audio off), Ready, Recording, Searching and
 * Speaking. Public calls, notifications, query reports and detector events hop onto one work
 * queue, where the state is changed; a mutex guards the query, detector, options and handlers that
 * other threads read. A search goes from startVoiceSearch() through the cancellation of the
 * previous query and a wait for Ready to launch(), then to the query's completion, which speaks
 * the result or returns to Ready. A second queue, suspended outside Ready, holds the work that
 * waits for that state. Listening must have started before a search can launch.
 */
#include "VQQuillo/VQCoreVoiceSearchManager.h"

#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloSDK/Quillo.h"
#include "QuilloSDK/QuilloCommon.h"
#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQCVSMDeferredAction.h"
#include "VQQuillo/VQDAudioEventDetector.h"
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQHTTPSocketFileStreamerThread.h"
#include "VQQuillo/VQLog.h"
#include "VQQuillo/VQSpeechManager.h"
#include "VQQuillo/VQWebSocketFileStreamer.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ErrorKeys.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/media/AudioIOUnit.h"
#include "platform/system/ApplicationDelegate.h"

#include <algorithm>

// The arguments of one search, carried from the request to its launch.
struct VQVoiceSearchLaunch {
    std::string endPointURL;
    std::map<std::string, std::string> headers;
    std::string requestID, userID, clientID, clientKey, timestamp;
    std::optional<platform::Data> jsonHeaderData;
    // Not null once startVoiceSearch() has built the request: a missing object is replaced by the
    // defaults there, and launch() reads it unchecked.
    std::shared_ptr<VQCoreVoiceSearchSearchOptions> options;
    QuilloVoiceSearchUpdateHandler updateHandler;
    VQSpeechHandler speechHandler;
    // May be empty; launch() tests it before it reports that the audio is not ready.
    QuilloVoiceSearchResponseHandler responseHandler;
};

namespace {

// For the log. A value outside the four named cases prints as "Speaking", an unknown number
// included.
const char* stateName(unsigned long state) {
    switch (state) {
    case QuilloVoiceSearchStateNone: return "None";
    case QuilloVoiceSearchStateReady: return "Ready";
    case QuilloVoiceSearchStateRecording: return "Recording";
    case QuilloVoiceSearchStateSearching: return "Searching";
    default: return "Speaking";
    }
}

} // namespace

// The observers are added in a later main-queue block because addNotificationHandlers() needs
// weak_from_this(), which works only once a shared pointer owns the object. The block holds the
// manager weakly, so one that is dropped before the block runs registers nothing.
std::shared_ptr<VQCoreVoiceSearchManager> VQCoreVoiceSearchManager::instance() {
    return platform::SharedInstance<VQCoreVoiceSearchManager>::get([] {
        auto manager = std::make_shared<VQCoreVoiceSearchManager>();
        dispatch_main_queue([weak = std::weak_ptr(manager)] {
            if (auto self = weak.lock()) self->addNotificationHandlers();
        });
        return manager;
    });
}

// Takes hold of the old manager before the shared slot is emptied, so that it lives long enough to
// be detached. Blocks already queued may still hold it, hence the explicit removal of observers
// and delegates instead of reliance on the destructor.
void VQCoreVoiceSearchManager::resetForTesting() {
    auto old = platform::SharedInstance<VQCoreVoiceSearchManager>::current();
    platform::SharedInstance<VQCoreVoiceSearchManager>::reset();
    if (!old) return;
    for (auto token : old->observers_) platform::NotificationCenter::defaultCenter().removeObserver(token);
    old->observers_.clear();
    std::lock_guard lock(old->mutex_);
    if (old->query_) old->query_->setDelegate({});
    if (old->detector_) old->detector_->setDelegate({});
}

// The ready queue is suspended exactly while the state is not Ready. The suspension made here is
// matched by the first change to Ready, and changeStateTo() keeps the pairs balanced from then on.
VQCoreVoiceSearchManager::VQCoreVoiceSearchManager()
    : queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".voicesearch")),
      onlyWhenReadyQueue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".voicesearch.ready")) {
    onlyWhenReadyQueue_->suspend(); // the state is None
}

// In Ready the queue is already running, so a resume there would have no suspension to match; in
// the other states one is outstanding.
VQCoreVoiceSearchManager::~VQCoreVoiceSearchManager() {
    for (auto token : observers_) platform::NotificationCenter::defaultCenter().removeObserver(token);
    // Held work would otherwise keep waiting for a Ready that never comes.
    if (state_.load() != QuilloVoiceSearchStateReady) onlyWhenReadyQueue_->resume();
}

// Returns a copy made under the lock, so the caller's string does not change when another thread
// sets a new code.
std::string VQCoreVoiceSearchManager::currentLanguageCode() const {
    std::lock_guard lock(mutex_);
    return currentLanguageCode_;
}

void VQCoreVoiceSearchManager::setCurrentLanguageCode(std::string code) {
    std::lock_guard lock(mutex_);
    currentLanguageCode_ = std::move(code);
}

// Hands out an owning pointer, so a caller can go on using the query without the lock even if
// launch() replaces it meanwhile. The result is null before the first search.
std::shared_ptr<QuilloVoiceSearchQuery> VQCoreVoiceSearchManager::query() const {
    std::lock_guard lock(mutex_);
    return query_;
}

std::shared_ptr<VQDAudioEventDetector> VQCoreVoiceSearchManager::detector() const {
    std::lock_guard lock(mutex_);
    return detector_;
}

// The center's blocks hold the manager weakly, so registration does not keep it alive; the tokens
// are kept for removal by the destructor or resetForTesting().
void VQCoreVoiceSearchManager::addNotificationHandlers() {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<VQCoreVoiceSearchManager> weak = weak_from_this();
    auto observe = [&](const char* name, std::function<void(VQCoreVoiceSearchManager&, const platform::Notification&)> handler) {
        observers_.push_back(center.addObserver(name, nullptr, [weak, handler](const platform::Notification& note) {
            if (auto self = weak.lock()) handler(*self, note);
        }));
    };
    // Moves to the work queue because the comparison with the audio manager may change the state,
    // which must not race with a search in progress.
    auto sync = [](VQCoreVoiceSearchManager& self, const platform::Notification&) {
        self.queue_->async([s = self.shared_from_this()] { s->syncWithAudioManager(); });
    };
    observe(platform::UIApplicationDidBecomeActiveNotification, sync);
    observe(VQAudioManagerDidStartNotification, sync);
    // Called directly, not through the work queue, so the running query is told to cancel before
    // the handler returns.
    observe(platform::UIApplicationWillResignActiveNotification,
            [](VQCoreVoiceSearchManager& self, const platform::Notification&) { self.applicationWillResignActive(); });
    observe(VQAudioManagerWillStopNotification, [](VQCoreVoiceSearchManager& self, const platform::Notification&) {
        self.queue_->async([s = self.shared_from_this()] { s->deactivate(); });
    });
    // Just an atomic flag: launch() clears it for each search and the completion passes it to the
    // query.
    observe(VQAudioManagerDidDetectAudioNotification,
            [](VQCoreVoiceSearchManager& self, const platform::Notification&) { self.audioDetected_ = true; });
    observe(VQAudioManagerRenderDidFailNotification,
            [](VQCoreVoiceSearchManager& self, const platform::Notification& note) { self.audioManagerRenderDidFail(note); });
    observe(VQSpeechManagerDidFinishSpeakingNotification, [](VQCoreVoiceSearchManager& self, const platform::Notification&) {
        self.queue_->async([s = self.shared_from_this()] { s->tryConcludeSpeaking(); });
    });
}

// --- State

void VQCoreVoiceSearchManager::changeStateTo(unsigned long state) {
    // Must run on the work queue. Asking for the present state does nothing at all: no
    // notification, and no second suspend or resume that would unbalance the ready queue.
    const unsigned long old = state_.load();
    if (state == old) return;
    auditStateChange(old, state);
    // One resume on entering Ready, one suspend on leaving it. For Ready, Recording, Searching,
    // Ready that is: suspend, nothing, resume. Blocks held there do no work themselves; they
    // trigger deferred actions that hop to the work queue.
    if (state == QuilloVoiceSearchStateReady)
        onlyWhenReadyQueue_->resume();
    else if (old == QuilloVoiceSearchStateReady)
        onlyWhenReadyQueue_->suspend();
    state_ = state;
    VQLog(VQLogTypeInfo, "voice search state : %s", stateName(state));
    platform::NotificationCenter::defaultCenter().postOnMainQueue(
        platform::Notification{QuilloVoiceSearchStateChangeNotification, nullptr,
                               platform::Dictionary{{"state", platform::Value(static_cast<long long>(state))}}});
    // Comes after the new state is stored, because updateDetection() chooses what to detect from
    // state_.
    updateDetection();
    // There may be no recorder, for instance when audio is off. Analysis runs during Recording and
    // is switched off by a change to another state.
    if (auto recorder = VQAudioManager::instance()->recordingManager())
        recorder->setAudioAnalysisEnabled(state == QuilloVoiceSearchStateRecording);
    // Cuts off speech still playing when the state leaves Speaking. The finish notification this
    // may cause is harmless: tryConcludeSpeaking() returns when the state is no longer Speaking.
    if (state != QuilloVoiceSearchStateSpeaking) stopSpeaking();
    // None and Ready end the search the locks belonged to, so an old lock cannot hold back the
    // return to Ready of the next search.
    if (state == QuilloVoiceSearchStateNone || state == QuilloVoiceSearchStateReady) pendingSpeechLocks_.clear();
}

// Checks a change before it is made; it reports through assertions and has no result the caller
// could act on. Allowed are None to Ready or Speaking, Ready to Recording, and Recording to
// Searching. A retry sends no new recording, so it must go from Ready straight to Searching.
void VQCoreVoiceSearchManager::auditStateChange(unsigned long from, unsigned long to) const {
    bool retry = false;
    {
        std::lock_guard lock(mutex_);
        // The options are null until the first launch, which counts as no retry. launch() stores
        // them before it changes the state, so this sees the options of the search being started.
        retry = searchOptions_ && searchOptions_->retry;
    }
    VQAssert(from != QuilloVoiceSearchStateNone || to == QuilloVoiceSearchStateReady || to == QuilloVoiceSearchStateSpeaking,
             "VQCoreVoiceSearchManager attempted to transition from state None to a state other than Ready or Speaking: %d",
             static_cast<int>(to));
    VQAssert(to != QuilloVoiceSearchStateRecording || from == QuilloVoiceSearchStateReady,
             "VQCoreVoiceSearchManager attempted to transition to state Recording from a state other than Ready: %d",
             static_cast<int>(from));
    if (to == QuilloVoiceSearchStateSearching && retry)
        VQAssert(from == QuilloVoiceSearchStateReady,
                 "VQCoreVoiceSearchManager attempted, during a search retry, to transition to state Searching from a state "
                 "other than Ready: %d",
                 static_cast<int>(from));
    else if (to == QuilloVoiceSearchStateSearching)
        VQAssert(from == QuilloVoiceSearchStateRecording,
                 "VQCoreVoiceSearchManager attempted to transition to state Searching from a state other than Recording: %d",
                 static_cast<int>(from));
}

// Cancels first, so wake phrase and end-of-speech detection do not run together. In None,
// Searching and Speaking nothing is started again. Called on a state change and when a new
// detector is installed.
void VQCoreVoiceSearchManager::updateDetection() {
    auto detector = this->detector();
    if (!detector) return;
    detector->cancelAllDectection();
    if (state_.load() == QuilloVoiceSearchStateReady)
        detector->startDetectingHotPhrase();
    else if (state_.load() == QuilloVoiceSearchStateRecording)
        detector->startDetectingEndpoints();
}

// Corrects only a disagreement about audio being on or off. With audio on and the state Recording
// nothing happens, so a late notification does not disturb a running search.
void VQCoreVoiceSearchManager::syncWithAudioManager() {
    const bool listening = VQAudioManager::instance()->isListening();
    if (listening && state_.load() == QuilloVoiceSearchStateNone)
        changeStateTo(QuilloVoiceSearchStateReady);
    else if (!listening && state_.load() != QuilloVoiceSearchStateNone)
        deactivate();
}

// The three returns differ in the end state and in whether a recording may be under way. The flag
// affects just the assertion: an active query is cancelled in either case.
void VQCoreVoiceSearchManager::deactivate() { stopEverythingToEndState(QuilloVoiceSearchStateNone, true); }
void VQCoreVoiceSearchManager::normalReturnToReady() { stopEverythingToEndState(QuilloVoiceSearchStateReady, false); }
void VQCoreVoiceSearchManager::cancelReturnToReady() { stopEverythingToEndState(QuilloVoiceSearchStateReady, true); }

// Ends in endState at once when the query is idle, otherwise after the query has finished
// cancelling. Callers must not assume that the state has changed when this returns.
void VQCoreVoiceSearchManager::stopEverythingToEndState(unsigned long endState, bool isCancel) {
    // From None there is no way to Ready here: only audio that is listening, found by
    // syncWithAudioManager(), turns the manager on. So cancelReturnToReady() while off stays in
    // None.
    if (state_.load() == QuilloVoiceSearchStateNone) endState = QuilloVoiceSearchStateNone;
    auto query = this->query();
    if (!isCancel)
        VQAssert(state_.load() != QuilloVoiceSearchStateRecording && !(query && query->isActive()),
                 "VQCoreVoiceSearchManager attempted to make an orderly return to Ready while recording.");
    // An idle query has nothing to cancel: change now, so that work queued meanwhile (a search
    // that waits for this return) finds the new state.
    if (!query || !query->isActive()) {
        changeStateTo(endState);
        return;
    }
    // A return to Ready that ends after a deactivation (both cancel the same query, and their
    // ends may come in either order) leaves the manager off.
    query->cancelVoiceSearchWithReason(std::nullopt, [self = shared_from_this(), endState] {
        self->queue_->async([self, endState] {
            self->changeStateTo(self->state_.load() == QuilloVoiceSearchStateNone ? QuilloVoiceSearchStateNone : endState);
        });
    });
}

// Runs the block now in raw mode or Ready; otherwise it is left to a deferred action with the
// given delay, which the arrival of Ready triggers. The block must check the state itself, since
// neither raw mode nor a timeout means Ready; launch() does so.
void VQCoreVoiceSearchManager::executeAfterTimeoutOrWhenReady(double timeout, std::function<void()> block) {
    bool raw = false;
    {
        std::lock_guard lock(mutex_);
        raw = initializationOptions_->useRawMode;
    }
    if (raw || state_.load() == QuilloVoiceSearchStateReady) {
        block();
        return;
    }
    platform::NotificationCenter::defaultCenter().postOnMainQueue(
        platform::Notification{VQCoreVoiceSearchManagerDidWaitNotification, nullptr, {}});
    // The block is sent back to the work queue, since the delay or the trigger may fire elsewhere
    // and the block goes on to change the state.
    auto deferred =
        VQCVSMDeferredAction::initWithDelay(timeout, [queue = queue_, block = std::move(block)] { queue->async(block); });
    // Waits in the suspended queue until the state becomes Ready, and holds the deferred action
    // until then.
    onlyWhenReadyQueue_->async([deferred] { deferred->trigger(); });
}

// --- Listening

void VQCoreVoiceSearchManager::setHotPhraseListeningOption(bool enable) {
    // Changes the options object of the current session, which the detector callback reads at the
    // next phrase. Before the first start there is no such object and the call has no effect; a
    // later start brings its own options and setting.
    queue_->async([self = shared_from_this(), enable] {
        std::lock_guard lock(self->mutex_);
        if (self->listeningOptions_) self->listeningOptions_->enableHotPhrase = enable;
    });
}

void VQCoreVoiceSearchManager::initializeWithOptions(std::shared_ptr<VQCoreVoiceSearchInitializationOptions> options) {
    // Null means the defaults, so later readers of initializationOptions_ do not meet a null
    // pointer stored here.
    if (!options) options = std::make_shared<VQCoreVoiceSearchInitializationOptions>();
    {
        std::lock_guard lock(mutex_);
        initializationOptions_ = options;
    }
    VQAudioManager::instance()->configureWithPreferredInputSampleRate(
        options->preferredInputSampleRate, options->preferredOutputSampleRate, options->captureFrequencySpectrum,
        options->useFacetimeMicrophone, options->allowBluetooth, options->useRawMode);
}

// Starts audio, then finishes on the work queue in finishListeningStart(). The current detector is
// handed along, to be put back if the start fails or retired if it succeeds.
void VQCoreVoiceSearchManager::startListeningWithOptions(std::shared_ptr<VQCoreVoiceSearchListeningOptions> options,
                                                         CompletionHandler completion, bool useMixingFallback) {
    if (!options) options = std::make_shared<VQCoreVoiceSearchListeningOptions>();
    queue_->async([self = shared_from_this(), options, completion = std::move(completion), useMixingFallback]() mutable {
        self->syncWithAudioManager();
        std::shared_ptr<VQDAudioEventDetector> oldDetector;
        {
            std::lock_guard lock(self->mutex_);
            // While the start is under way detector_ is empty, so a state change in that window
            // arms no detection on a detector that may be about to go.
            oldDetector = std::exchange(self->detector_, nullptr);
            self->listeningOptions_ = options;
        }
        VQAudioManager::instance()->startListeningWithCompletionHandler(
            [self, options, completion = std::move(completion), useMixingFallback,
             oldDetector](std::optional<platform::Error> error) mutable {
                self->queue_->async([self, error, options, completion = std::move(completion), useMixingFallback, oldDetector] {
                    self->finishListeningStart(error, options, completion, useMixingFallback, oldDetector);
                });
            });
    });
}

void VQCoreVoiceSearchManager::finishListeningStart(const std::optional<platform::Error>& error,
                                                    std::shared_ptr<VQCoreVoiceSearchListeningOptions> options,
                                                    CompletionHandler completion, bool useMixingFallback,
                                                    std::shared_ptr<VQDAudioEventDetector> oldDetector) {
    // Brings the state in line with the outcome first, typically None to Ready. detector_ is still
    // empty at this point, so that change starts no detection; the updateDetection() call below
    // makes up for it.
    syncWithAudioManager();
    if (error && (Quillo::loggingOptions() & QuilloLoggingOptionEventTrace))
        QuilloCommon::instance()->cacheLogContent("QLSDK: [ERROR] " + error->localizedDescription() +
                                                  ", code: " + std::to_string(error->code));
    // Tries once more, with the fallback flag off, so a second failure of the same kind is
    // reported instead of looping. The completion moves on to the second attempt and is not called
    // here.
    if (useMixingFallback && VQErrorIsEqual(error, platform::AudioIOUnit::kOSStatusErrorDomain, kInsufficientPriority)) {
        {
            // The second attempt takes the detector out of detector_ again, so it has to be back
            // there first or it would be lost while still attached to the audio.
            std::lock_guard lock(mutex_);
            detector_ = oldDetector;
        }
        startListeningWithOptions(options, std::move(completion), false);
        return;
    }
    auto audio = VQAudioManager::instance();
    if (error) {
        // After a failed start the earlier detector, which was never detached, becomes the current
        // one again.
        std::lock_guard lock(mutex_);
        detector_ = oldDetector;
    } else {
        // Silences the old detector before removing it: detection stops, then the delegate goes,
        // so a leftover event cannot reach the manager beside those of the new one.
        if (oldDetector) {
            oldDetector->cancelAllDectection();
            oldDetector->setDelegate({});
            audio->removeAudioDestination(oldDetector);
        }
        // The frame values are cut to whole numbers: 150.0 becomes 150, and 150.9 would too. They
        // are fixed for this detector, so a change to the options takes effect at the next start.
        auto detector = std::make_shared<VQDAudioEventDetector>(static_cast<unsigned long>(options->VADFrameLength),
                                                                static_cast<unsigned long>(options->endFrameDelay),
                                                                audio->outputSampleRate());
        detector->setDelegate(weak_from_this());
        {
            // Stored before audio begins to flow into it, because the event handler looks the
            // detector up through detector() to arm it again.
            std::lock_guard lock(mutex_);
            detector_ = detector;
        }
        audio->addAudioDestination(detector);
        updateDetection();
    }
    // If either cue is missing both are cached again; this is done after a failed start as well.
    if (!audio->hasCachedAudioFileName(kStartCue) || !audio->hasCachedAudioFileName(kStopCue)) {
        audio->cacheAudioWithFileName(kStartCue);
        audio->cacheAudioWithFileName(kStopCue);
    }
    if (completion) {
        // Stays empty on success. The host gets its error mapped to the voice search codes, on the
        // main queue.
        std::optional<platform::Error> wrapped;
        if (error) wrapped = wrappedErrorForError(*error);
        dispatch_main_queue([completion, wrapped] { completion(wrapped); });
    }
}

// Deactivates, stops the audio, then deactivates once more. An active query is cancelled on the
// way, and its end reaches the state through the work queue.
void VQCoreVoiceSearchManager::stopListeningWithCompletionHandler(CompletionHandler completion) {
    queue_->async([self = shared_from_this(), completion = std::move(completion)]() mutable {
        self->deactivate();
        // Another turn of the work queue lets blocks queued up to now run before the audio is
        // stopped.
        self->queue_->async([self, completion = std::move(completion)]() mutable {
            auto audio = VQAudioManager::instance();
            bool raw = false;
            {
                std::lock_guard lock(self->mutex_);
                raw = self->initializationOptions_->useRawMode;
            }
            // In raw mode the detector stays attached. Either way detector_ keeps it, so the next
            // start receives it as the old detector and retires it.
            if (auto detector = self->detector(); detector && !raw) audio->removeAudioDestination(detector);
            audio->stopListeningWithCompletionHandler(
                [self, completion = std::move(completion)](std::optional<platform::Error> error) {
                    std::optional<platform::Error> wrapped;
                    if (error) wrapped = wrappedErrorForError(*error);
                    // A sync that ran while the audio was still stopping may have set Ready again,
                    // hence the second call. It is queued before the completion runs, so a start
                    // made from the completion comes behind it; the restart after a render failure
                    // relies on this order.
                    self->queue_->async([self] { self->deactivate(); });
                    // Runs in the audio manager's callback, not on the main queue as the
                    // completion of a start does.
                    if (completion) completion(wrapped);
                });
        });
    });
}

// --- Searching

void VQCoreVoiceSearchManager::startVoiceSearch(const std::string& endPointURL, const std::map<std::string, std::string>& headers,
                                                const std::string& requestID, const std::string& userID,
                                                const std::string& clientID, const std::string& clientKey,
                                                const std::string& timestamp, const std::optional<platform::Data>& jsonHeaderData,
                                                std::shared_ptr<VQCoreVoiceSearchSearchOptions> options,
                                                QuilloVoiceSearchUpdateHandler updateHandler, VQSpeechHandler speechHandler,
                                                QuilloVoiceSearchResponseHandler responseHandler) {
    // Packs the arguments into one shared request, so that the hops to launch() pass a single
    // pointer. The previous query is cancelled first, and the new search goes on only from that
    // cancellation's completion.
    if (!options) options = std::make_shared<VQCoreVoiceSearchSearchOptions>();
    auto request = std::make_shared<VQVoiceSearchLaunch>(
        VQVoiceSearchLaunch{endPointURL, headers, requestID, userID, clientID, clientKey, timestamp, jsonHeaderData, options,
                            std::move(updateHandler), std::move(speechHandler), std::move(responseHandler)});
    queue_->async([self = shared_from_this(), request] {
        // Audio may have come on or gone off with the notification still on its way; the checks
        // that follow need the true state.
        self->syncWithAudioManager();
        // A result the host took to speak leaves Speaking for good: a new search ends it first.
        if (self->state_.load() == QuilloVoiceSearchStateSpeaking && !VQSpeechManager::instance()->isSpeaking())
            self->normalReturnToReady();
        // The cancellation may complete on another thread, so this returns to the work queue
        // before looking at the state. If the old search has not yet left Searching, the launch
        // waits for Ready up to kReadyTimeout.
        auto begin = [self, request] {
            self->queue_->async([self, request] {
                self->executeAfterTimeoutOrWhenReady(kReadyTimeout, [self, request] { self->launch(request); });
            });
        };
        if (auto query = self->query())
            query->cancelVoiceSearchWithReason(std::nullopt, begin);
        else
            begin();
    });
}

// The last step of a start, on the work queue. The state is checked again because the wait can end
// by timeout: with audio off it is still None, and the host gets error 2 on the main queue.
void VQCoreVoiceSearchManager::launch(const std::shared_ptr<VQVoiceSearchLaunch>& request) {
    if (state_.load() != QuilloVoiceSearchStateReady) {
        VQLog(VQLogTypeError, "audio system not ready : state=%d", static_cast<int>(state_.load()));
        if (request->responseHandler)
            dispatch_main_queue([handler = request->responseHandler] {
                handler(QuilloVoiceSearchError(2), {}, {}, std::nullopt, nullptr, true);
            });
        return;
    }
    auto options = request->options;
    // The search a wake phrase started hears the audio after the phrase, however long the way
    // from the phrase to here took.
    if (auto detector = this->detector(); detector && !options->retry && detector->heldAudio()->hasMark()) {
        // Works on a copy, so the held audio of this search does not end up in the host's options
        // object and from there in a later search. A retry is left out, since it does not record
        // anew.
        options = std::make_shared<VQCoreVoiceSearchSearchOptions>(*options);
        options->heldAudio = detector->heldAudio();
    }
    std::shared_ptr<QuilloVoiceSearchQuery> query;
    {
        std::lock_guard lock(mutex_);
        // Must precede changeStateTo(): its audit reads the retry flag from here, and
        // stopVoiceSearch() and the completion rely on the options being set.
        searchOptions_ = options;
        speechHandler_ = request->speechHandler;
        // A retry goes back to the same query object. A retry with no earlier query falls through
        // and gets a new one.
        if (!(options->retry && query_)) {
            // Cuts the displaced query off from the manager, so its late reports cannot touch the
            // new search.
            if (query_) query_->setDelegate({});
            query_ = QuilloVoiceSearchQuery::init();
            query_->setDelegate(weak_from_this());
        }
        query = query_;
    }
    // Cleared before the query starts, so audio heard during an earlier search does not count for
    // this one.
    audioDetected_ = false;
    // The query is active before anyone hears of the new state, so a cancellation prompted by
    // that news finds it.
    query->startWithEndPointURL(request->endPointURL, request->headers, request->requestID, request->userID, request->clientID,
                                request->clientKey, request->timestamp, request->jsonHeaderData, options, request->updateHandler,
                                request->responseHandler);
    changeStateTo(options->retry ? QuilloVoiceSearchStateSearching : QuilloVoiceSearchStateRecording);
    if (options->enableSounds) VQAudioManager::instance()->playCachedAudioWithFileName(kStartCue);
}

void VQCoreVoiceSearchManager::writeRawAudioData(VQAudioData data) {
    queue_->async([data = std::move(data)] { VQAudioManager::instance()->writeRawAudioData(data); });
}

// Recording ends on the caller's thread at once; the change to Searching follows on the work
// queue. Also reached when the query itself ends the recording.
void VQCoreVoiceSearchManager::stopVoiceSearch() {
    if (auto query = this->query()) query->endRecording();
    // Only the end that moves the state out of Recording plays the cue: two stops in a row both
    // find Recording before the work queue has made the change.
    queue_->async([self = shared_from_this()] {
        if (self->state_.load() != QuilloVoiceSearchStateRecording) return;
        self->changeStateTo(QuilloVoiceSearchStateSearching);
        bool sounds = false;
        {
            std::lock_guard lock(self->mutex_);
            // Not null here: Recording is entered only from launch(), which stores the options
            // first.
            sounds = self->searchOptions_->enableSounds;
        }
        if (sounds) VQAudioManager::instance()->playCachedAudioWithFileName(kStopCue);
    });
}

// The query is cancelled on the caller's thread with the reason; the state follows on the work
// queue. When the query is already idle the second part still brings Speaking or Searching back to
// Ready.
void VQCoreVoiceSearchManager::cancelVoiceSearchWithReason(const std::optional<std::string>& reason) {
    if (auto query = this->query()) query->cancelVoiceSearchWithReason(reason);
    queue_->async([self = shared_from_this()] {
        // Has to come before the return to Ready, because that change empties the list and the
        // holders would not learn of the cancellation.
        for (auto& lock : self->pendingSpeechLocks_) lock->setQueryCancelled(true);
        self->cancelReturnToReady();
    });
}

void VQCoreVoiceSearchManager::quilloVoiceSearchQueryDidEndRecording(QuilloVoiceSearchQuery* query) {
    // Compared by address alone: a report from a query that launch() has replaced must not end the
    // recording of its successor.
    const bool current = query == this->query().get();
    VQAssert(current, "In VQCoreVoiceSearchManager, a query other than the current query called "
                      "-quilloVoiceSearchQueryDidEndRecording:");
    if (current) stopVoiceSearch();
}

platform::Error VQCoreVoiceSearchManager::replaceQuilloVoiceSearchQueryError(const platform::Error& error) {
    return wrappedErrorForError(error);
}

// Closes a search: an error cancels, a result with speech enabled is spoken, and otherwise the
// manager returns to Ready unless speech is pending or playing. In that last case the lock's
// expiry or the end of speech makes the return.
void VQCoreVoiceSearchManager::quilloVoiceSearchQueryDidComplete(QuilloVoiceSearchQuery* query,
                                                                 const std::shared_ptr<QuilloDataCommandResult>& commandResult,
                                                                 const std::optional<platform::Error>& error) {
    // Taken at once, before the queued block below changes the state, so it tells where the search
    // stood when it ended. A displaced query gets it too, ahead of the check.
    query->setStopSearchState(stopSearchState(), audioDetected_.load());
    const bool current = query == this->query().get();
    VQAssert(current, "In VQCoreVoiceSearchManager, a query other than the current query called "
                      "-quilloVoiceSearchQuery:willCompleteWithCommandResult:");
    if (!current) return;
    queue_->async([self = shared_from_this(), commandResult, error] {
        bool speech = false;
        VQSpeechHandler handler;
        {
            std::lock_guard lock(self->mutex_);
            speech = self->searchOptions_->enableSpeech;
            handler = self->speechHandler_;
        }
        // An error can arrive while still Recording, which the orderly return would assert
        // against; hence the cancelling one.
        if (error)
            self->cancelReturnToReady();
        else if (commandResult && speech)
            self->internalSpeakCommandResult(commandResult, handler, nullptr);
        else if (!self->isWaitingOnPendingSpeech() && self->state_.load() != QuilloVoiceSearchStateSpeaking)
            self->normalReturnToReady();
    });
}

// Names the phase for the query. A query that ends before launch() has changed the state finds
// Ready and gives "starting"; Searching and Speaking both give "receiving".
std::string VQCoreVoiceSearchManager::stopSearchState() const {
    switch (state_.load()) {
    case QuilloVoiceSearchStateNone:
    case QuilloVoiceSearchStateReady: return "starting";
    case QuilloVoiceSearchStateRecording: return "recording";
    default: return "receiving";
    }
}

// --- Detector

void VQCoreVoiceSearchManager::eventDetectorDidReceiveAudioEvent(VQDAudioEventDetector* detector, unsigned long event) {
    queue_->async([self = shared_from_this(), event] {
        if (event == VQDAudioEventHotPhrase) {
            bool listening = false;
            {
                std::lock_guard lock(self->mutex_);
                listening = self->listeningOptions_ && self->listeningOptions_->enableHotPhrase.load();
            }
            // Both switches must be on: the one of this listening session and the manager's own.
            if (listening && self->enableHotPhrase_.load()) {
                platform::NotificationCenter::defaultCenter().postOnMainQueue(
                    platform::Notification{QuilloVoiceSearchHotPhraseNotification, nullptr, {}});
            } else if (auto detector = self->detector()) {
                // An unannounced phrase leads to no state change that would arm the detector
                // again, so it is done here. An announced one leaves that to the next state
                // change.
                detector->startDetectingHotPhrase();
            }
        } else if (event == VQDAudioEventEndOfSpeech && self->state_.load() == QuilloVoiceSearchStateRecording) {
            if (auto query = self->query()) query->setClientVADDate(platform::Date::now());
        }
    });
}

// --- Application and capture events

void VQCoreVoiceSearchManager::applicationWillResignActive() {
    // Set before the cancellation, so the query already has the method when it winds up.
    if (auto query = this->query()) query->setStopSearchMethod("appBackgrounded");
    // This queues a return to Ready and the block below then goes to None. Queued in this order,
    // an idle query ends in None: Searching, Ready, None.
    cancelVoiceSearchWithReason(std::string("ResignActive"));
    queue_->async([self = shared_from_this()] { self->deactivate(); });
}

// Restarts listening after a failed render, but just from Ready, so a running search or speech is
// not torn down.
void VQCoreVoiceSearchManager::audioManagerRenderDidFail(const platform::Notification& notification) {
    const platform::Error error = VQErrorFromRenderFailureNotification(notification);
    if (error.domain != platform::AudioIOUnit::kOSStatusErrorDomain || error.code != kRenderFailure ||
        state_.load() != QuilloVoiceSearchStateReady)
        return;
    const double last = lastRestartDueToRenderFailureUptime_.load();
    const double now = platform::Clock::current()->uptime();
    // A negative time means there has been no restart yet, so the first failure passes. Later ones
    // are dropped while a restart runs and until more than kRenderRestartInterval has gone by
    // since it ended, which keeps a lasting failure from causing restart after restart.
    if ((last >= 0 && now - last <= kRenderRestartInterval) || restartingDueToRenderFailure_.load()) return;
    restartingDueToRenderFailure_ = true;
    VQLog(VQLogTypeError, "restart due to render failure : category: %s",
          VQAudioManager::instance()->currentAudioCategory().c_str());
    // Kept for the start, so that the session resumes with the same object and its present wake
    // phrase setting. Null is accepted and becomes the defaults.
    std::shared_ptr<VQCoreVoiceSearchListeningOptions> options;
    {
        std::lock_guard lock(mutex_);
        options = listeningOptions_;
    }
    stopListeningWithCompletionHandler([self = shared_from_this(), options](const std::optional<platform::Error>& stopError) {
        if (stopError) VQLog(VQLogTypeError, "render fail stop error : %s", stopError->localizedDescription().c_str());
        // The start is attempted even if the stop failed; both errors are just logged.
        self->startListeningWithOptions(options, [self](const std::optional<platform::Error>& startError) {
            if (startError) VQLog(VQLogTypeError, "render fail start error : %s", startError->localizedDescription().c_str());
            dispatch_main_queue([self] {
                // The time is stored before the flag is cleared. The other way round, a failure
                // arriving in between would find no restart running and an old time, and begin
                // another.
                self->lastRestartDueToRenderFailureUptime_ = platform::Clock::current()->uptime();
                self->restartingDueToRenderFailure_ = false;
            });
        });
    });
}

// --- Speech

void VQCoreVoiceSearchManager::speakCommandResult(VQSpeakableResult result, VQSpeechHandler speechHandler,
                                                  std::function<void()> completion) {
    // The public way in; it hops to the work queue, where the completion of a search already is
    // when it calls the internal version directly.
    queue_->async([self = shared_from_this(), result = std::move(result), speechHandler = std::move(speechHandler),
                   completion = std::move(completion)]() mutable {
        self->internalSpeakCommandResult(result, speechHandler, std::move(completion));
    });
}

// Offers the result to the host first and speaks it here if the host declines. On each path the
// completion is either sent to the main queue or handed to the speech manager. Must run on the
// work queue.
void VQCoreVoiceSearchManager::internalSpeakCommandResult(const VQSpeakableResult& result, const VQSpeechHandler& speechHandler,
                                                          std::function<void()> completion) {
    if (speechHandler) {
        bool hostSpeaks = false;
        // The work queue waits for the host's answer, which is why the locals can be captured by
        // reference. A handler that itself waits for work on this queue would block both.
        dispatch_main_queue_sync([&] { hostSpeaks = speechHandler(result); });
        if (hostSpeaks) {
            changeStateTo(QuilloVoiceSearchStateSpeaking);
            // The engine speaks nothing: its completion still comes, once.
            if (completion) dispatch_main_queue(std::move(completion));
            return;
        }
    }
    std::optional<std::string> text;
    // The text comes from a command result or from the "SpokenResponse" entry of a dictionary. A
    // null result or a value of another kind leaves it empty, which is handled below as nothing to
    // say.
    if (const auto* command = std::get_if<std::shared_ptr<QuilloDataCommandResult>>(&result)) {
        if (*command) text = (*command)->spokenResponse();
    } else if (const auto* value = std::get_if<platform::Value>(&result); value && value->isDictionary()) {
        text = (*value)["SpokenResponse"].stringValue();
    }
    if (!text || text->empty()) {
        // There will be no end of speech to bring the state back, so it is done here.
        normalReturnToReady();
        if (completion) dispatch_main_queue(std::move(completion));
        return;
    }
    std::string language = currentLanguageCode();
    if (language.empty()) language = "en";
    // Started before the state changes, which is fine because a change to Speaking does not stop
    // speech. Even a very short utterance is concluded properly: its finish handler is queued
    // behind this block and so finds Speaking.
    VQSpeechManager::instance()->speak(*text, language, false, std::move(completion));
    changeStateTo(QuilloVoiceSearchStateSpeaking);
}

void VQCoreVoiceSearchManager::stopSpeaking() {
    auto speech = VQSpeechManager::instance();
    if (speech->isSpeaking()) speech->stopSpeaking();
}

// A late finish, after a new search or a cancellation, finds another state and is ignored. Speech
// begun from None with audio off goes back to None, since Ready would promise a listening that is
// not there.
void VQCoreVoiceSearchManager::tryConcludeSpeaking() {
    if (state_.load() != QuilloVoiceSearchStateSpeaking) return;
    if (VQAudioManager::instance()->isListening())
        normalReturnToReady();
    else
        changeStateTo(QuilloVoiceSearchStateNone);
}

// Lets a host hold the manager back from Ready while it prepares speech. The expiry block holds
// the manager weakly, so a forgotten lock does not keep it alive.
std::shared_ptr<VQCoreVoiceSearchPendingSpeechLock> VQCoreVoiceSearchManager::acquirePendingSpeechLock() {
    std::weak_ptr<VQCoreVoiceSearchManager> weak = weak_from_this();
    auto lock = VQCoreVoiceSearchPendingSpeechLock::init([weak] {
        if (auto self = weak.lock()) self->queue_->async([self] { self->tryReturnToReadyAfterSpeechLockExpiry(); });
    });
    // The list lives on the work queue; the caller may hold the lock at once.
    queue_->async([self = shared_from_this(), lock] {
        // The caller may release the lock before this block runs; such a lock is not listed.
        if (lock->locked()) self->pendingSpeechLocks_.push_back(lock);
    });
    return lock;
}

bool VQCoreVoiceSearchManager::isWaitingOnPendingSpeech() const {
    // Tests each lock, not whether the list is empty, because released locks remain listed until
    // the next None or Ready. Work queue only.
    return std::any_of(pendingSpeechLocks_.begin(), pendingSpeechLocks_.end(), [](const auto& lock) { return lock->locked(); });
}

// With two locks held, the first to expire finds the other still locked and does nothing; the
// second makes the return. Speech or an active query also prevents it, and their own ends bring
// the state back.
void VQCoreVoiceSearchManager::tryReturnToReadyAfterSpeechLockExpiry() {
    auto query = this->query();
    if (!isWaitingOnPendingSpeech() && state_.load() != QuilloVoiceSearchStateSpeaking && !(query && query->isActive()))
        normalReturnToReady();
}

// --- Errors

platform::Error VQCoreVoiceSearchManager::wrappedErrorForError(const platform::Error& error) {
    // -1 marks an error with no mapping, which is returned unchanged, while 0 is itself a code,
    // given to unlisted errors of the two streamers and the audio manager.
    long code = -1;
    if (error.domain == VQHTTPSocketFileStreamerErrorDomain) {
        // Numbers are particular to each domain: 3 becomes 10 here but 6 for the WebSocket
        // streamer. An unlisted 9 becomes 0.
        switch (error.code) {
        case 1:
        case 2:
        case 3:
        case 8: code = 10; break;
        case 4:
        case 5: code = 14; break;
        case 6: code = 1; break;
        case 7: code = 13; break;
        default: code = 0;
        }
    } else if (error.domain == VQWebSocketFileStreamerErrorDomain) {
        switch (error.code) {
        case 1:
        case 2:
        case 4: code = 10; break;
        case 3: code = 6; break;
        case 5: code = 14; break;
        default: code = 0;
        }
    } else if (error.domain == VQAudioManagerErrorDomain) {
        // 1 becomes 11, 2 becomes 12, and for example 3 becomes 0.
        code = error.code == 1 ? 11 : error.code == 2 ? 12 : 0;
    } else if (error.domain == streamwire::kStreamWireErrorDomain) {
        // The socket under either streamer: a server that cannot be reached, or a connection
        // lost under the query, is the network failure the host tells the user about.
        switch (static_cast<streamwire::WireErrorCode>(error.code)) {
        case streamwire::WireErrorCode::ConnectFailed:
        case streamwire::WireErrorCode::SocketFailed:
        case streamwire::WireErrorCode::Truncated: code = 13; break;
        case streamwire::WireErrorCode::ConnectTimedOut:
        case streamwire::WireErrorCode::InactivityTimedOut: code = 14; break;
        case streamwire::WireErrorCode::Cancelled: code = 1; break;
        // Unlike the domains above, an unlisted socket error keeps -1 and so reaches the host as
        // it came.
        default: break;
        }
    }
    if (code < 0) return error;
    platform::Error wrapped = QuilloVoiceSearchError(code);
    // The original travels inside the new error, so its domain and code can still be read by the
    // host or in a log.
    wrapped.userInfo[platform::kUnderlyingErrorKey] = platform::errorValue(error);
    return wrapped;
}
