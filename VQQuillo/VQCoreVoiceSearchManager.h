/*
 * Declares the object that joins listening, searching and speaking under one state value. Host
 * calls enter through the public methods, while detector events and query results come back
 * through the two delegate interfaces it implements. Data shared between threads is split three
 * ways: atomics for single values, mutex_ for the language code, pointers, options and handler
 * that other threads read, and the work queue alone for the pending speech locks. Starting to
 * listen, search or speak returns nothing; the outcome arrives through the handlers passed in.
 */
#pragma once

#include "VQQuillo/QuilloVoiceSearchQuery.h"
#include "VQQuillo/VQAudioDestination.h"
#include "VQQuillo/VQCoreVoiceSearchInitializationOptions.h"
#include "VQQuillo/VQCoreVoiceSearchListeningOptions.h"
#include "VQQuillo/VQCoreVoiceSearchPendingSpeechLock.h"
#include "VQQuillo/VQDAudioEventDetectorDelegate.h"
#include "platform/foundation/NotificationCenter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QuilloDataCommandResult;
class VQDAudioEventDetector;

inline constexpr const char* VQCoreVoiceSearchManagerDidWaitNotification = "VQCoreVoiceSearchManagerDidWaitNotification";

// What can be spoken: a command result, or a dictionary with a "SpokenResponse".
using VQSpeakableResult = std::variant<std::shared_ptr<QuilloDataCommandResult>, platform::Value>;
// True when the host speaks the result itself.
using VQSpeechHandler = std::function<bool(const VQSpeakableResult& result)>;

// The one engine behind every voice search: the listening state machine (None, Ready,
// Recording, Searching, Speaking), the audio event detector fed by the audio manager, at most
// one voice query at a time, cues, and spoken answers. Every state change runs on the work
// queue and is announced on the main queue; a second queue runs only while the state is Ready,
// which is how a search asked for while busy waits (at most 2.5 s) for Ready.
class VQ_EXPORT VQCoreVoiceSearchManager : public VQDAudioEventDetectorDelegate,
                                           public QuilloVoiceSearchQueryDelegate,
                                           public std::enable_shared_from_this<VQCoreVoiceSearchManager> {
public:
    using CompletionHandler = std::function<void(const std::optional<platform::Error>& error)>;
    static constexpr const char* kStartCue = "quillo_start";
    static constexpr const char* kStopCue = "quillo_stop";
    static constexpr double kReadyTimeout = 2.5;
    static constexpr double kRenderRestartInterval = 5.0;
    // The four characters are packed into one number, first character highest: 0x21707269 is
    // 561017449.
    static constexpr long kInsufficientPriority = 561017449; // "!pri"
    static constexpr long kRenderFailure = -10876;

    static std::shared_ptr<VQCoreVoiceSearchManager> instance();
    static void resetForTesting();
    // Public, but shared_from_this works only on an object already owned by a shared_ptr; on one
    // made on the stack it throws std::bad_weak_ptr.
    VQCoreVoiceSearchManager();
    ~VQCoreVoiceSearchManager() override;

    // A snapshot: the work queue may change the state right after the load, so a decision that
    // must still hold when acted on belongs on that queue.
    unsigned long state() const { return state_.load(); }
    bool enableHotPhrase() const { return enableHotPhrase_.load(); }
    // Stores the flag and does nothing else: this call alone neither starts nor stops the
    // detector.
    void setEnableHotPhrase(bool value) { enableHotPhrase_ = value; }
    std::string currentLanguageCode() const;
    void setCurrentLanguageCode(std::string code);
    // The current query, or the last one.
    std::shared_ptr<QuilloVoiceSearchQuery> query() const;
    // The caller shares ownership, so the detector it received stays valid even if detector_ is
    // replaced meanwhile.
    std::shared_ptr<VQDAudioEventDetector> detector() const;

    void setHotPhraseListeningOption(bool enable);
    void initializeWithOptions(std::shared_ptr<VQCoreVoiceSearchInitializationOptions> options);
    void startListeningWithOptions(std::shared_ptr<VQCoreVoiceSearchListeningOptions> options, CompletionHandler completion,
                                   bool useMixingFallback = true);
    void stopListeningWithCompletionHandler(CompletionHandler completion);
    // The references are good only during this call, while the search may wait for Ready, so
    // whatever it needs later has to be copied first.
    void startVoiceSearch(const std::string& endPointURL, const std::map<std::string, std::string>& headers,
                          const std::string& requestID, const std::string& userID, const std::string& clientID,
                          const std::string& clientKey, const std::string& timestamp,
                          const std::optional<platform::Data>& jsonHeaderData,
                          std::shared_ptr<VQCoreVoiceSearchSearchOptions> options, QuilloVoiceSearchUpdateHandler updateHandler,
                          VQSpeechHandler speechHandler, QuilloVoiceSearchResponseHandler responseHandler);
    void writeRawAudioData(VQAudioData data);
    void stopVoiceSearch();
    // An empty optional means that no reason was given, which is distinct from an empty string.
    void cancelVoiceSearchWithReason(const std::optional<std::string>& reason);

    // The completion may be left out. Calling an empty std::function throws
    // std::bad_function_call, so it has to be tested before use.
    void speakCommandResult(VQSpeakableResult result, VQSpeechHandler speechHandler, std::function<void()> completion = {});
    void stopSpeaking();
    // Dropping the returned pointer does not release the lock, because its expiry action holds it
    // too; it stays locked until unlock or the expiry.
    std::shared_ptr<VQCoreVoiceSearchPendingSpeechLock> acquirePendingSpeechLock();

    // Detector and query callbacks.
    void eventDetectorDidReceiveAudioEvent(VQDAudioEventDetector* detector, unsigned long event) override;
    // The raw pointer carries no ownership, so work queued from here needs a shared_ptr of its own
    // to keep the query alive.
    void quilloVoiceSearchQueryDidEndRecording(QuilloVoiceSearchQuery* query) override;
    platform::Error replaceQuilloVoiceSearchQueryError(const platform::Error& error) override;
    void quilloVoiceSearchQueryDidComplete(QuilloVoiceSearchQuery* query,
                                           const std::shared_ptr<QuilloDataCommandResult>& commandResult,
                                           const std::optional<platform::Error>& error) override;

    static platform::Error wrappedErrorForError(const platform::Error& error);

private:
    // Work queue only.
    void changeStateTo(unsigned long state);
    void auditStateChange(unsigned long from, unsigned long to) const;
    void updateDetection();
    void syncWithAudioManager();
    void deactivate();
    void normalReturnToReady();
    void cancelReturnToReady();
    void stopEverythingToEndState(unsigned long endState, bool isCancel);
    // The block can run long after the caller has returned, so it must own what it captures and
    // hold no references to locals.
    void executeAfterTimeoutOrWhenReady(double timeout, std::function<void()> block);
    // The struct keyword inside the parameter declares the type at namespace scope, and a
    // shared_ptr to an incomplete type is enough here, so this header needs no definition of it.
    void launch(const std::shared_ptr<struct VQVoiceSearchLaunch>& launch);
    void internalSpeakCommandResult(const VQSpeakableResult& result, const VQSpeechHandler& speechHandler,
                                    std::function<void()> completion);
    void tryConcludeSpeaking();
    void tryReturnToReadyAfterSpeechLockExpiry();
    bool isWaitingOnPendingSpeech() const;
    // Passing the old detector as a shared_ptr keeps it alive at least until this step has ended.
    void finishListeningStart(const std::optional<platform::Error>& error,
                              std::shared_ptr<VQCoreVoiceSearchListeningOptions> options, CompletionHandler completion,
                              bool useMixingFallback, std::shared_ptr<VQDAudioEventDetector> oldDetector);
    void applicationWillResignActive();
    void audioManagerRenderDidFail(const platform::Notification& notification);
    std::string stopSearchState() const;
    void addNotificationHandlers();

    std::shared_ptr<platform::DispatchQueue> queue_;
    std::shared_ptr<platform::DispatchQueue> onlyWhenReadyQueue_;
    std::atomic<unsigned long> state_{0};
    std::atomic<bool> enableHotPhrase_{true};
    std::atomic<bool> audioDetected_{false};
    std::atomic<bool> restartingDueToRenderFailure_{false};
    // The initial -1 lies below any real uptime, so it cannot be mistaken for the time of a
    // restart.
    std::atomic<double> lastRestartDueToRenderFailureUptime_{-1};
    std::vector<platform::ObserverToken> observers_;

    // Mutable so that const getters can lock it. It is not recursive: code holding it must not
    // call a method that takes it again.
    mutable std::mutex mutex_; // the fields below, read from other threads
    std::string currentLanguageCode_;
    std::shared_ptr<QuilloVoiceSearchQuery> query_;
    std::shared_ptr<VQDAudioEventDetector> detector_;
    std::shared_ptr<VQCoreVoiceSearchInitializationOptions> initializationOptions_ =
        std::make_shared<VQCoreVoiceSearchInitializationOptions>();
    // Starts null, unlike the initialization and search options, which begin as default objects,
    // so readers must allow for null.
    std::shared_ptr<VQCoreVoiceSearchListeningOptions> listeningOptions_;
    std::shared_ptr<VQCoreVoiceSearchSearchOptions> searchOptions_ = std::make_shared<VQCoreVoiceSearchSearchOptions>();
    VQSpeechHandler speechHandler_;
    // Work queue only.
    std::vector<std::shared_ptr<VQCoreVoiceSearchPendingSpeechLock>> pendingSpeechLocks_;
};
