#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <map>
#include <optional>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

enum class RecordPermission { Undetermined, Denied, Granted };

struct AudioSessionRoute {
    std::vector<std::string> inputs;  // port types: "MicrophoneBuiltIn", "BluetoothHFP"
    std::vector<std::string> outputs; // "Speaker", "BluetoothHFP"
    bool operator==(const AudioSessionRoute&) const = default;
};

// One of a port's microphones (front, back, bottom of the device).
struct AudioSessionDataSource {
    std::string name;
    std::string orientation; // "Front", "Back", "Bottom"
    bool operator==(const AudioSessionDataSource&) const = default;
};

// An input the hardware offers, with its data sources.
struct AudioSessionPort {
    std::string portType;
    std::string portName;
    std::vector<AudioSessionDataSource> dataSources;
    bool operator==(const AudioSessionPort&) const = default;
};

// The process's audio session: what the application asks of the sound hardware (category, mode,
// options, active state), the route in use and the microphone permission. Interruptions and
// route changes arrive as notifications. Tests drive the hardware side through the simulate
// and set calls and call resetForTesting() afterwards.
class AudioSession {
public:
    static constexpr const char* kCategoryAmbient = "Ambient";
    static constexpr const char* kCategoryPlayback = "Playback";
    static constexpr const char* kCategoryRecord = "Record";
    static constexpr const char* kCategoryPlayAndRecord = "PlayAndRecord";
    static constexpr const char* kModeDefault = "Default";
    static constexpr const char* kModeMeasurement = "Measurement";

    enum Option : unsigned {
        MixWithOthers = 1u << 0,
        DuckOthers = 1u << 1,
        AllowBluetooth = 1u << 2,
        DefaultToSpeaker = 1u << 3,
    };

    // Object: the session. "InterruptionTypeKey": 1 began, 0 ended.
    static constexpr const char* kInterruptionNotification = "AudioSessionInterruptionNotification";
    static constexpr const char* kInterruptionTypeKey = "InterruptionTypeKey";
    // Object: the session. "RouteChangeReasonKey": an integer reason from the hardware.
    static constexpr const char* kRouteChangeNotification = "AudioSessionRouteChangeNotification";
    static constexpr const char* kRouteChangeReasonKey = "RouteChangeReasonKey";
    static constexpr const char* kPortBuiltInMic = "MicrophoneBuiltIn";
    static constexpr const char* kPortBluetoothHFP = "BluetoothHFP";
    static constexpr const char* kPortSpeaker = "Speaker";
    static constexpr const char* kPortLineIn = "LineIn";
    static constexpr const char* kPortHeadsetMic = "HeadsetMic";
    static constexpr const char* kPortBuiltInReceiver = "Receiver";
    static constexpr const char* kPortBluetoothA2DP = "BluetoothA2DPOutput";
    static constexpr const char* kPortBluetoothLE = "BluetoothLE";
    static constexpr const char* kOrientationFront = "Front";
    static constexpr const char* kOrientationBack = "Back";
    static constexpr const char* kOrientationBottom = "Bottom";
    // "RouteChangePreviousRouteKey": the route before, a dictionary of "inputs" and "outputs".
    static constexpr const char* kRouteChangePreviousRouteKey = "RouteChangePreviousRouteKey";
    // Object: the session. The sound server went away; every session setting is lost.
    static constexpr const char* kMediaServicesWereLostNotification = "AudioSessionMediaServicesWereLostNotification";
    // Object: the session. The sound server is back.
    static constexpr const char* kMediaServicesWereResetNotification = "AudioSessionMediaServicesWereResetNotification";

    // Object: the session. "SilenceSecondaryAudioHintTypeKey": 1 began, 0 ended.
    static constexpr const char* kSilenceSecondaryAudioHintNotification = "AudioSessionSilenceSecondaryAudioHintNotification";
    static constexpr const char* kSilenceSecondaryAudioHintTypeKey = "SilenceSecondaryAudioHintTypeKey";

    // What a diagnostic report of the session shows beyond the settings above: this machine's
    // mono input and stereo output, at the hardware rate.
    struct ReportValues {
        double inputGain = 1.0;
        bool inputAvailable = true;
        double preferredSampleRate = 0; // none asked for
        double preferredIOBufferDuration = 0;
        long preferredInputChannels = 1;
        long preferredOutputChannels = 2;
        long maximumInputChannels = 1;
        long maximumOutputChannels = 2;
        long inputChannels = 1;
        long outputChannels = 2;
        double outputVolume = 1.0;
        double inputLatency = 0;
        double outputLatency = 0;
        double IOBufferDuration = 0.02;
    };
    ReportValues reportValues() const;

    static AudioSession& sharedInstance();
    static void resetForTesting();

    Status setCategory(const std::string& category, const std::string& mode, unsigned options);
    std::string category() const;
    std::string mode() const;
    unsigned categoryOptions() const;

    // Fails while an interruption is in progress, as the hardware refuses it then.
    Status setActive(bool active);
    bool isActive() const;

    AudioSessionRoute currentRoute() const;
    double sampleRate() const; // the hardware rate in Hz

    // The inputs the hardware offers; the built-in microphone always, with three data sources.
    std::vector<AudioSessionPort> availableInputs() const;
    // Fails for a port type that is not available.
    Status setPreferredInput(const std::string& portType);
    std::string preferredInput() const;
    // Fails for a port or data source that is not available.
    Status setPreferredDataSource(const std::string& portType, const std::string& dataSourceName);
    std::string preferredDataSource(const std::string& portType) const;
    // True sends receiver output to the speaker; false undoes it.
    Status overrideOutputToSpeaker(bool speaker);
    bool isOutputOverriddenToSpeaker() const;

    RecordPermission recordPermission() const;
    // Asks once: an undetermined permission takes the answer set for the "user"; the handler runs
    // on the main queue with whether recording is granted.
    void requestRecordPermission(std::function<void(bool)> handler);

    bool isOtherAudioPlaying() const;
    // True while another application plays primary audio, which ours should not talk over.
    bool secondaryAudioShouldBeSilencedHint() const;

    // Hardware and user side, for tests and the command line.
    void setRecordPermission(RecordPermission permission);
    void setPermissionRequestAnswer(bool grant);
    void setOtherAudioPlaying(bool playing);
    void setBluetoothInputAvailable(bool available);
    void setSampleRate(double rate);
    void simulateInterruption(bool began);
    // Posts the change with the current route as the previous one.
    void simulateRouteChange(long reason);
    void simulateRouteChange(long reason, const AudioSessionRoute& previous);
    void simulateMediaServicesLost();
    void simulateMediaServicesReset();
    void simulateSilenceSecondaryAudioHint(bool began);
    void setAvailableInputs(std::vector<AudioSessionPort> inputs);
    // Replaces the route the hardware reports (absent: derived from category and Bluetooth).
    void setRouteForTesting(std::optional<AudioSessionRoute> route);
    // The next calls of setActive(true), or of setActive(false), fail with the error; a count
    // limits how many in a row (negative: all).
    void setActivationFailure(std::optional<Error> error, int count = -1);
    void setDeactivationFailure(std::optional<Error> error, int count = -1);
    void setCategoryFailure(std::optional<Error> error);
    void setPreferredInputFailure(std::optional<Error> error);
    int activationCount() const;   // successful setActive(true) calls
    int deactivationCount() const; // successful setActive(false) calls

    static Dictionary routeDictionary(const AudioSessionRoute& route);
    static AudioSessionRoute routeFromDictionary(const Value& value);

private:
    AudioSessionRoute routeLocked() const;

    struct State {
        std::string category = kCategoryAmbient;
        std::string mode = kModeDefault;
        unsigned options = 0;
        bool active = false;
        bool interrupted = false;
        // A desktop has no permission prompt: the microphone is granted unless a test says not.
        RecordPermission permission = RecordPermission::Granted;
        bool requestAnswer = true;
        bool otherAudioPlaying = false;
        bool bluetoothAvailable = false;
        double sampleRate = 44100;
        std::optional<std::vector<AudioSessionPort>> inputs;
        std::string preferredInput;
        std::map<std::string, std::string> preferredDataSources;
        bool speakerOverride = false;
        std::optional<AudioSessionRoute> route;
        std::optional<Error> activationFailure;
        int activationFailures = 0;
        std::optional<Error> deactivationFailure;
        int deactivationFailures = 0;
        std::optional<Error> categoryFailure;
        std::optional<Error> preferredInputFailure;
        int activations = 0;
        int deactivations = 0;
    };
    std::vector<AudioSessionPort> inputsLocked() const;

    mutable std::mutex mutex_;
    State state_;
};

} // namespace platform
