/*
 * Turns the offset and duration of a recognition's aligned lyrics into a start and an end on the
 * wall clock, and reads the lyrics position as the distance from that start. While running, a
 * timer compares the position with an expiry; once that has passed, realignWithType streams new
 * audio to the server, a delayed stop closes the upload, and fileStreamerDidComplete computes a
 * new start, end and expiry. trackStart_ and resyncStart_ are absolute moments, while
 * alignmentExpiry_ counts seconds of lyrics time, with -1 for none.
 */
#include "Classes/recognition/VQDPeravoOMRLyricsAligner.h"

#include "Classes/Model/PeravoAlignedLyrics.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/Model/VQUWatchTrack.h"
#include "Classes/Model/WatchVersefallSharedDataManager.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQSocketFileStreamer.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"

#include <cstdio>

namespace {

std::string sixDigits(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace

VQDPeravoOMRLyricsAligner::VQDPeravoOMRLyricsAligner(const std::shared_ptr<VQDMediaContainer>& container, double startTime,
                                                     std::optional<std::string> searchId, std::string searchHost,
                                                     std::shared_ptr<VQDAudioManager> audioManager)
    : VQDPeravoLyricsAligner(container), searchId_(std::move(searchId)), searchHost_(std::move(searchHost)),
      audioManager_(std::move(audioManager)) {
    // With startTime 1000, a lyrics offset of 42.5 and a duration of 200, recordingStart_ is
    // 1000.2, trackStart_ 957.7 and trackEnd_ 1157.7. startTime must be on the same scale as
    // now(). Without aligned lyrics, start and end are both recordingStart_.
    recordingStart_ = startTime + kRecordingLatency;
    const auto lyrics = track_ ? track_->lyricsAligned() : nullptr;
    trackStart_ = recordingStart_ - (lyrics ? lyrics->offset().value_or(0) : 0);
    trackEnd_ = trackStart_ + (lyrics ? lyrics->duration() : 0);
    alignmentExpiry_ = lyrics && lyrics->expiration() ? *lyrics->expiration() : -1;
    // When the clock reads 1006 in that example, elapsed is 48.3 and an expiry below 52.3 is
    // raised to 52.3. The -1 of lyrics without an expiry is raised as well, so they too become due
    // for a re-sync.
    const double elapsed = now() - trackStart_;
    // The first automatic re-sync is never sooner than this.
    if (alignmentExpiry_ - elapsed < kMinimumExpiryLead) alignmentExpiry_ = elapsed + kMinimumExpiryLead;
}

VQDPeravoOMRLyricsAligner::~VQDPeravoOMRLyricsAligner() {
    if (realignmentTimer_) realignmentTimer_->cancel();
    if (delayedStop_) delayedStop_->cancel();
    if (streamer_) {
        streamer_->setDelegate({});
        streamer_->cancel();
        if (audioManager_) audioManager_->cancelRecordingToAudioDestination(streamer_, nullptr);
    }
}

// The observers are registered here because weak_from_this() yields an empty pointer inside a
// constructor. Each handler locks the weak pointer first and does nothing once the aligner is
// gone.
void VQDPeravoOMRLyricsAligner::didCreateAligner() {
    std::weak_ptr<VQDPeravoLyricsAligner> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<VQDPeravoOMRLyricsAligner>(weak.lock()); };
    auto& center = platform::NotificationCenter::defaultCenter();
    recordObserver_ = platform::ScopedObserver(
        center, center.addObserver(kUserWillStartRecordingNotification, nullptr, [self](const platform::Notification&) {
            if (auto aligner = self()) aligner->handleUserWillRecord();
        }));
    lookupObserver_ = platform::ScopedObserver(center, center.addObserver(kVQDMediaContainerInfoLookupDidCompleteNotification,
                                                                          nullptr, [self](const platform::Notification&) {
                                                                              if (auto aligner = self())
                                                                                  aligner->handleInfoLookupCompleted();
                                                                          }));
}

double VQDPeravoOMRLyricsAligner::now() { return platform::Date::now().timeIntervalSinceReferenceDate(); }

// Despite the name, this turns true only after the end: with trackEnd_ at 1157.7 it holds from
// 1172.7 on.
bool VQDPeravoOMRLyricsAligner::willTrackFinishSoon() const { return now() >= trackEnd_ + kTrackEndGrace; }

double VQDPeravoOMRLyricsAligner::alignmentTime() {
    if (willTrackFinishSoon()) return trackEnd_ + kTrackEndGrace - trackStart_;
    return now() - trackStart_;
}

// Aligned lyrics win over everything else. Not found is set only once full lyrics or further
// information have arrived; until then the state stays as it was.
void VQDPeravoOMRLyricsAligner::updateAlignmentState() {
    if (!track_) return;
    if (track_->lyricsAligned())
        setAlignmentState(kAlignmentAligned);
    else if (track_->lyricsFull() || track_->gotMoreInfo())
        setAlignmentState(kAlignmentNotFound);
}

void VQDPeravoOMRLyricsAligner::run() {
    mainSequence_.checkCalledOnValidSequence();
    if (isRunning() || willTrackFinishSoon()) return;
    setIsRunning(true);
    if (alignmentState() != kAlignmentAligned) return;
    runLiveAlignment();
    if (!realignmentTimer_) {
        std::weak_ptr<VQDPeravoLyricsAligner> weak = weak_from_this();
        realignmentTimer_ = platform::RunLoop::main().schedule(
            kRealignmentCheckInterval,
            [weak] {
                if (auto self = std::static_pointer_cast<VQDPeravoOMRLyricsAligner>(weak.lock())) self->handleRealignmentTimer();
            },
            kRealignmentCheckInterval);
    }
}

// Leaves a re-sync that is under way alone: its streamer and delayed stop live on, and the answer
// can still move the anchor.
void VQDPeravoOMRLyricsAligner::stop() {
    mainSequence_.checkCalledOnValidSequence();
    if (!isRunning()) return;
    stopLiveAlignment();
    setIsRunning(false);
    stopRealignmentTimer();
}

void VQDPeravoOMRLyricsAligner::stopRealignmentTimer() {
    if (realignmentTimer_) realignmentTimer_->cancel();
    realignmentTimer_.reset();
}

// The track's end is checked first, so a song that is over is not recorded again. The test for a
// positive expiry keeps the -1 marker from counting as one already passed.
void VQDPeravoOMRLyricsAligner::handleRealignmentTimer() {
    if (willTrackFinishSoon()) {
        setAlignmentState(kAlignmentUnknown);
        stop();
    } else if (alignmentExpiry_ > 0 && alignmentExpiry_ < alignmentTime()) {
        // If this is refused because a recording is in progress, the expiry stays in place and the
        // next tick tries again.
        realignWithType(kResyncTypeAuto);
    }
}

std::string VQDPeravoOMRLyricsAligner::resyncURLString(const std::string& searchHost, const std::string& networkString,
                                                       const std::optional<std::string>& searchId, const std::string& type,
                                                       const std::optional<std::string>& token, double offset) {
    return VQAudioSearchTransaction::searchHostURLString(searchHost) +
           "/v2/?method=omrResync&type=identify&lang=all&recordsPerPage=7&interface=external&rate=" + sixDigits(0) +
           networkString + "&search_id=" + stringByURLEncoding(searchId.value_or("")) + "&key=" + stringByURLEncoding(type) +
           "&resyncToken=" + urlFullEncode(token.value_or("")) + "&offset=" + sixDigits(offset);
}

// The recording and the upload are set up on the main thread; only the capture start waits on
// the audio queue, so the aligner's own state never leaves the main thread.
void VQDPeravoOMRLyricsAligner::realignWithType(const std::string& type) {
    mainSequence_.checkCalledOnValidSequence();
    if (!audioManager_ || audioManager_->isRecording()) return;
    setLookupState(kLookupRecording);
    if (streamer_) dropStreamer(false);
    const auto lyrics = track_ ? track_->lyricsAligned() : nullptr;
    const std::string url = PeravoGrabber::updatePortForUrlString(
        resyncURLString(searchHost_, networkString_ ? networkString_() : std::string(), searchId_, type,
                        lyrics ? lyrics->token() : std::nullopt, resyncStart_ - recordingStart_));
    auto streamer = VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(
        url, {{"User-Agent", PeravoGrabber::defaultUserAgent()}});
    streamer->setDelegate(std::dynamic_pointer_cast<VQSocketFileStreamerDelegate>(shared_from_this()));
    streamer->setRetryDuration(kResyncRetryDuration);
    streamer->start();
    streamer_ = streamer;
    audioManager_->runBlockOnAudioQueue([manager = audioManager_, streamer] {
        manager->startSyncRecordingToAudioDestination(streamer, manager->musicEncodingOptions());
    });
    resyncStart_ = now();
    // Cleared so that the timer does not start another re-sync while this one is under way; only
    // an answer that carries an expiry sets it again.
    alignmentExpiry_ = -1;
    std::weak_ptr<VQDPeravoLyricsAligner> weak = weak_from_this();
    delayedStop_ = platform::RunLoop::main().schedule(kResyncRecordingDuration, [weak, streamer] {
        if (auto self = std::static_pointer_cast<VQDPeravoOMRLyricsAligner>(weak.lock()))
            self->stopRecordingWithStreamer(streamer);
    });
}

void VQDPeravoOMRLyricsAligner::stopRecordingWithStreamer(const std::shared_ptr<VQSocketFileStreamer>& streamer) {
    delayedStop_.reset();
    setLookupState(kLookupIdle);
    std::weak_ptr<VQDPeravoLyricsAligner> weak = weak_from_this();
    // The upload is closed from the completion handler rather than right after this call, so that
    // audio still delivered while the recording stops can go out first. streamer_ may have been
    // released by then, hence the check.
    audioManager_->stopRecordingToAudioDestination(streamer, [weak] {
        auto self = std::static_pointer_cast<VQDPeravoOMRLyricsAligner>(weak.lock());
        if (self && self->streamer_) self->streamer_->close();
    });
}

// Withdraws the pending stop and abandons the upload and its recording.
void VQDPeravoOMRLyricsAligner::dropStreamer(bool cancelRecording) {
    // Callers make sure that streamer_ is set. It exists only after realignWithType has found an
    // audio manager, so audioManager_ needs no check here.
    if (delayedStop_) delayedStop_->cancel();
    delayedStop_.reset();
    auto old = std::move(streamer_);
    streamer_.reset();
    if (cancelRecording)
        audioManager_->cancelRecordingToAudioDestination(old, nullptr);
    else
        audioManager_->stopRecordingToAudioDestination(old, nullptr);
    old->setDelegate({});
    old->cancel();
}

void VQDPeravoOMRLyricsAligner::handleUserWillRecord() {
    // The user's own recording ends the automatic re-syncs even when none is under way.
    // isRunning() is not changed, so the timer comes back only after stop() and a new run().
    stopRealignmentTimer();
    if (!streamer_) return;
    setLookupState(kLookupIdle);
    dropStreamer(true);
}

void VQDPeravoOMRLyricsAligner::handleInfoLookupCompleted() {
    // Replacing the observer with an empty one makes this a one-time step, the only one that sends
    // the full lyrics along.
    lookupObserver_ = platform::ScopedObserver();
    shareWithWatch(true);
}

void VQDPeravoOMRLyricsAligner::fileStreamerDidComplete(VQSocketFileStreamer& streamer) {
    const platform::Data& body = streamer.responseBodyData();
    // An empty body leaves the alignment as it was, but the expiry is still -1 from the request,
    // so no automatic re-sync follows.
    if (!body.empty()) {
        auto answer = VQDMediaContainer::trackOfAnswer(body);
        const auto lyrics = answer ? answer->lyricsAligned() : nullptr;
        if (lyrics && lyrics->offset() && lyrics->duration() != 0) {
            mergeWithVersefallTrack(answer);
            setTrackDidFinish(false);
            // The latency is added only now, to the moment noted at the request. With resyncStart_
            // at 1050 and an offset of 93, it becomes 1050.2 and trackStart_ 957.2, half a second
            // earlier than in the constructor's example.
            resyncStart_ += kRecordingLatency;
            trackStart_ = resyncStart_ - *lyrics->offset();
            trackEnd_ = trackStart_ + lyrics->duration();
            // Here a missing expiry stays -1 and ends the automatic re-syncs; the constructor's
            // minimum lead is not applied.
            alignmentExpiry_ = lyrics->expiration() ? *lyrics->expiration() : -1;
            shareWithWatch(false);
        } else {
            mergeWithVersefallTrack(nullptr);
            setTrackDidFinish(true);
            alignmentExpiry_ = -1;
        }
    }
    // Only the current upload is released. This comes last because body refers to data of the
    // streamer, which may be destroyed here.
    if (streamer_.get() == &streamer) {
        streamer_->setDelegate({});
        streamer_.reset();
    }
}

std::string VQDPeravoOMRLyricsAligner::fileStreamerUpdateURL(VQSocketFileStreamer&, const std::string& url) {
    return PeravoGrabber::updatePortForUrlString(url);
}

void VQDPeravoOMRLyricsAligner::fileStreamerDidBeginNetworkActivity(VQSocketFileStreamer&) {
    PeravoGrabber::networkActivityIndicatorVisible(true);
}

void VQDPeravoOMRLyricsAligner::fileStreamerDidEndNetworkActivity(VQSocketFileStreamer&) {
    PeravoGrabber::networkActivityIndicatorVisible(false);
}

// Flips a setting shared through PeravoGrabber, so the choice reaches beyond this aligner, and a
// second failure flips it back.
void VQDPeravoOMRLyricsAligner::fileStreamerRequestDidFailOnPort(VQSocketFileStreamer&) {
    PeravoGrabber::setShouldUsePort80(!PeravoGrabber::shouldUsePort80());
}

void VQDPeravoOMRLyricsAligner::shareWithWatch(bool withFullLyrics) {
    if (!track_) return;
    VQUWatchTrack watch;
    watch.trackId = track_->trackId();
    watch.title = track_->title();
    watch.artistName = track_->artistName();
    watch.albumName = track_->albumName();
    watch.artImageUrl = track_->albumImageUrl() ? track_->albumImageUrl() : track_->artistImageUrl();
    watch.lyrics = track_->lyricsAligned();
    if (watch.lyrics) {
        // Both values are moments on the clock of now(), not positions in the lyrics.
        watch.lyrics->setAlignmentStartTime(trackStart_);
        watch.lyrics->setAlignmentEndTime(trackEnd_);
    }
    if (withFullLyrics) watch.fullLyrics = track_->lyricsFull();
    watch.omrDate = platform::Date::now();
    WatchVersefallSharedDataManager::writeSharedVFData(watch);
}
