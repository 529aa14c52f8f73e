#include "VQQuillo/VQAudioManager.h"

#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQLog.h"
#include "VQQuillo/VQLongTaskManager.h"
#include "VQQuillo/VQSpeechManager.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/Bundle.h"

#include <algorithm>

using platform::AudioSession;

namespace {

// Session deactivation is retried at once: the hardware refuses it while a route settles.
constexpr int kDeactivationAttempts = 5;

platform::Value errorValue(const platform::Error& error) {
    platform::Dictionary info;
    info["domain"] = platform::Value(error.domain);
    info["code"] = platform::Value(static_cast<long long>(error.code));
    info["description"] = platform::Value(error.description);
    return platform::Value(std::move(info));
}

void postOnMain(const char* name, platform::Dictionary info = {}) {
    dispatch_main_queue([name, info = std::move(info)]() mutable {
        platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
    });
}

platform::Error managerError(long code) {
    return platform::Error(VQAudioManagerErrorDomain, code,
                           code == VQAudioManagerErrorPermissionDenied ? "record permission not granted"
                                                                       : "the application is in the background");
}

bool hasPort(const std::vector<std::string>& ports, std::initializer_list<const char*> types) {
    return std::any_of(ports.begin(), ports.end(), [&](const std::string& port) {
        return std::any_of(types.begin(), types.end(), [&](const char* type) { return port == type; });
    });
}

} // namespace

std::shared_ptr<VQAudioManager> VQAudioManager::instance() { return platform::SharedInstance<VQAudioManager>::get(); }

void VQAudioManager::resetForTesting() {
    auto old = platform::SharedInstance<VQAudioManager>::current();
    platform::SharedInstance<VQAudioManager>::reset();
    if (!old) {
        return;
    }
    old->removeNotificationHandlers();
    // Not waited for: the queue may itself be waiting for the main thread.
    old->queue_->async([old] {
        std::shared_ptr<VQAudioRecordingManager> recorder;
        {
            std::lock_guard lock(old->recorderMutex_);
            recorder.swap(old->recordingManager_);
        }
        if (recorder) {
            recorder->setDelegate({});
            (void)recorder->stop();
        }
        old->resampler_.reset();
        old->multiplexer_.reset();
        old->cachedPlayers_.clear();
        old->currentPlayer_.reset();
        old->stopSpeakingHandler_ = nullptr;
    });
}

VQAudioManager::VQAudioManager() : queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".audiomanager")) {}

VQAudioManager::~VQAudioManager() { removeNotificationHandlers(); }

void VQAudioManager::complete(const CompletionHandler& handler, std::optional<platform::Error> error) {
    if (handler) {
        dispatch_main_queue([handler, error = std::move(error)] { handler(error); });
    }
}

// --- configuration and derived values

void VQAudioManager::configureWithPreferredInputSampleRate(double preferredInputSampleRate, double preferredOutputSampleRate,
                                                           bool captureFrequencySpectrum, bool useFacetimeMicrophone,
                                                           bool allowBluetooth, bool rawMode) {
    removeNotificationHandlers();
    preferredInputSampleRate_ = preferredInputSampleRate;
    preferredOutputSampleRate_ = preferredOutputSampleRate;
    rawMode_ = rawMode;
    captureFrequencySpectrum_ = captureFrequencySpectrum;
    useFacetimeMicrophone_ = useFacetimeMicrophone;
    allowBluetooth_ = allowBluetooth;
    addNotificationHandlers();
}

platform::RecordPermission VQAudioManager::recordPermission() const { return AudioSession::sharedInstance().recordPermission(); }

bool VQAudioManager::permissionDenied() const { return recordPermission() == platform::RecordPermission::Denied; }

float VQAudioManager::magnitudeThreshold() const {
    auto recorder = recordingManager();
    return recorder ? recorder->magnitudeThreshold() : 0.0f;
}

float VQAudioManager::magnitudeMaximum() const {
    auto recorder = recordingManager();
    return recorder ? recorder->magnitudeMaximum() : 0.0f;
}

std::string VQAudioManager::currentAudioCategory() const { return AudioSession::sharedInstance().category(); }

bool VQAudioManager::currentAudioCategoryAllowsRecording() const {
    std::string category = currentAudioCategory();
    return category == AudioSession::kCategoryPlayAndRecord || category == AudioSession::kCategoryRecord ||
           category == "MultiRoute";
}

double VQAudioManager::hardwareSampleRate() const {
    return rawMode_ ? preferredInputSampleRate_.load() : AudioSession::sharedInstance().sampleRate();
}

double VQAudioManager::outputSampleRate() const { return std::min(hardwareSampleRate(), preferredOutputSampleRate_.load()); }

std::shared_ptr<VQAudioRecordingManager> VQAudioManager::recordingManager() const {
    std::lock_guard lock(recorderMutex_);
    return recordingManager_;
}

std::vector<std::shared_ptr<VQAudioDestination>> VQAudioManager::audioDestinations() {
    std::vector<std::shared_ptr<VQAudioDestination>> copy;
    queue_->sync([&] { copy = audioDestinations_; });
    return copy;
}

// --- session

std::optional<platform::Error> VQAudioManager::setCategoryForAudioSession(const std::string& category) {
    unsigned options = AudioSession::DefaultToSpeaker | (allowBluetooth_ ? AudioSession::AllowBluetooth : 0u);
    if (platform::Status set = AudioSession::sharedInstance().setCategory(category, AudioSession::kModeDefault, options); !set) {
        return set.error();
    }
    return std::nullopt;
}

std::optional<platform::Error> VQAudioManager::applySessionSettings() {
    AudioSession& session = AudioSession::sharedInstance();
    if (auto error = setCategoryForAudioSession(AudioSession::kCategoryPlayAndRecord)) {
        return error;
    }
    std::vector<platform::AudioSessionPort> inputs = session.availableInputs();
    auto builtIn = std::find_if(inputs.begin(), inputs.end(),
                                [](const auto& port) { return port.portType == AudioSession::kPortBuiltInMic; });
    bool headphones = std::any_of(inputs.begin(), inputs.end(), [](const auto& port) {
        return port.portType == AudioSession::kPortLineIn || port.portType == AudioSession::kPortHeadsetMic;
    });
    platform::AudioSessionRoute route = session.currentRoute();
    auto bluetoothTypes = {AudioSession::kPortBluetoothHFP, AudioSession::kPortBluetoothA2DP, AudioSession::kPortBluetoothLE};
    bool bluetooth = allowBluetooth_ && (hasPort(route.inputs, bluetoothTypes) || hasPort(route.outputs, bluetoothTypes));
    if (useFacetimeMicrophone_ && !headphones && !bluetooth && builtIn != inputs.end()) {
        std::optional<platform::Error> error;
        auto front = std::find_if(builtIn->dataSources.begin(), builtIn->dataSources.end(),
                                  [](const auto& source) { return source.orientation == AudioSession::kOrientationFront; });
        if (front != builtIn->dataSources.end()) {
            if (platform::Status set = session.setPreferredDataSource(builtIn->portType, front->name); !set) {
                error = set.error();
            }
        }
        if (platform::Status set = session.setPreferredInput(builtIn->portType); !set) {
            error = set.error();
        }
        if (error) {
            VQAssert(false, "audio manager : data source failed");
            return error;
        }
    }
    if (hasPort(route.outputs, {AudioSession::kPortBuiltInReceiver})) {
        if (platform::Status set = session.overrideOutputToSpeaker(true); !set) {
            return set.error();
        }
    }
    return std::nullopt;
}

void VQAudioManager::requestPermissionsWithCompletionHandler(std::function<void(bool granted)> completionHandler) {
    AudioSession& session = AudioSession::sharedInstance();
    platform::RecordPermission permission = session.recordPermission();
    if (permission != platform::RecordPermission::Undetermined) {
        if (completionHandler) {
            completionHandler(permission == platform::RecordPermission::Granted);
        }
        return;
    }
    session.requestRecordPermission(std::move(completionHandler));
}

// --- starting

void VQAudioManager::startListeningWithCompletionHandler(CompletionHandler completionHandler) {
    if (rawMode_) {
        startGate(std::move(completionHandler));
        return;
    }
    std::weak_ptr<VQAudioManager> weak = weak_from_this();
    requestPermissionsWithCompletionHandler([weak, completionHandler](bool granted) {
        auto self = weak.lock();
        if (!granted || !self) {
            complete(completionHandler, managerError(VQAudioManagerErrorPermissionDenied));
            return;
        }
        self->startGate(completionHandler);
    });
}

void VQAudioManager::startGate(CompletionHandler completionHandler) {
    queue_->async([self = shared_from_this(), completionHandler = std::move(completionHandler)] {
        if (self->state_ == VQAudioManagerStateListening) {
            complete(completionHandler, std::nullopt);
            return;
        }
        platform::ApplicationState applicationState = platform::ApplicationState::Active;
        dispatch_main_queue_sync([&] { applicationState = platform::ApplicationHost::sharedApplicationState(); });
        if (applicationState == platform::ApplicationState::Background) {
            complete(completionHandler, managerError(VQAudioManagerErrorBackground));
            return;
        }
        if (self->recordPermission() != platform::RecordPermission::Granted) {
            complete(completionHandler, managerError(VQAudioManagerErrorPermissionDenied));
            return;
        }
        if (self->state_ != VQAudioManagerStateStopped) {
            complete(completionHandler, std::nullopt);
            return;
        }
        self->state_ = VQAudioManagerStateStarting;
        self->restartOnActive_ = false;
        self->eventStop_ = EventStop::None;
        self->startWork(completionHandler);
    });
}

void VQAudioManager::startWork(CompletionHandler completionHandler) {
    VQLog(VQLogTypeInfo, "startListeningWithCompletionHandler");
    if (!rawMode_) {
        if (auto error = applySessionSettings()) {
            failStart(*error, completionHandler);
            return;
        }
        if (platform::Status activated = AudioSession::sharedInstance().setActive(true); !activated) {
            failStart(activated.error(), completionHandler);
            return;
        }
    }
    const double captureRate = hardwareSampleRate();
    multiplexer_ = std::make_shared<VQAudioMultiplexerQ>();
    resampler_ = std::make_shared<VQAudioResampler>();
    resampler_->setInputSampleRate(static_cast<std::uint32_t>(captureRate));
    resampler_->setOutputSampleRate(static_cast<std::uint32_t>(outputSampleRate()));
    resampler_->setAudioDestination(multiplexer_);
    for (const auto& destination : audioDestinations_) {
        multiplexer_->addAudioDestination(destination);
    }
    VQLog(VQLogTypeInfo, "started listening with frequency: %0.1f kHz", captureRate / 1000);
    operatingInputSampleRate_ = captureRate;
    auto recorder = VQAudioRecordingManager::create(resampler_, captureRate, captureFrequencySpectrum_, rawMode_);
    recorder->setDelegate(weak_from_this());
    {
        std::lock_guard lock(recorderMutex_);
        recordingManager_ = recorder;
    }
    std::optional<platform::Error> error = recorder->start();
    rebuildCachedAudio();
    VQSpeechManager::instance()->reset();
    if (error) {
        failStart(*error, completionHandler);
        return;
    }
    VQAssert(state_ == VQAudioManagerStateStarting,
             "VQAudioManager attempted to enter state Listening from a state other than Starting");
    state_ = VQAudioManagerStateListening;
    VQLog(VQLogTypeInfo, "started listening complete");
    postOnMain(VQAudioManagerDidStartNotification);
    complete(completionHandler, std::nullopt);
}

void VQAudioManager::failStart(const platform::Error& error, CompletionHandler completionHandler) {
    VQAssert(state_ == VQAudioManagerStateStarting, "VQAudioManager attempted to fail starting from a state other than Starting");
    // Nothing of a failed start stays behind: the stages go and the session is released.
    std::shared_ptr<VQAudioRecordingManager> recorder;
    {
        std::lock_guard lock(recorderMutex_);
        recorder.swap(recordingManager_);
    }
    if (recorder) {
        recorder->setDelegate({});
    }
    tearDownChain();
    if (!rawMode_ && AudioSession::sharedInstance().isActive()) {
        (void)AudioSession::sharedInstance().setActive(false);
    }
    state_ = VQAudioManagerStateStopped;
    complete(completionHandler, error);
}

void VQAudioManager::tearDownChain() {
    if (resampler_) {
        resampler_->setAudioDestination(nullptr);
    }
    resampler_.reset();
    if (multiplexer_) {
        multiplexer_->removeAllAudioDestinations();
    }
    multiplexer_.reset();
}

// --- stopping

void VQAudioManager::stopListeningWithCompletionHandler(CompletionHandler completionHandler) {
    stopListening(std::move(completionHandler), "public", false);
}

void VQAudioManager::stopListeningWithCompletionHandlerReason(CompletionHandler completionHandler, const std::string& reason) {
    stopListening(std::move(completionHandler), reason, false);
}

void VQAudioManager::suspendListeningWithCompletionHandler(CompletionHandler completionHandler) {
    stopListening(std::move(completionHandler), "resignActive", true);
}

void VQAudioManager::pauseListeningForExitWithCompletionHandler(CompletionHandler completionHandler) {
    queue_->async([self = shared_from_this(), completionHandler = std::move(completionHandler)] {
        self->stopListeningWithCompletionHandler(completionHandler);
    });
}

void VQAudioManager::resumeListeningWithCompletionHandler(CompletionHandler completionHandler) {
    queue_->async([self = shared_from_this(), completionHandler = std::move(completionHandler)] {
        self->startListeningWithCompletionHandler(completionHandler);
    });
}

void VQAudioManager::stopListening(CompletionHandler completionHandler, const std::string& reason, bool restart,
                                   EventStop cause) {
    queue_->async([self = shared_from_this(), completionHandler = std::move(completionHandler), reason, restart, cause] {
        switch (self->state_.load()) {
        case VQAudioManagerStateStopped:
            complete(completionHandler, std::nullopt);
            self->restartOnActive_ = restart;
            if (cause == EventStop::None) {
                self->eventStop_ = EventStop::None;
            }
            break;
        case VQAudioManagerStateStarting:
        case VQAudioManagerStateStopping: complete(completionHandler, std::nullopt); break;
        case VQAudioManagerStateListening:
            self->state_ = VQAudioManagerStateStopping;
            self->eventStop_ = cause;
            self->stopWork(completionHandler, reason);
            self->restartOnActive_ = restart;
            break;
        }
    });
}

void VQAudioManager::stopWork(CompletionHandler completionHandler, const std::string& reason) {
    postOnMain(VQAudioManagerWillStopNotification);
    VQLog(VQLogTypeInfo, "stopListeningWithCompletionHandler : %s", reason.c_str());
    VQLongTaskManager::instance()->begin();
    currentPlayer_.reset();
    for (auto& [name, player] : cachedPlayers_) {
        player->stop();
    }
    cachedPlayers_.clear();

    std::shared_ptr<VQAudioRecordingManager> recorder;
    {
        std::lock_guard lock(recorderMutex_);
        recorder.swap(recordingManager_);
    }
    std::optional<platform::Error> recorderError;
    if (recorder) {
        recorderError = recorder->stop();
        recorder->setDelegate({});
    }
    // The recorder's finish passes the resampler's queue, then the main queue on its way to the
    // fan-out: let it reach the destinations, with all audio before it, before they are detached.
    if (resampler_) {
        resampler_->queue()->sync([] {});
        dispatch_main_queue_sync([] {});
    }
    tearDownChain();

    auto speech = VQSpeechManager::instance();
    if (speech->isSpeaking()) {
        stopSpeakingHandler_ = completionHandler;
        stopSpeakingWaits_ = true;
        speech->stopSpeaking();
    } else {
        finishStop(recorderError, completionHandler);
    }
    VQLongTaskManager::instance()->end();
}

void VQAudioManager::finishStop(std::optional<platform::Error> recorderError, CompletionHandler completionHandler) {
    queue_->async(
        [self = shared_from_this(), recorderError = std::move(recorderError), completionHandler = std::move(completionHandler)] {
            std::optional<platform::Error> deactivationError;
            if (!self->rawMode_) {
                for (int attempt = 0; attempt < kDeactivationAttempts; ++attempt) {
                    platform::Status deactivated = AudioSession::sharedInstance().setActive(false);
                    if (deactivated) {
                        deactivationError.reset();
                        break;
                    }
                    deactivationError = deactivated.error();
                }
            }
            complete(completionHandler, recorderError ? recorderError : deactivationError);
            VQAssert(self->state_ == VQAudioManagerStateStopping,
                     "VQAudioManager attempted to finish stopping from a state other than Stopping");
            self->state_ = VQAudioManagerStateStopped;
        });
}

void VQAudioManager::speechManagerDidFinishSpeaking() {
    queue_->async([self = shared_from_this()] {
        if (!self->stopSpeakingWaits_) {
            return;
        }
        CompletionHandler handler = std::move(self->stopSpeakingHandler_);
        self->stopSpeakingHandler_ = nullptr;
        self->stopSpeakingWaits_ = false;
        self->finishStop(std::nullopt, handler);
    });
}

// --- destinations and raw input

void VQAudioManager::addAudioDestination(std::shared_ptr<VQAudioDestination> destination) {
    if (!destination) {
        return;
    }
    queue_->async([self = shared_from_this(), destination = std::move(destination)] {
        self->audioDestinations_.push_back(destination);
        if (self->multiplexer_) {
            self->multiplexer_->addAudioDestination(destination);
        }
    });
}

void VQAudioManager::removeAudioDestination(std::shared_ptr<VQAudioDestination> destination) {
    if (!destination) {
        return;
    }
    queue_->async([self = shared_from_this(), destination = std::move(destination)] {
        std::erase(self->audioDestinations_, destination);
        if (self->multiplexer_) {
            self->multiplexer_->removeAudioDestination(destination, nullptr);
        }
    });
}

void VQAudioManager::writeRawAudioData(VQAudioData data) {
    if (!data) {
        return;
    }
    queue_->async([self = shared_from_this(), data = std::move(data)] {
        if (auto recorder = self->recordingManager()) {
            recorder->writeRawAudioData(data);
        }
    });
}

// --- recording manager delegate

void VQAudioManager::audioRecordingManagerRenderDidFailWithError(VQAudioRecordingManager*, const platform::Error& error) {
    platform::Dictionary info;
    info[VQNotificationObjectKey] = ::errorValue(error); // its own form, not the platform's
    postOnMain(VQAudioManagerRenderDidFailNotification, std::move(info));
}

void VQAudioManager::audioRecordingManagerDidDetectLevel(VQAudioRecordingManager*, double level, double sum) {
    dispatch_main_queue([level, sum] {
        platform::Dictionary info;
        info[VQNotificationObjectKey] = platform::Value(level);
        platform::NotificationCenter::defaultCenter().post(VQAudioManagerDidDetectLevelNotification, nullptr, std::move(info));
        if (sum > 0) {
            platform::NotificationCenter::defaultCenter().post(VQAudioManagerDidDetectAudioNotification);
        }
    });
}

// --- cue sounds

bool VQAudioManager::hasCachedAudioFileName(const std::string& name) {
    bool cached = false;
    queue_->sync([&] { cached = cachedPlayers_.count(name) > 0; });
    return cached;
}

void VQAudioManager::cacheAudioWithFileName(const std::string& name) { cacheAudioWithFileNameFileType(name, "wav"); }

void VQAudioManager::cacheAudioWithFileNameFileType(const std::string& name, const std::string& fileType,
                                                    std::function<void()> completion) {
    queue_->async([self = shared_from_this(), name, fileType, completion = std::move(completion)] {
        std::filesystem::path path = platform::Bundle::mainBundle()->pathForResource(name, fileType);
        self->loadPlayer(path.empty() ? std::nullopt : std::optional<std::string>(path.string()), name, completion);
    });
}

void VQAudioManager::cacheAudioWithFilePath(const std::optional<std::string>& path, const std::string& name,
                                            std::function<void()> completion) {
    queue_->async([self = shared_from_this(), path, name, completion = std::move(completion)] {
        self->loadPlayer(path, name, completion);
    });
}

void VQAudioManager::loadPlayer(const std::optional<std::string>& path, const std::string& name,
                                std::function<void()> completion) {
    // Without a file there is nothing to load: this platform has no data assets.
    if (path && !name.empty()) {
        if (auto player = platform::AudioPlayer::withContentsOfFile(*path)) {
            (*player)->prepareToPlay();
            cachedFileNames_.insert(name);
            cachedPlayers_[name] = *player;
        }
    }
    if (completion) {
        completion();
    }
}

void VQAudioManager::rebuildCachedAudio() {
    for (const auto& name : cachedFileNames_) {
        cacheAudioWithFileName(name);
    }
}

void VQAudioManager::playCachedAudioWithFileName(const std::string& name, bool autoRepeat) {
    queue_->async([self = shared_from_this(), name, autoRepeat] {
        if (self->currentPlayer_) {
            self->currentPlayer_->stop();
        }
        auto found = self->cachedPlayers_.find(name);
        self->currentPlayer_ = found == self->cachedPlayers_.end() ? nullptr : found->second;
        if (auto& player = self->currentPlayer_) {
            player->setNumberOfLoops(autoRepeat ? -1 : 0);
            player->setCurrentTime(0);
            player->play();
        }
    });
}

void VQAudioManager::stopCachedAudioPlayback() {
    queue_->async([self = shared_from_this()] {
        if (auto& player = self->currentPlayer_) {
            player->stop();
            player->setNumberOfLoops(0);
            player->setCurrentTime(0);
        }
    });
}

void VQAudioManager::clearCachedAudio() {
    queue_->async([self = shared_from_this()] {
        self->currentPlayer_.reset();
        for (auto& [name, player] : self->cachedPlayers_) {
            player->stop();
        }
        self->cachedPlayers_.clear();
    });
}

std::shared_ptr<platform::AudioPlayer> VQAudioManager::currentPlayer() {
    std::shared_ptr<platform::AudioPlayer> player;
    queue_->sync([&] { player = currentPlayer_; });
    return player;
}

std::shared_ptr<platform::AudioPlayer> VQAudioManager::cachedPlayer(const std::string& name) {
    std::shared_ptr<platform::AudioPlayer> player;
    queue_->sync([&] {
        auto found = cachedPlayers_.find(name);
        player = found == cachedPlayers_.end() ? nullptr : found->second;
    });
    return player;
}

// --- application, session and speech events

void VQAudioManager::removeNotificationHandlers() {
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const auto& token : observers_) {
        center.removeObserver(token);
    }
    observers_.clear();
}

void VQAudioManager::addNotificationHandlers() {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<VQAudioManager> weak = weak_from_this();
    auto observe = [&](const char* name, std::function<void(VQAudioManager&, const platform::Notification&)> handler) {
        observers_.push_back(center.addObserver(name, nullptr, [weak, handler](const platform::Notification& note) {
            if (auto self = weak.lock()) {
                handler(*self, note);
            }
        }));
    };
    // A stop that waits for speech output to end must end in raw mode too.
    observe(VQSpeechManagerDidFinishSpeakingNotification,
            [](VQAudioManager& self, const platform::Notification&) { self.speechManagerDidFinishSpeaking(); });
    if (rawMode_) {
        return;
    }
    observe(platform::UIApplicationDidBecomeActiveNotification,
            [](VQAudioManager& self, const platform::Notification&) { self.applicationDidBecomeActive(); });
    observe(platform::UIApplicationWillResignActiveNotification,
            [](VQAudioManager& self, const platform::Notification&) { self.applicationWillResignActive(); });
    observe(platform::UIApplicationDidEnterBackgroundNotification,
            [](VQAudioManager& self, const platform::Notification&) { self.applicationDidEnterBackground(); });
    observe(AudioSession::kInterruptionNotification,
            [](VQAudioManager& self, const platform::Notification& note) { self.audioSessionInterruption(note); });
    observe(AudioSession::kRouteChangeNotification,
            [](VQAudioManager& self, const platform::Notification& note) { self.audioSessionRouteChange(note); });
    observe(AudioSession::kMediaServicesWereLostNotification,
            [](VQAudioManager& self, const platform::Notification&) { self.audioSessionMediaServicesWereLost(); });
    observe(AudioSession::kMediaServicesWereResetNotification,
            [](VQAudioManager& self, const platform::Notification&) { self.audioSessionMediaServicesWereReset(); });
}

namespace {

VQAudioManager::CompletionHandler checked(const char* text) {
    return [text](std::optional<platform::Error> error) { VQAssert(!error, "%s", text); };
}

} // namespace

void VQAudioManager::applicationDidBecomeActive() {
    VQLog(VQLogTypeInfo, "audio : applicationDidBecomeActive");
    if (restartOnActive_) {
        startListeningWithCompletionHandler(checked("did become active : start listening failed"));
    }
}

void VQAudioManager::applicationWillResignActive() {
    VQLog(VQLogTypeInfo, "audio : applicationWillResignActive");
    suspendListeningWithCompletionHandler(checked("will resign active : stop listening failed"));
}

void VQAudioManager::applicationDidEnterBackground() {
    suspendListeningWithCompletionHandler(checked("did enter background : stop listening failed"));
}

void VQAudioManager::audioSessionInterruption(const platform::Notification& notification) {
    std::int64_t type = notification.userInfo.count(AudioSession::kInterruptionTypeKey)
                            ? notification.userInfo.at(AudioSession::kInterruptionTypeKey).integerValue()
                            : -1;
    if (type == 1) {
        VQLog(VQLogTypeInfo, "audio interruption began");
        stopListening(checked("audio interruption began : stop listening failed"), "public", false, EventStop::Interruption);
    } else if (type == 0) {
        VQLog(VQLogTypeInfo, "audio interruption ended");
        // Only a listen that the interruption stopped comes back.
        queue_->async([self = shared_from_this()] {
            if (self->eventStop_ == EventStop::Interruption && self->state_ == VQAudioManagerStateStopped) {
                self->eventStop_ = EventStop::None;
                self->startListeningWithCompletionHandler(checked("audio interruption ended : start listening failed"));
            }
        });
    }
}

void VQAudioManager::audioSessionMediaServicesWereLost() {
    stopListening(checked("media service lost : stop listening failed"), "public", false, EventStop::MediaServices);
}

void VQAudioManager::audioSessionMediaServicesWereReset() {
    queue_->async([self = shared_from_this()] {
        if (self->eventStop_ == EventStop::MediaServices && self->state_ == VQAudioManagerStateStopped) {
            self->eventStop_ = EventStop::None;
            self->startListeningWithCompletionHandler(checked("media service reset : start listening failed"));
        }
    });
}

std::string VQAudioManager::routeChangeReasonName(long reason) {
    switch (reason) {
    case 0: return "Unknown";
    case 1: return "NewDeviceAvailable";
    case 2: return "OldDeviceUnavailable";
    case 3: return "CategoryChange";
    case 4: return "ReasonOverride";
    case 6: return "WakeFromSleep";
    case 7: return "NoSuitableRouteForCategory";
    case 8: return "RouteConfigurationChange";
    default: return "";
    }
}

std::string VQAudioManager::routeDescription(const platform::AudioSessionRoute& route) {
    auto ports = [](const std::vector<std::string>& list) {
        std::string out = "(";
        for (const auto& port : list) {
            out += port;
        }
        return out + ")";
    };
    return ports(route.inputs) + " -> " + ports(route.outputs);
}

void VQAudioManager::audioSessionRouteChange(const platform::Notification& notification) {
    const platform::Dictionary& info = notification.userInfo;
    long reason = info.count(AudioSession::kRouteChangeReasonKey)
                      ? static_cast<long>(info.at(AudioSession::kRouteChangeReasonKey).integerValue())
                      : 0;
    platform::AudioSessionRoute previous;
    if (info.count(AudioSession::kRouteChangePreviousRouteKey)) {
        previous = AudioSession::routeFromDictionary(info.at(AudioSession::kRouteChangePreviousRouteKey));
    }
    VQLog(VQLogTypeInfo, "previous route : %s", routeDescription(previous).c_str());
    VQLog(VQLogTypeInfo, "current route : %s : %s [%0.1f kHz]", routeChangeReasonName(reason).c_str(),
          routeDescription(AudioSession::sharedInstance().currentRoute()).c_str(), hardwareSampleRate() / 1000);
    queue_->async([self = shared_from_this()] {
        double oldRate = self->operatingInputSampleRate_;
        double newRate = self->hardwareSampleRate();
        if (self->state_ != VQAudioManagerStateListening || oldRate == newRate) {
            return;
        }
        VQLog(VQLogTypeInfo, "restarting audio due to route change : %0.1f kHz -> %0.1f kHz", oldRate / 1000, newRate / 1000);
        std::weak_ptr<VQAudioManager> weak = self;
        self->stopListening(
            [weak](std::optional<platform::Error> error) {
                if (error) {
                    VQLog(VQLogTypeError, "unable to stop audio due to route change : %s", error->description.c_str());
                }
                if (auto manager = weak.lock()) {
                    manager->startListeningWithCompletionHandler([](std::optional<platform::Error> error) {
                        if (error) {
                            VQLog(VQLogTypeError, "%s", error->description.c_str());
                        }
                    });
                }
            },
            "public", false);
    });
}
