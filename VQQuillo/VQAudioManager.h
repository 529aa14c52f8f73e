#pragma once

#include "VQQuillo/VQAudioDestination.h"
#include "VQQuillo/VQAudioMultiplexerQ.h"
#include "VQQuillo/VQAudioRecordingManager.h"
#include "VQQuillo/VQAudioResampler.h"
#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioSession.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Posted on the main queue; each value is its own name. Payloads ride in the user info under
// VQNotificationObjectKey: the error (a dictionary of "domain", "code", "description") for a
// render failure, the level (a real) for a level report.
inline constexpr const char* VQAudioManagerDidStartNotification = "VQAudioManagerDidStartNotification";
inline constexpr const char* VQAudioManagerWillStopNotification = "VQAudioManagerWillStopNotification";
inline constexpr const char* VQAudioManagerRenderDidFailNotification = "VQAudioManagerRenderDidFailNotification";
inline constexpr const char* VQAudioManagerDidDetectLevelNotification = "VQAudioManagerDidDetectLevelNotification";
inline constexpr const char* VQAudioManagerDidDetectAudioNotification = "VQAudioManagerDidDetectAudioNotification";

enum VQAudioManagerState : unsigned {
    VQAudioManagerStateStopped = 0,
    VQAudioManagerStateStarting = 1,
    VQAudioManagerStateListening = 2,
    VQAudioManagerStateStopping = 3,
};

inline constexpr long VQAudioManagerErrorPermissionDenied = 1;
inline constexpr long VQAudioManagerErrorBackground = 2;

// The SDK's owner of the audio session and of capture. Each start builds the chain
//   recording manager -> resampler (capture rate to output rate) -> fan-out -> destinations
// anew; destinations outlive stops. In microphone mode it sets up and activates the session
// and follows application and session events; in raw mode the host owns the session and feeds
// PCM through writeRawAudioData(). State changes, chain work, destinations, raw buffers and
// cue sounds run in order on its ".audiomanager" queue; completions and notifications come on
// the main queue. The start gate and a stop wait for the main thread: nothing on the main
// thread may wait for this queue.
class VQ_EXPORT VQAudioManager : public VQAudioRecordingManagerDelegate, public std::enable_shared_from_this<VQAudioManager> {
public:
    using CompletionHandler = std::function<void(std::optional<platform::Error> error)>;

    static std::shared_ptr<VQAudioManager> instance();
    static void resetForTesting();

    VQAudioManager();
    ~VQAudioManager() override;

    // Before listening starts, on the caller's thread.
    void configureWithPreferredInputSampleRate(double preferredInputSampleRate, double preferredOutputSampleRate,
                                               bool captureFrequencySpectrum, bool useFacetimeMicrophone, bool allowBluetooth,
                                               bool rawMode);

    void startListeningWithCompletionHandler(CompletionHandler completionHandler);
    void stopListeningWithCompletionHandler(CompletionHandler completionHandler);
    void stopListeningWithCompletionHandlerReason(CompletionHandler completionHandler, const std::string& reason);
    // A stop that starts listening again when the application becomes active.
    void suspendListeningWithCompletionHandler(CompletionHandler completionHandler);
    void pauseListeningForExitWithCompletionHandler(CompletionHandler completionHandler);
    void resumeListeningWithCompletionHandler(CompletionHandler completionHandler);

    // Queued. Registered twice, a destination is stored twice; one removal removes both.
    void addAudioDestination(std::shared_ptr<VQAudioDestination> destination);
    void removeAudioDestination(std::shared_ptr<VQAudioDestination> destination);
    // Raw mode: PCM at the preferred input rate; queued; nothing happens while not listening.
    void writeRawAudioData(VQAudioData data);

    std::optional<platform::Error> setCategoryForAudioSession(const std::string& category);
    // At once on the caller's thread when decided, else on the main queue once the user answers.
    void requestPermissionsWithCompletionHandler(std::function<void(bool granted)> completionHandler);

    bool isListening() const { return state() == VQAudioManagerStateListening; }
    VQAudioManagerState state() const { return state_.load(); }
    bool permissionDenied() const;
    platform::RecordPermission recordPermission() const;
    float magnitudeThreshold() const;
    float magnitudeMaximum() const;
    std::string currentAudioCategory() const;
    bool currentAudioCategoryAllowsRecording() const;
    double hardwareSampleRate() const;
    double outputSampleRate() const;
    double operatingInputSampleRate() const { return operatingInputSampleRate_.load(); }
    double preferredOutputSampleRate() const { return preferredOutputSampleRate_.load(); }
    bool captureFrequencySpectrum() const { return captureFrequencySpectrum_.load(); }
    bool rawMode() const { return rawMode_.load(); }
    bool restartOnActive() const { return restartOnActive_.load(); }
    std::shared_ptr<VQAudioRecordingManager> recordingManager() const;
    // A copy of the registered destinations, taken on the queue.
    std::vector<std::shared_ptr<VQAudioDestination>> audioDestinations();

    // Cue sounds, on the queue. Players exist only while listening; names are remembered.
    bool hasCachedAudioFileName(const std::string& name);
    void cacheAudioWithFileName(const std::string& name);
    void cacheAudioWithFileNameFileType(const std::string& name, const std::string& fileType,
                                        std::function<void()> completion = {});
    void cacheAudioWithFilePath(const std::optional<std::string>& path, const std::string& name,
                                std::function<void()> completion = {});
    void playCachedAudioWithFileName(const std::string& name, bool autoRepeat = false);
    void stopCachedAudioPlayback();
    void clearCachedAudio();
    // Waits on the queue.
    std::shared_ptr<platform::AudioPlayer> currentPlayer();
    std::shared_ptr<platform::AudioPlayer> cachedPlayer(const std::string& name);

    // Recording manager delegate.
    void audioRecordingManagerRenderDidFailWithError(VQAudioRecordingManager* manager, const platform::Error& error) override;
    void audioRecordingManagerDidDetectLevel(VQAudioRecordingManager* manager, double level, double sum) override;

    // Application, session and speech events (microphone mode; the speech finish in both modes).
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void audioSessionInterruption(const platform::Notification& notification);
    void audioSessionRouteChange(const platform::Notification& notification);
    void audioSessionMediaServicesWereLost();
    void audioSessionMediaServicesWereReset();
    void speechManagerDidFinishSpeaking();

    static std::string routeChangeReasonName(long reason);
    static std::string routeDescription(const platform::AudioSessionRoute& route);

private:
    enum class EventStop { None, Interruption, MediaServices };

    void stopListening(CompletionHandler completionHandler, const std::string& reason, bool restart,
                       EventStop cause = EventStop::None);
    void startGate(CompletionHandler completionHandler);
    void startWork(CompletionHandler completionHandler);
    void failStart(const platform::Error& error, CompletionHandler completionHandler);
    void stopWork(CompletionHandler completionHandler, const std::string& reason);
    void finishStop(std::optional<platform::Error> recorderError, CompletionHandler completionHandler);
    std::optional<platform::Error> applySessionSettings();
    void tearDownChain();
    void addNotificationHandlers();
    void removeNotificationHandlers();
    void rebuildCachedAudio();
    void loadPlayer(const std::optional<std::string>& path, const std::string& name, std::function<void()> completion);
    static void complete(const CompletionHandler& handler, std::optional<platform::Error> error);

    std::shared_ptr<platform::DispatchQueue> queue_;
    std::atomic<VQAudioManagerState> state_{VQAudioManagerStateStopped};

    std::atomic<double> preferredInputSampleRate_{0};
    std::atomic<double> operatingInputSampleRate_{0};
    std::atomic<double> preferredOutputSampleRate_{0};
    std::atomic<bool> captureFrequencySpectrum_{false};
    std::atomic<bool> rawMode_{false};
    std::atomic<bool> useFacetimeMicrophone_{false};
    std::atomic<bool> allowBluetooth_{false};
    std::atomic<bool> restartOnActive_{false};

    mutable std::mutex recorderMutex_;
    std::shared_ptr<VQAudioRecordingManager> recordingManager_;

    // Only on queue_.
    std::vector<std::shared_ptr<VQAudioDestination>> audioDestinations_;
    std::shared_ptr<VQAudioResampler> resampler_;
    std::shared_ptr<VQAudioMultiplexerQ> multiplexer_;
    std::set<std::string> cachedFileNames_;
    std::map<std::string, std::shared_ptr<platform::AudioPlayer>> cachedPlayers_;
    std::shared_ptr<platform::AudioPlayer> currentPlayer_;
    CompletionHandler stopSpeakingHandler_;
    bool stopSpeakingWaits_ = false;
    // Which event stopped a running listen, so that only its end starts listening again.
    EventStop eventStop_ = EventStop::None;

    std::vector<platform::ObserverToken> observers_;
};
