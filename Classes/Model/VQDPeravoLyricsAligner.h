#pragma once

#include "Classes/Model/VQDPeravoLyricsAlignerDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/media/MediaItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Timer;
}
class PeravoTrack;
class VQDMediaContainer;

// Follows a song's time-synchronised lyrics: holds the track, whether and why the lyrics can
// follow the song (alignment state), what is being fetched (lookup state) and the listeners, and
// while aligned tells every listener the alignment time eight times a second. Where the time
// comes from is each subclass's. Made with create<T>(...). Main thread only.
class VQDPeravoLyricsAligner : public std::enable_shared_from_this<VQDPeravoLyricsAligner> {
public:
    static constexpr std::int64_t kAlignmentUnknown = 1;
    static constexpr std::int64_t kAlignmentNoAlignmentDRM = 2;
    static constexpr std::int64_t kAlignmentNoAlignmentCloud = 3;
    static constexpr std::int64_t kAlignmentNotFound = 4;
    static constexpr std::int64_t kAlignmentAligned = 5;
    static constexpr std::int32_t kLookupIdle = 1;
    static constexpr std::int32_t kLookupRecording = 2;
    static constexpr std::int32_t kLookupSearching = 3;
    static constexpr double kLiveAlignmentInterval = 0.125;

    // Builds the aligner, then derives its alignment state and starts following the
    // application's activity.
    template <typename T, typename... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto aligner = std::make_shared<T>(std::forward<Args>(args)...);
        aligner->didCreate();
        return aligner;
    }

    explicit VQDPeravoLyricsAligner(const std::shared_ptr<VQDMediaContainer>& container);
    virtual ~VQDPeravoLyricsAligner();
    VQDPeravoLyricsAligner(const VQDPeravoLyricsAligner&) = delete;
    VQDPeravoLyricsAligner& operator=(const VQDPeravoLyricsAligner&) = delete;

    virtual void run() {}
    virtual void stop() {}
    virtual void updateAlignmentState() {}
    virtual double alignmentTime() { return 0; }
    virtual bool isTypeOMR() const { return false; }
    // A manual re-sync, for the aligners that can do one.
    virtual void doOMRManualRealignment() {}

    void addListener(const std::shared_ptr<VQDPeravoLyricsAlignerDelegate>& listener);
    void removeListener(const std::shared_ptr<VQDPeravoLyricsAlignerDelegate>& listener);
    std::size_t listenerCount();
    void runLiveAlignment();
    void stopLiveAlignment();
    bool isLiveAlignmentRunning() const { return liveTimer_ != nullptr; }
    // Takes the given track's aligned lyrics (or the track itself when there is none yet), then
    // derives the alignment state afresh.
    void mergeWithVersefallTrack(const std::shared_ptr<PeravoTrack>& track);

    const std::shared_ptr<PeravoTrack>& track() const { return track_; }
    const std::shared_ptr<const platform::MediaItem>& item() const { return item_; }
    bool isRunning() const { return isRunning_; }
    void setIsRunning(bool running);
    std::int64_t alignmentState() const { return alignmentState_; }
    void setAlignmentState(std::int64_t state);
    std::int32_t lookupState() const { return lookupState_; }
    void setLookupState(std::int32_t state);
    bool trackDidFinish() const { return trackDidFinish_; }

    static std::optional<std::string> alignmentStateString(std::int64_t state);
    static std::optional<std::string> lookupStateString(std::int32_t state);
    std::string description() const;

protected:
    void setTrackDidFinish(bool finished) { trackDidFinish_ = finished; }
    // After creation, once the aligner is shared: where a subclass starts observing.
    virtual void didCreateAligner() {}
    void handleBecomeActive();
    void handleResignActive();
    // Sends to each listener of a copy of the list, dropping released ones first.
    void tellListeners(const std::function<void(VQDPeravoLyricsAlignerDelegate&)>& message);

    std::shared_ptr<PeravoTrack> track_;
    std::shared_ptr<const platform::MediaItem> item_;
    platform::SequenceChecker mainSequence_;

private:
    void didCreate();
    std::vector<std::shared_ptr<VQDPeravoLyricsAlignerDelegate>> liveListeners();

    bool isRunning_ = false;
    std::int64_t alignmentState_ = kAlignmentUnknown;
    std::int32_t lookupState_ = kLookupIdle;
    bool trackDidFinish_ = false;
    bool savedState_ = false;
    std::shared_ptr<platform::Timer> liveTimer_;
    std::vector<std::weak_ptr<VQDPeravoLyricsAlignerDelegate>> listeners_;
    std::vector<platform::ScopedObserver> activityObservers_;
};
