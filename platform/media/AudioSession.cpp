#include "platform/media/AudioSession.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"

namespace platform {

namespace {
constexpr const char* kDomain = "AudioSessionErrorDomain";
} // namespace

AudioSession& AudioSession::sharedInstance() {
    static AudioSession instance;
    return instance;
}

void AudioSession::resetForTesting() {
    AudioSession& session = sharedInstance();
    std::lock_guard lock(session.mutex_);
    session.state_ = State{};
}

Status AudioSession::setCategory(const std::string& category, const std::string& mode, unsigned options) {
    static const char* known[] = {kCategoryAmbient, kCategoryPlayback, kCategoryRecord, kCategoryPlayAndRecord};
    bool isKnown = false;
    for (const char* name : known) {
        isKnown = isKnown || category == name;
    }
    if (!isKnown) {
        return Error(kDomain, 1, "unknown audio session category " + category);
    }
    std::lock_guard lock(mutex_);
    state_.category = category;
    state_.mode = mode;
    state_.options = options;
    return {};
}

std::string AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return state_.category;
}

std::string AudioSession::mode() const {
    std::lock_guard lock(mutex_);
    return state_.mode;
}

unsigned AudioSession::categoryOptions() const {
    std::lock_guard lock(mutex_);
    return state_.options;
}

Status AudioSession::setActive(bool active) {
    std::lock_guard lock(mutex_);
    if (active && state_.interrupted) {
        return Error(kDomain, 2, "the audio session is interrupted");
    }
    state_.active = active;
    return {};
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return state_.active;
}

AudioSessionRoute AudioSession::routeLocked() const {
    bool recording = state_.category == kCategoryRecord || state_.category == kCategoryPlayAndRecord;
    bool bluetooth = recording && state_.bluetoothAvailable && (state_.options & AllowBluetooth);
    AudioSessionRoute route;
    if (recording) {
        route.inputs.push_back(bluetooth ? kPortBluetoothHFP : kPortBuiltInMic);
    }
    route.outputs.push_back(bluetooth ? kPortBluetoothHFP : kPortSpeaker);
    return route;
}

AudioSessionRoute AudioSession::currentRoute() const {
    std::lock_guard lock(mutex_);
    return routeLocked();
}

double AudioSession::sampleRate() const {
    std::lock_guard lock(mutex_);
    return state_.sampleRate;
}

RecordPermission AudioSession::recordPermission() const {
    std::lock_guard lock(mutex_);
    return state_.permission;
}

void AudioSession::requestRecordPermission(std::function<void(bool)> handler) {
    bool granted;
    {
        std::lock_guard lock(mutex_);
        if (state_.permission == RecordPermission::Undetermined) {
            state_.permission = state_.requestAnswer ? RecordPermission::Granted : RecordPermission::Denied;
        }
        granted = state_.permission == RecordPermission::Granted;
    }
    if (handler) {
        DispatchQueue::main()->async([handler = std::move(handler), granted] { handler(granted); });
    }
}

bool AudioSession::isOtherAudioPlaying() const {
    std::lock_guard lock(mutex_);
    return state_.otherAudioPlaying;
}

bool AudioSession::secondaryAudioShouldBeSilencedHint() const {
    std::lock_guard lock(mutex_);
    return state_.otherAudioPlaying;
}

void AudioSession::setRecordPermission(RecordPermission permission) {
    std::lock_guard lock(mutex_);
    state_.permission = permission;
}

void AudioSession::setPermissionRequestAnswer(bool grant) {
    std::lock_guard lock(mutex_);
    state_.requestAnswer = grant;
}

void AudioSession::setOtherAudioPlaying(bool playing) {
    std::lock_guard lock(mutex_);
    state_.otherAudioPlaying = playing;
}

void AudioSession::setBluetoothInputAvailable(bool available) {
    std::lock_guard lock(mutex_);
    state_.bluetoothAvailable = available;
}

void AudioSession::setSampleRate(double rate) {
    std::lock_guard lock(mutex_);
    state_.sampleRate = rate;
}

void AudioSession::simulateInterruption(bool began) {
    {
        std::lock_guard lock(mutex_);
        state_.interrupted = began;
        if (began) {
            state_.active = false;
        }
    }
    Dictionary info;
    info[kInterruptionTypeKey] = Value(static_cast<long long>(began ? 1 : 0));
    NotificationCenter::defaultCenter().post(kInterruptionNotification, this, std::move(info));
}

void AudioSession::simulateRouteChange(long reason) {
    Dictionary info;
    info[kRouteChangeReasonKey] = Value(static_cast<long long>(reason));
    NotificationCenter::defaultCenter().post(kRouteChangeNotification, this, std::move(info));
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::ResetRegistry::add(&platform::AudioSession::resetForTesting);
} // namespace
