#pragma once

#include "platform/foundation/Result.h"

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
    void simulateRouteChange(long reason);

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
    };

    mutable std::mutex mutex_;
    State state_;
};

} // namespace platform
