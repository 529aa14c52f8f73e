#include "Classes/recognition/VQDAudioManager.h"

#include "platform/foundation/SharedInstance.h"

#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "Classes/recognition/VQDAudioLengthLimit.h"
#include "Classes/recognition/VQDAudioResampler.h"
#include "Classes/recognition/VQDAudioStage.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"

#include <algorithm>

namespace {

constexpr double kSilenceOthersDelay = 0.5;

} // namespace

std::shared_ptr<VQDAudioManager> VQDAudioManager::sharedInstance() { return platform::SharedInstance<VQDAudioManager>::get(); }

void VQDAudioManager::resetForTesting() {
    std::shared_ptr<VQDAudioManager> old = platform::SharedInstance<VQDAudioManager>::current();
    platform::SharedInstance<VQDAudioManager>::reset();
    if (old) {
        old->queue_->sync([&] { old->audioIO_->stopCapture(); });
    }
}

VQDAudioManager::VQDAudioManager()
    : queue_(platform::DispatchQueue::create("com.varnello.audiomanager")), audioIO_(std::make_shared<VQDAudioIO>()),
      fanOut_(std::make_shared<VQDAudioMultiplexer>()), prebuffer_(std::make_shared<VQDPrebufferCoordinator>()) {
    fanOut_->addAudioDestination(prebuffer_);
}

VQDAudioManager::~VQDAudioManager() { audioIO_->stopCapture(); }

void VQDAudioManager::setHooks(VQDAudioManagerHooks hooks) {
    std::lock_guard lock(mutex_);
    hooks_ = std::move(hooks);
}

void VQDAudioManager::onMain(std::function<void()> block) const {
    if (block) {
        platform::DispatchQueue::main()->async(std::move(block));
    }
}

void VQDAudioManager::runBlockOnAudioQueue(std::function<void()> block) {
    if (block) {
        queue_->async(std::move(block));
    }
}

bool VQDAudioManager::hasRecordPermission() {
    return platform::AudioSession::sharedInstance().recordPermission() == platform::RecordPermission::Granted;
}

bool VQDAudioManager::isRecording() const {
    std::lock_guard lock(mutex_);
    return !recordings_.empty() && audioIO_->isCapturing();
}

VQDAudioEncoderOptions VQDAudioManager::musicEncodingOptions() const {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    VQDAudioEncoderOptions options;
    options.codecName = defaults.stringForKey("music_encoder_codec").value_or("speex");
    options.sampleRate = defaults.boolForKey("music_search_8k_cap") ? 8000 : 16000;
    options.speexQuality = static_cast<int>(std::clamp<std::int64_t>(defaults.integerForKey("music_speex_quality"), 0, 10));
    return options;
}

// --- the capture chain (audio queue)

bool VQDAudioManager::currentMixWithOthers() const {
    return platform::AudioSession::sharedInstance().categoryOptions() & platform::AudioSession::MixWithOthers;
}

void VQDAudioManager::setUpAudioSession(bool mixWithOthers) {
    audioSequence_.checkCalledOnValidSequence();
    auto& session = platform::AudioSession::sharedInstance();
    unsigned options = platform::AudioSession::DefaultToSpeaker;
    if (mixWithOthers) {
        options |= platform::AudioSession::MixWithOthers;
    }
    if (platform::UserDefaults::standardUserDefaults().boolForKey("use_bt_input")) {
        options |= platform::AudioSession::AllowBluetooth;
    }
    // A session that refuses leaves capture to fail at start, where it is seen.
    (void)session.setCategory(platform::AudioSession::kCategoryPlayAndRecord, platform::AudioSession::kModeDefault, options);
    (void)session.setActive(true);
}

bool VQDAudioManager::needsCapture() const {
    std::lock_guard lock(mutex_);
    if (!recordings_.empty() || quilloEnabled_) return true;
    // Pre-listening alone does not open a file that stands in for the microphone: its file is
    // for what listens for speech or music, which hears it from the beginning.
    // Nor does it open a file read as fast as it goes: it would run through the file before the
    // search joins, which would get no more of it than the buffer holds.
    const auto unit = audioIO_->captureUnit();
    return prebuffer_->maximumPrebufferDuration() > 0 && unit && !unit->isFileMicrophone() &&
           unit->pacing() == platform::AudioCaptureUnit::Pacing::RealTime;
}

void VQDAudioManager::startCaptureIfNeeded() {
    audioSequence_.checkCalledOnValidSequence();
    if (audioIO_->isCapturing() || !needsCapture() || !hasRecordPermission() || !audioIO_->captureUnit()) {
        return;
    }
    if (!platform::AudioSession::sharedInstance().isActive()) {
        setUpAudioSession(currentMixWithOthers());
    }
    // Audio buffered before capture last stopped is not what leads into a recording now.
    prebuffer_->discardBufferedAudio();
    fanOut_->audioSourceSetInputSampleRate(nullptr, audioIO_->hwSampleRate());
    fanOut_->audioSourceWillBeginSending(nullptr);
    auto fanOut = fanOut_;
    // A unit that cannot start leaves isCapturing() false: the next recording tries again.
    (void)audioIO_->startCapture(
        [fanOut](const std::int16_t* samples, std::size_t count) {
            fanOut->audioSourceAvailableBytes(nullptr, reinterpret_cast<const std::uint8_t*>(samples), count * 2);
        },
        // The last buffer has gone through the chain on the capture thread before this runs.
        [weak = weak_from_this()] {
            if (auto self = weak.lock())
                platform::NotificationCenter::defaultCenter().postOnMainQueue(
                    {kVQDAudioManagerCaptureDidEndNotification, self.get(), {}});
        });
}

void VQDAudioManager::stopCaptureIfIdle() {
    audioSequence_.checkCalledOnValidSequence();
    if (!needsCapture()) {
        audioIO_->stopCapture();
    }
}

void VQDAudioManager::restartUnit(bool mixWithOthers) {
    audioSequence_.checkCalledOnValidSequence();
    audioIO_->stopCapture();
    setUpAudioSession(mixWithOthers);
    startCaptureIfNeeded();
}

std::optional<VQDAudioManager::Recording> VQDAudioManager::takeRecording(const VQDAudioDestination* destination) {
    audioSequence_.checkCalledOnValidSequence();
    std::optional<Recording> recording;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(recordings_.begin(), recordings_.end(),
                               [&](const Recording& r) { return r.destination.get() == destination; });
        if (it == recordings_.end()) {
            return std::nullopt;
        }
        recording = std::move(*it);
        recordings_.erase(it);
    }
    // Once detached no captured audio reaches the chain, so what follows is its last event.
    if (recording->behindPrebuffer) {
        prebuffer_->detachAudioDestination(recording->head.get());
    } else {
        fanOut_->detachAudioDestination(recording->head.get());
    }
    return recording;
}

// --- recordings

double VQDAudioManager::startSyncRecordingToAudioDestination(std::shared_ptr<VQDAudioDestination> destination,
                                                             const VQDAudioEncoderOptions& options, bool includePrebuffer,
                                                             double maximumSeconds, std::function<void()> maximumReached) {
    if (!destination || !hasRecordPermission()) {
        return 0;
    }
    double included = 0;
    queue_->sync([&] {
        auto encoder = VQDAudioEncoderBase::encoderOfType(options.codecName);
        encoder->setEncodingOptions(options);
        encoder->setSampleRate(options.sampleRate);
        encoder->setAudioDestination(destination);
        const bool behindPrebuffer = options.sampleRate == prebuffer_->sampleRate();
        std::shared_ptr<VQDAudioDestination> next = encoder;
        if (!behindPrebuffer) {
            auto resampler = std::make_shared<VQDAudioResampler>();
            resampler->setOutputSampleRate(options.sampleRate);
            resampler->setAudioDestination(encoder);
            next = resampler;
        }
        // The chain opens with the limit, which also counts what the recording got.
        const unsigned inputRate = behindPrebuffer ? prebuffer_->sampleRate() : audioIO_->hwSampleRate();
        auto limit = std::make_shared<VQDAudioLengthLimit>(std::max(maximumSeconds, 0.0), inputRate, std::move(maximumReached));
        limit->setAudioDestination(next);
        Recording recording{destination, limit, behindPrebuffer};
        {
            std::lock_guard lock(mutex_);
            recordings_.push_back(recording);
        }
        if (recording.behindPrebuffer) {
            // Only a capture under way leads in: what the buffer kept from before the capture last
            // stopped (another search's audio, an input that has ended) is not this recording's.
            included = prebuffer_->addAudioDestination(recording.head, includePrebuffer && audioIO_->isCapturing());
        } else {
            fanOut_->addAudioDestination(recording.head);
        }
        // The buffered audio that led in is not part of the maximum; a file starts below.
        limit->extend(included);
        startCaptureIfNeeded();
    });
    return included;
}

void VQDAudioManager::stopRecordingToAudioDestination(const std::shared_ptr<VQDAudioDestination>& destination,
                                                      std::function<void()> completion, std::function<void()> nothingRecorded) {
    endRecording(destination, false, std::move(completion), std::move(nothingRecorded));
}

void VQDAudioManager::cancelRecordingToAudioDestination(const std::shared_ptr<VQDAudioDestination>& destination,
                                                        std::function<void()> completion) {
    endRecording(destination, true, std::move(completion));
}

void VQDAudioManager::endRecording(const std::shared_ptr<VQDAudioDestination>& destination, bool cancel,
                                   std::function<void()> completion, std::function<void()> nothingRecorded) {
    auto self = shared_from_this();
    queue_->async([self, destination, cancel, completion = std::move(completion), nothingRecorded = std::move(nothingRecorded)] {
        auto recording = self->takeRecording(destination.get());
        if (!recording) {
            self->onMain(completion);
        } else if (cancel) {
            recording->head->audioSourceDidCancel(nullptr, completion);
        } else if (nothingRecorded && recording->head->passedBytes() == 0) {
            // Detached: no more audio can reach it, so it stays empty.
            recording->head->audioSourceDidCancel(nullptr, nothingRecorded);
        } else {
            recording->head->audioSourceDidFinishSending(nullptr, [completion](bool) {
                if (completion) {
                    completion();
                }
            });
        }
        self->stopCaptureIfIdle();
    });
}

// --- the voice assistant's stage

void VQDAudioManager::setQuilloDestination(std::shared_ptr<VQDAudioDestination> destination) {
    bool requested = false;
    {
        std::lock_guard lock(mutex_);
        quilloDestination_ = std::move(destination);
        requested = quilloRequested_ && quilloDestination_;
    }
    // The voice manager may have switched the stage on before the launch installed it.
    if (requested) enableQuilloDestination(true);
}

void VQDAudioManager::enableQuilloDestination(bool enable) {
    auto self = shared_from_this();
    queue_->async([self, enable] {
        std::shared_ptr<VQDAudioDestination> destination;
        {
            std::lock_guard lock(self->mutex_);
            self->quilloRequested_ = enable;
            if (!self->quilloDestination_ || self->quilloEnabled_ == enable) {
                return;
            }
            self->quilloEnabled_ = enable;
            destination = self->quilloDestination_;
        }
        if (enable) {
            self->fanOut_->addAudioDestination(destination);
            self->startCaptureIfNeeded();
        } else {
            self->fanOut_->removeAudioDestination(destination, nullptr);
            self->stopCaptureIfIdle();
        }
    });
}

// --- the audio session

void VQDAudioManager::resumePrimaryAudioWithCompletionHandler(std::function<void()> completion) {
    auto self = shared_from_this();
    queue_->async([self, completion = std::move(completion)] {
        self->restartUnit(true);
        self->onMain(completion);
    });
}

void VQDAudioManager::stopPrimaryAudioIfNeededWithCompletionHandler(std::function<void(bool)> completion) {
    if (!platform::AudioSession::sharedInstance().secondaryAudioShouldBeSilencedHint()) {
        if (completion) {
            completion(false);
        }
        return;
    }
    auto self = shared_from_this();
    queue_->async([self, completion = std::move(completion)] {
        self->restartUnit(false);
        // The other application needs a moment to fall silent.
        platform::DispatchQueue::main()->after(kSilenceOthersDelay, [completion] {
            if (completion) {
                completion(true);
            }
        });
    });
}

void VQDAudioManager::changeAudioSessonMixWithOthersOverrideIfNeeded(std::function<void(bool)> completion) {
    if (!currentMixWithOthers()) {
        if (completion) {
            completion(false);
        }
        return;
    }
    auto self = shared_from_this();
    queue_->async([self, completion = std::move(completion)] {
        self->restartUnit(false);
        if (completion) {
            self->onMain([completion] { completion(true); });
        }
    });
}

void VQDAudioManager::reestablishAudioPipelineWithCompletionBlock(std::function<void()> completion) {
    if (!hasRecordPermission()) {
        onMain(std::move(completion));
        return;
    }
    std::function<void()> resetSpeech;
    {
        std::lock_guard lock(mutex_);
        resetSpeech = hooks_.resetSpeechSynthesizer;
    }
    onMain(resetSpeech);
    auto self = shared_from_this();
    queue_->async([self, completion = std::move(completion)] {
        self->restartUnit(self->currentMixWithOthers());
        self->onMain(completion);
    });
}

void VQDAudioManager::attemptAudioSetup() {
    std::function<bool()> isActive;
    {
        std::lock_guard lock(mutex_);
        isActive = hooks_.isApplicationActive;
    }
    if (isActive && !isActive()) {
        return;
    }
    auto self = shared_from_this();
    queue_->async([self] {
        self->setUpAudioSession(self->currentMixWithOthers());
        self->startCaptureIfNeeded();
    });
}

void VQDAudioManager::prebufferingSettingsUpdated() {
    auto update = [this] {
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        VQDAudioEncoderOptions options = musicEncodingOptions();
        prebuffer_->setEncodingOptions(options, options.sampleRate);
        double maximum = defaults.boolForKey("allow_prebuffering") ? defaults.doubleForKey("max_prebuffer_duration") : 0;
        prebuffer_->setMaximumPrebufferDuration(maximum);
    };
    if (platform::RunLoop::isMainThread()) {
        update();
    } else {
        platform::DispatchQueue::main()->sync(update);
    }
    // Pre-listening needs the microphone; without it the microphone may rest.
    auto self = shared_from_this();
    queue_->async([self] {
        self->startCaptureIfNeeded();
        self->stopCaptureIfIdle();
    });
}

void VQDAudioManager::useBluetoothSettingChanged(std::function<void()> completion) {
    VQDAudioManagerHooks hooks;
    {
        std::lock_guard lock(mutex_);
        hooks = hooks_;
    }
    if (hooks.pausePlayer) {
        hooks.pausePlayer();
    }
    auto self = shared_from_this();
    queue_->async([self, hooks, completion = std::move(completion)] {
        self->restartUnit(self->currentMixWithOthers());
        self->onMain([hooks, completion] {
            if (hooks.resumePlayer) {
                hooks.resumePlayer();
            }
            if (completion) {
                completion();
            }
        });
    });
}
