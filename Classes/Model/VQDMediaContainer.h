#pragma once

#include "Classes/net/PeravoGrabberDelegate.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/media/MediaItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoGrabber;
class PeravoItem;
class PeravoTrack;

inline constexpr const char* kVQDMediaContainerInfoLookupWillStartNotification =
    "kVQDMediaContainerInfoLookupWillStartNotification";
inline constexpr const char* kVQDMediaContainerInfoLookupDidCompleteNotification =
    "kVQDMediaContainerInfoLookupDidCompleteNotification";
inline constexpr const char* kVQDMediaContainerTrackWillUpdateNotification = "kVQDMediaContainerTrackWillUpdateNotification";
inline constexpr const char* kVQDMediaContainerTrackDidUpdateNotification = "kVQDMediaContainerTrackDidUpdateNotification";

// The song shown on a track page, in the players and in the lyrics views: a catalogue track, a
// song of the device library or another item. A catalogue track that lacks its details is looked
// up once ("getTrack") and the answer merged into that same track object, so every holder sees
// it. A container from a recognition also carries the recording's start and the search id.
// Notifications are posted with the container as object. Main thread only.
class VQDMediaContainer : public PeravoGrabberDelegate, public std::enable_shared_from_this<VQDMediaContainer> {
public:
    using Completion = std::function<void()>;

    static std::shared_ptr<VQDMediaContainer> initWithItem(std::shared_ptr<PeravoItem> item);
    static std::shared_ptr<VQDMediaContainer> initWithMediaItem(std::shared_ptr<const platform::MediaItem> mediaItem);
    static std::shared_ptr<VQDMediaContainer> initWithTrack(std::shared_ptr<PeravoTrack> track, double startTime,
                                                            std::optional<std::string> searchId);

    // The "getTrack" address of the track on the secure API host. A host that names its own port
    // (a local service) is spoken to in plain HTTP on that port.
    static std::string infoLookupURLString(const PeravoTrack& track, const std::string& secureAPIHost);
    // "https://host:443/v2/?method=", or "http://host:port/v2/?method=" for a host with a port.
    static std::string secureAPIMethodURLString(const std::string& secureAPIHost, const std::string& method);

    VQDMediaContainer();
    ~VQDMediaContainer() override;
    VQDMediaContainer(const VQDMediaContainer&) = delete;
    VQDMediaContainer& operator=(const VQDMediaContainer&) = delete;

    void run() { runWithLookup(true); }
    void runWithLookup(bool lookup) { runWithLookupCompletionBlock(lookup, nullptr); }
    // Starts the container's one run; ignored (the callback dropped) while a run is on. The
    // callback is called once the track is complete, or at once when there is nothing to look up.
    void runWithLookupCompletionBlock(bool lookup, Completion completion);
    void stop();
    // A track fetched elsewhere (the track page's own answer): merged, but the details still
    // count as not looked up.
    void updateWithTrack(const std::shared_ptr<PeravoTrack>& track);
    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

    const std::shared_ptr<PeravoItem>& item() const { return item_; }
    const std::shared_ptr<const platform::MediaItem>& mediaItem() const { return mediaItem_; }
    const std::shared_ptr<PeravoTrack>& track() const { return track_; }
    void setTrack(std::shared_ptr<PeravoTrack> track);
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& artist() const { return artist_; }
    const std::optional<std::string>& album() const { return album_; }
    bool isRunning() const { return isRunning_; }
    bool isUpdating() const { return isUpdating_; }
    double omrStartTime() const { return omrStartTime_; }
    void setOmrStartTime(double seconds) { omrStartTime_ = seconds; }
    const std::optional<std::string>& omrSearchId() const { return omrSearchId_; }
    void setOmrSearchId(std::optional<std::string> searchId) { omrSearchId_ = std::move(searchId); }
    bool hasOMRInfo() const;
    const std::shared_ptr<PeravoGrabber>& grabber() const { return grabber_; }
    // The secure API host of the lookup; the maker's host unless the run points elsewhere.
    const std::string& secureAPIHost() const { return secureAPIHost_; }
    void setSecureAPIHost(std::string host) { secureAPIHost_ = std::move(host); }

    std::string description() const;

private:
    void refreshNames();
    void finishUpdateWithTrack(const std::shared_ptr<PeravoTrack>& track);
    void callCompletion();
    void post(const char* name);

    std::shared_ptr<PeravoItem> item_;
    std::shared_ptr<const platform::MediaItem> mediaItem_;
    std::shared_ptr<PeravoTrack> track_;
    std::optional<std::string> title_, artist_, album_;
    bool isRunning_ = false;
    bool isUpdating_ = false;
    double omrStartTime_ = 0;
    std::optional<std::string> omrSearchId_;
    std::shared_ptr<PeravoGrabber> grabber_;
    Completion runLookupCompletion_;
    std::string secureAPIHost_;
    platform::SequenceChecker mainSequence_;
};
