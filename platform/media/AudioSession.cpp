/*
 * Keeps one process-wide audio session in memory and plays the hardware and user sides for it.
 * Setters and simulate calls write one State under mutex_, and getters copy values out under the
 * same lock. Methods ending in Locked expect the caller to hold it, since the mutex is not
 * recursive. Where a simulate call changes state, it does so first and posts its notification
 * after the lock is released, so an observer may call back into the session. A reset function
 * registered during static initialisation puts a fresh State back for tests.
 */
#include "platform/media/AudioSession.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"

namespace platform {

namespace {
// Codes in this domain: 1 unknown category, 2 activation during an interruption, 3 no such input,
// 4 no such data source. Errors injected by tests are returned as given.
constexpr const char* kSessionDomain = "AudioSessionErrorDomain";
} // namespace

AudioSession& AudioSession::sharedInstance() {
    static AudioSession instance;
    return instance;
}

// Assigning a fresh State clears settings, injected errors and counters together, so a field added
// to State is reset without a change here. The mutex stays outside State because it cannot be
// assigned.
void AudioSession::resetForTesting() {
    AudioSession& session = sharedInstance();
    std::lock_guard lock(session.mutex_);
    session.state_ = State{};
}

// The category must be one of the four listed, compared by text; mode and options are stored
// unchecked. An unknown category is refused before an injected error is looked at, and a refusal
// leaves all three values as they were.
Status AudioSession::setCategory(const std::string& category, const std::string& mode, unsigned options) {
    static const char* known[] = {kCategoryAmbient, kCategoryPlayback, kCategoryRecord, kCategoryPlayAndRecord};
    bool isKnown = false;
    for (const char* name : known) {
        isKnown = isKnown || category == name;
    }
    if (!isKnown) {
        return Error(kSessionDomain, 1, "unknown audio session category " + category);
    }
    std::lock_guard lock(mutex_);
    if (state_.categoryFailure) {
        return *state_.categoryFailure;
    }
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

// Checks run in order: interruption, injected error, success. A refusal for an interruption uses
// up none of the injected error's count, and deactivating is allowed while interrupted.
Status AudioSession::setActive(bool active) {
    std::lock_guard lock(mutex_);
    if (active && state_.interrupted) {
        return Error(kSessionDomain, 2, "the audio session is interrupted");
    }
    // References, so the countdown and reset below change the stored state for the chosen
    // direction.
    std::optional<Error>& failure = active ? state_.activationFailure : state_.deactivationFailure;
    int& failures = active ? state_.activationFailures : state_.deactivationFailures;
    if (failure && failures != 0) {
        // Copied first because reset() below destroys the stored error. With a count of 2 the
        // first call leaves 1, the second reaches 0 and clears the error, and the third succeeds;
        // a negative count is never lowered, and 0 injects nothing.
        Error error = *failure;
        if (failures > 0 && --failures == 0) {
            failure.reset();
        }
        return error;
    }
    state_.active = active;
    ++(active ? state_.activations : state_.deactivations);
    return {};
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return state_.active;
}

// Call with mutex_ held. A route set by a test wins; otherwise the route follows from category,
// options and Bluetooth.
AudioSessionRoute AudioSession::routeLocked() const {
    if (state_.route) {
        AudioSessionRoute route = *state_.route;
        // Works on the copy, so turning the override off brings the receiver back. Only a test's
        // route can name the receiver, as the derived one below uses the speaker already.
        if (state_.speakerOverride) {
            for (auto& output : route.outputs) {
                if (output == kPortBuiltInReceiver) {
                    output = kPortSpeaker;
                }
            }
        }
        return route;
    }
    bool recording = state_.category == kCategoryRecord || state_.category == kCategoryPlayAndRecord;
    // Bluetooth needs a recording category, an available device and the AllowBluetooth option.
    // PlayAndRecord with all three gives BluetoothHFP both ways; without the option it gives
    // MicrophoneBuiltIn in and Speaker out, and Playback gives no input and Speaker out.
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

// Call with mutex_ held. A list set by a test replaces the built-in microphone entirely, so an
// empty list means no input at all.
std::vector<AudioSessionPort> AudioSession::inputsLocked() const {
    if (state_.inputs) {
        return *state_.inputs;
    }
    return {AudioSessionPort{kPortBuiltInMic,
                             "iPhone Microphone",
                             {{"Bottom", kOrientationBottom}, {"Front", kOrientationFront}, {"Back", kOrientationBack}}}};
}

std::vector<AudioSessionPort> AudioSession::availableInputs() const {
    std::lock_guard lock(mutex_);
    return inputsLocked();
}

Status AudioSession::setPreferredInput(const std::string& portType) {
    std::lock_guard lock(mutex_);
    if (state_.preferredInputFailure) {
        return *state_.preferredInputFailure;
    }
    for (const auto& port : inputsLocked()) {
        if (port.portType == portType) {
            state_.preferredInput = portType;
            return {};
        }
    }
    return Error(kSessionDomain, 3, "no input " + portType);
}

std::string AudioSession::preferredInput() const {
    std::lock_guard lock(mutex_);
    return state_.preferredInput;
}

// A match needs both port and source; either missing gives the same error 4. One choice is kept
// per port type, the latest replacing the one before.
Status AudioSession::setPreferredDataSource(const std::string& portType, const std::string& dataSourceName) {
    std::lock_guard lock(mutex_);
    for (const auto& port : inputsLocked()) {
        if (port.portType != portType) {
            continue;
        }
        for (const auto& source : port.dataSources) {
            if (source.name == dataSourceName) {
                state_.preferredDataSources[portType] = dataSourceName;
                return {};
            }
        }
    }
    return Error(kSessionDomain, 4, "no data source " + dataSourceName + " on " + portType);
}

std::string AudioSession::preferredDataSource(const std::string& portType) const {
    std::lock_guard lock(mutex_);
    auto found = state_.preferredDataSources.find(portType);
    // find() is used because operator[] would insert an entry and cannot run on a const map; a
    // port without a choice gives an empty string.
    return found == state_.preferredDataSources.end() ? std::string() : found->second;
}

Status AudioSession::overrideOutputToSpeaker(bool speaker) {
    std::lock_guard lock(mutex_);
    state_.speakerOverride = speaker;
    return {};
}

bool AudioSession::isOutputOverriddenToSpeaker() const {
    std::lock_guard lock(mutex_);
    return state_.speakerOverride;
}

void AudioSession::setAvailableInputs(std::vector<AudioSessionPort> inputs) {
    std::lock_guard lock(mutex_);
    state_.inputs = std::move(inputs);
}

void AudioSession::setRouteForTesting(std::optional<AudioSessionRoute> route) {
    std::lock_guard lock(mutex_);
    state_.route = std::move(route);
}

void AudioSession::setActivationFailure(std::optional<Error> error, int count) {
    std::lock_guard lock(mutex_);
    state_.activationFailure = std::move(error);
    state_.activationFailures = count;
}

void AudioSession::setDeactivationFailure(std::optional<Error> error, int count) {
    std::lock_guard lock(mutex_);
    state_.deactivationFailure = std::move(error);
    state_.deactivationFailures = count;
}

void AudioSession::setCategoryFailure(std::optional<Error> error) {
    std::lock_guard lock(mutex_);
    state_.categoryFailure = std::move(error);
}

void AudioSession::setPreferredInputFailure(std::optional<Error> error) {
    std::lock_guard lock(mutex_);
    state_.preferredInputFailure = std::move(error);
}

int AudioSession::activationCount() const {
    std::lock_guard lock(mutex_);
    return state_.activations;
}

int AudioSession::deactivationCount() const {
    std::lock_guard lock(mutex_);
    return state_.deactivations;
}

Dictionary AudioSession::routeDictionary(const AudioSessionRoute& route) {
    Array inputs(route.inputs.begin(), route.inputs.end());
    Array outputs(route.outputs.begin(), route.outputs.end());
    Dictionary out;
    out["inputs"] = Value(std::move(inputs));
    out["outputs"] = Value(std::move(outputs));
    return out;
}

AudioSessionRoute AudioSession::routeFromDictionary(const Value& value) {
    AudioSessionRoute route;
    for (const Value& port : value["inputs"].array()) {
        route.inputs.push_back(port.string());
    }
    for (const Value& port : value["outputs"].array()) {
        route.outputs.push_back(port.string());
    }
    return route;
}

RecordPermission AudioSession::recordPermission() const {
    std::lock_guard lock(mutex_);
    return state_.permission;
}

// A request settles an undetermined permission even without a handler; once settled, later
// requests leave it alone. The handler is queued, not run inside this call, and gets the answer as
// it stood at the request.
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

// Beginning makes the session inactive without counting a deactivation, and setActive(true) then
// fails until the end is simulated. Ending does not reactivate it; that takes another
// setActive(true).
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

// The route is read now, so a test that changes the route first should save the old one and pass
// it to the overload.
void AudioSession::simulateRouteChange(long reason) { simulateRouteChange(reason, currentRoute()); }

void AudioSession::simulateRouteChange(long reason, const AudioSessionRoute& previous) {
    Dictionary info;
    info[kRouteChangeReasonKey] = Value(static_cast<long long>(reason));
    info[kRouteChangePreviousRouteKey] = Value(routeDictionary(previous));
    NotificationCenter::defaultCenter().post(kRouteChangeNotification, this, std::move(info));
}

void AudioSession::simulateMediaServicesLost() {
    {
        std::lock_guard lock(mutex_);
        state_.active = false;
    }
    NotificationCenter::defaultCenter().post(kMediaServicesWereLostNotification, this);
}

// Changes no state: a session made inactive by simulateMediaServicesLost stays so until
// setActive(true) succeeds.
void AudioSession::simulateMediaServicesReset() {
    NotificationCenter::defaultCenter().post(kMediaServicesWereResetNotification, this);
}

void AudioSession::simulateSilenceSecondaryAudioHint(bool began) {
    Dictionary info;
    info[kSilenceSecondaryAudioHintTypeKey] = Value(began ? 1LL : 0LL);
    NotificationCenter::defaultCenter().post(kSilenceSecondaryAudioHintNotification, this, std::move(info));
}

AudioSession::ReportValues AudioSession::reportValues() const { return ReportValues{}; }

} // namespace platform

namespace {
[[maybe_unused]] const bool kAudioSessionResetRegistered = platform::ResetRegistry::add(&platform::AudioSession::resetForTesting);
} // namespace
