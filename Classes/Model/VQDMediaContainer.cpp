/*
 * Holds a track with copies of its title, artist and album, and completes its details from the
 * server. A run fetches the track's XML through a grabber, whose answer is parsed and merged into
 * the held track between a will-update and a did-update notification. Details can also be handed
 * in through updateWithTrack(). The run, stop and update calls belong to the main sequence, and
 * isRunning_ guards against overlapping runs.
 */
#include "Classes/Model/VQDMediaContainer.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/net/PeravoGrabber.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"

#include <cstdio>

// Accepts an answer that is a track itself or a list whose first item is one. Null for missing or
// unparsable bytes, an empty list or any other kind of item.
std::shared_ptr<PeravoTrack> VQDMediaContainer::trackOfAnswer(const std::optional<platform::Data>& bytes) {
    const auto object = VQDPeravoData::peravoObjectFromXmlData(bytes);
    if (!object) return nullptr;
    auto* item = std::get_if<std::shared_ptr<PeravoItem>>(&*object);
    if (!item || !*item) return nullptr;
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(*item)) return track;
    if (auto list = std::dynamic_pointer_cast<PeravoItemList>(*item); list && list->count() > 0)
        return std::dynamic_pointer_cast<PeravoTrack>(list->objectAtIndex(0));
    return nullptr;
}

VQDMediaContainer::VQDMediaContainer() : secureAPIHost_(PeravoGrabber::kServiceDomain) {}

std::shared_ptr<VQDMediaContainer> VQDMediaContainer::initWithItem(std::shared_ptr<PeravoItem> item) {
    auto container = std::make_shared<VQDMediaContainer>();
    container->item_ = item;
    // An item that is not a track is kept, but leaves track_ and the names unset.
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) container->setTrack(std::move(track));
    return container;
}

std::shared_ptr<VQDMediaContainer> VQDMediaContainer::initWithMediaItem(std::shared_ptr<const platform::MediaItem> mediaItem) {
    auto container = std::make_shared<VQDMediaContainer>();
    container->mediaItem_ = std::move(mediaItem);
    return container;
}

std::shared_ptr<VQDMediaContainer> VQDMediaContainer::initWithTrack(std::shared_ptr<PeravoTrack> track, double startTime,
                                                                    std::optional<std::string> searchId) {
    auto container = initWithItem(std::move(track));
    container->omrStartTime_ = startTime;
    container->omrSearchId_ = std::move(searchId);
    return container;
}

VQDMediaContainer::~VQDMediaContainer() {
    // The grabber holds its caller weakly: cancelling it now reports to no one.
    if (grabber_) grabber_->cancel();
}

// A host that names its port is used as it stands over plain http; one without gets https and port
// 443. So "host:8080" keeps 8080 and "host" becomes "host:443".
std::string VQDMediaContainer::secureAPIMethodURLString(const std::string& secureAPIHost, const std::string& method) {
    const bool namesPort = secureAPIHost.find(':') != std::string::npos;
    return (namesPort ? "http://" + secureAPIHost : "https://" + secureAPIHost + ":443") + "/v2/?method=" + method;
}

std::string VQDMediaContainer::infoLookupURLString(const PeravoTrack& track, const std::string& secureAPIHost) {
    // The ID comes from server XML: encoded like every other value, which leaves real IDs as they are.
    std::string url =
        secureAPIMethodURLString(secureAPIHost, "getTrack") + "&track_id=" + stringByURLEncoding(track.trackId().value_or(""));
    if (const auto& token = track.searchToken()) url += "&search_token=" + stringByURLEncoding(*token);
    if (const auto& station = track.station(); station && station->siteId())
        url += "&station_id=" + stringByURLEncoding(*station->siteId());
    return url;
}

void VQDMediaContainer::setTrack(std::shared_ptr<PeravoTrack> track) {
    track_ = std::move(track);
    refreshNames();
}

// The names are copies, so this must follow every change to track_. Without a track they keep
// their last values.
void VQDMediaContainer::refreshNames() {
    if (!track_) return;
    title_ = track_->title();
    artist_ = track_->artistName();
    album_ = track_->albumName();
}

// Needs both a start time above zero and a search ID: 12.5 with "abc" counts, 0 with "abc" does
// not.
bool VQDMediaContainer::hasOMRInfo() const { return omrStartTime_ > 0 && omrSearchId_ && !omrSearchId_->empty(); }

void VQDMediaContainer::runWithLookupCompletionBlock(bool lookup, Completion completion) {
    mainSequence_.checkCalledOnValidSequence();
    // A call during a run is ignored and its completion dropped. Completing does not clear
    // isRunning_; stop() does.
    if (isRunning_) return;
    runLookupCompletion_ = std::move(completion);
    isRunning_ = true;
    // Nothing to fetch, so the completion runs before this method returns.
    if (!track_ || track_->gotMoreInfo()) {
        callCompletion();
        return;
    }
    const std::string url = infoLookupURLString(*track_, secureAPIHost_);
    post(kVQDMediaContainerInfoLookupWillStartNotification);
    isUpdating_ = true;
    // Without a lookup the caller goes on at once, while isUpdating_ stays set until
    // updateWithTrack() brings the details.
    if (!lookup) {
        callCompletion();
        return;
    }
    grabber_ = PeravoGrabber::initWithUrl(url, shared_from_this());
}

void VQDMediaContainer::stop() {
    mainSequence_.checkCalledOnValidSequence();
    if (!isRunning_) return;
    // Cleared before the cancel, which calls back into grabberFinished(). The local copy below
    // keeps the grabber alive when that callback resets grabber_.
    isRunning_ = false;
    // The cancel reports at once without bytes, which drops the grabber.
    if (auto grabber = grabber_) grabber->cancel();
}

void VQDMediaContainer::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    mainSequence_.checkCalledOnValidSequence();
    // A late report from a grabber that is no longer the current one must not touch this run.
    if (grabber != grabber_) return;
    isUpdating_ = false;
    const auto& result = grabber->result();
    if (result && !result->empty()) {
        auto track = trackOfAnswer(result);
        // The block holds the container, so it lives until the update is done. If the answer held
        // no track, the update does nothing, but the notification and completion still follow.
        platform::DispatchQueue::main()->async([self = shared_from_this(), track] {
            self->finishUpdateWithTrack(track);
            self->post(kVQDMediaContainerInfoLookupDidCompleteNotification);
            self->callCompletion();
        });
    }
    grabber_.reset();
}

void VQDMediaContainer::updateWithTrack(const std::shared_ptr<PeravoTrack>& track) {
    mainSequence_.checkCalledOnValidSequence();
    isUpdating_ = false;
    // finishUpdateWithTrack() marks the track as fully informed. Putting the earlier flag back
    // means that details handed in this way do not stop a later run from asking the server: a
    // track that had false still has false.
    const bool hadMoreInfo = track_ && track_->gotMoreInfo();
    finishUpdateWithTrack(track);
    if (track_) track_->setGotMoreInfo(hadMoreInfo);
}

void VQDMediaContainer::finishUpdateWithTrack(const std::shared_ptr<PeravoTrack>& track) {
    // Refused only when both IDs are known and differ: "12" never takes the details of "13", but a
    // track without an ID is merged.
    if (!track) return;
    // Another track's details never rewrite this one (it may be the user's recognised song).
    if (track_ && track_->trackId() && track->trackId() && *track_->trackId() != *track->trackId()) return;
    post(kVQDMediaContainerTrackWillUpdateNotification);
    if (track_) {
        track_->mergeWithItem(track.get(), true);
        refreshNames();
    } else {
        // Takes over the passed object itself, so the flag set below also shows on the caller's
        // track.
        setTrack(track);
    }
    track_->setGotMoreInfo(true);
    post(kVQDMediaContainerTrackDidUpdateNotification);
}

void VQDMediaContainer::callCompletion() {
    if (auto completion = std::move(runLookupCompletion_)) {
        // A moved-from value need not be empty, so it is cleared by hand. Doing this before the
        // call makes the completion run once and lets it start a new run without losing that run's
        // completion.
        runLookupCompletion_ = nullptr;
        completion();
    }
}

// Sends the container as the object, so observers can tell which one changed.
void VQDMediaContainer::post(const char* name) { platform::NotificationCenter::defaultCenter().post(name, this); }

std::string VQDMediaContainer::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    char trackAddress[32];
    std::snprintf(trackAddress, sizeof trackAddress, "%p", static_cast<const void*>(track_.get()));
    return std::string("<VQDMediaContainer: ") + address + ">\n\tisRunning: " + (isRunning_ ? "YES" : "NO") +
           "\n\ttrack: " + trackAddress + "\n\ttitle: " + title_.value_or("(null)") +
           "\n\tartist: " + artist_.value_or("(null)") + "\n\talbum: " + album_.value_or("(null)");
}
