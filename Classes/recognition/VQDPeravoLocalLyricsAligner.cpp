/*
 * Looks up time-aligned lyrics by exporting short pieces of a track's audio and posting them to a
 * server, and maps the playback position to a time in the lyrics. A lookup works through a list of
 * segments one at a time, exportOneSegment and continueAfterExport taking turns, then sends the
 * pieces in one request and hands the answer to processTrack. segmentsRequested_ holds the entries
 * still to do and exportedData_ the audio ready to send. finishLookup returns the lookup to idle
 * and starts live alignment if the aligner is still running and has aligned lyrics.
 */
#include "Classes/recognition/VQDPeravoLocalLyricsAligner.h"

#include "Classes/Model/PeravoAlignedLyrics.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/recognition/LibraryTrackExport.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Empty parts are kept, so "a;" gives "a" and "", and an empty text gives one empty part. The
// result thus has at least one element, which exportOneSegment relies on when it takes the front.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// A format with a single conversion ignores b, which printf allows. Output beyond 95 characters is
// cut off.
std::string formatted(const char* format, double a, double b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

VQDPeravoLocalLyricsAligner::VQDPeravoLocalLyricsAligner(const std::shared_ptr<VQDMediaContainer>& container,
                                                         std::string secureAPIHost, std::shared_ptr<VQDAudioManager> audioManager,
                                                         PlaybackTime playbackTime)
    : VQDPeravoLyricsAligner(container), secureAPIHost_(std::move(secureAPIHost)), audioManager_(std::move(audioManager)),
      playbackTime_(std::move(playbackTime)) {
    if (auto lyrics = track_ ? track_->lyricsAligned() : nullptr) {
        // A local offset already on the lyrics is kept; a derived one is written back to them.
        if (lyrics->offset() && lyrics->duration() != 0 && !lyrics->localOffset())
            lyrics->setLocalOffset(*lyrics->offset() - firstSegmentStart_);
        trackOffset_ = lyrics->localOffset().value_or(0);
    }
    // The base stays free of perturbations, so each adjustment starts from it and corrections do
    // not add up from call to call.
    baseTrackOffset_ = trackOffset_;
}

VQDPeravoLocalLyricsAligner::~VQDPeravoLocalLyricsAligner() {
    if (trackExport_) trackExport_->cancel();
    if (grabber_) grabber_->cancel(); // holds its caller weakly: reports to no one now
}

// Tests only that there is some text. Entries are read as "start,duration" separated by
// semicolons, and exportOneSegment deals with malformed ones.
bool VQDPeravoLocalLyricsAligner::segmentListIsValid() {
    auto list = platform::UserDefaults::standardUserDefaults().stringForKey(kSegmentsDefaultsKey);
    return list && !list->empty();
}

// Without a segment list no lookup can be made, so the state goes straight to not found. Unknown
// is the state from which run() starts a lookup.
void VQDPeravoLocalLyricsAligner::updateAlignmentState() {
    if (track_ && track_->lyricsAligned())
        setAlignmentState(kAlignmentAligned);
    else
        setAlignmentState(segmentListIsValid() ? kAlignmentUnknown : kAlignmentNotFound);
}

void VQDPeravoLocalLyricsAligner::run() {
    mainSequence_.checkCalledOnValidSequence();
    if (isRunning()) return;
    // In states other than these two nothing starts and the aligner stays not running.
    if (alignmentState() == kAlignmentUnknown) {
        doLyricsLookup();
        setIsRunning(true);
    } else if (alignmentState() == kAlignmentAligned) {
        runLiveAlignment();
        setIsRunning(true);
    }
}

void VQDPeravoLocalLyricsAligner::stop() {
    mainSequence_.checkCalledOnValidSequence();
    if (!isRunning()) return;
    // Cleared before the lookup is stopped, because cancelling the request can lead into
    // finishLookup, which starts live alignment if the aligner still counts as running.
    setIsRunning(false);
    stopLyricsLookup();
    stopLiveAlignment();
}

double VQDPeravoLocalLyricsAligner::alignmentTime() {
    if (!track_ || !track_->lyricsAligned()) return 0;
    const double position = playbackTime_ ? playbackTime_() : 0;
    // Has to come before the sum, since the offset depends on the position.
    adjustTrackOffsetFromCurrentPlaybackTime(position);
    return position + trackOffset_;
}

// Adds to the base offset a correction interpolated linearly between segment starts. With starts
// 10 and 30 and perturbations 0.2 and 0.6, position 20 gives 0.2 + 10 * 0.4 / 20 = 0.4. Before the
// first start the first perturbation holds, and from the last start on the last one does. Fewer
// than two values, or lists of different length, leave the base offset alone.
void VQDPeravoLocalLyricsAligner::adjustTrackOffsetFromCurrentPlaybackTime(double t) {
    const auto lyrics = track_ ? track_->lyricsAligned() : nullptr;
    const auto& P = lyrics ? lyrics->audioSegmentPerturbations() : std::nullopt;
    const auto& S = lyrics ? lyrics->audioSegmentStartTimes() : std::nullopt;
    if (!P || !S || P->size() <= 1 || S->size() != P->size()) {
        trackOffset_ = baseTrackOffset_;
        return;
    }
    if (t < (*S)[0]) {
        trackOffset_ = baseTrackOffset_ + (*P)[0];
        return;
    }
    for (std::size_t k = 1; k < S->size(); ++k) {
        // The first start beyond t closes the interval. The one before it is at most t, so the
        // divisor below is above zero even when two starts are equal.
        if ((*S)[k] > t) {
            const std::size_t i = k - 1;
            const auto mix = static_cast<float>((*P)[i] + (t - (*S)[i]) * ((*P)[k] - (*P)[i]) / ((*S)[k] - (*S)[i]));
            trackOffset_ = baseTrackOffset_ + mix;
            return;
        }
    }
    trackOffset_ = baseTrackOffset_ + P->back();
}

// Runs the step from the main run loop instead of calling it directly, so a long segment list does
// not nest one export inside another. The weak pointer lets the aligner go away in the meantime;
// the step is then dropped.
void VQDPeravoLocalLyricsAligner::later(void (VQDPeravoLocalLyricsAligner::*step)()) {
    std::weak_ptr<VQDPeravoLyricsAligner> weak = weak_from_this();
    platform::RunLoop::main().perform([weak, step] {
        if (auto self = std::static_pointer_cast<VQDPeravoLocalLyricsAligner>(weak.lock())) ((*self).*step)();
    });
}

void VQDPeravoLocalLyricsAligner::doLyricsLookup() {
    if (lookupState() != kLookupIdle) return;
    setLookupState(kLookupSearching);
    if (!segmentListIsValid()) {
        std::weak_ptr<VQDPeravoLyricsAligner> weak = weak_from_this();
        platform::RunLoop::main().perform([weak] {
            auto self = std::static_pointer_cast<VQDPeravoLocalLyricsAligner>(weak.lock());
            if (!self) return;
            self->setAlignmentState(kAlignmentNotFound);
            self->finishLookup();
        });
        return;
    }
    // Without an asset URL there is no audio to export. A cloud item gets its own state;
    // everything else, a missing item included, gets the DRM one.
    if (!item_ || !item_->assetURL) {
        setAlignmentState(item_ && item_->isCloudItem ? kAlignmentNoAlignmentCloud : kAlignmentNoAlignmentDRM);
        finishLookup();
        return;
    }
    // The lookup uses up its own copy of the list, so a change of the setting takes effect with
    // the next lookup.
    segmentsRequested_ = platform::UserDefaults::standardUserDefaults().stringForKey(kSegmentsDefaultsKey);
    segmentsExported_.clear();
    exportedStarts_.clear();
    // Ranges and starts outlive the end of a lookup, so they have to be cleared here: old ranges
    // would make exportOneSegment skip new segments as overlapping.
    exportedRanges_.clear();
    exportedData_.clear();
    later(&VQDPeravoLocalLyricsAligner::exportOneSegment);
}

// Fits a segment into a track of the given length. A negative start counts from the end: in a
// track of 200 s, -30 becomes 170. A segment that reaches or passes the end moves to the middle,
// so start 195 with duration 10 becomes 95. If the track is no longer than the segment, the whole
// track is taken.
std::pair<double, double> VQDPeravoLocalLyricsAligner::placeSegment(double start, double duration, double total) {
    if (start < 0) start = total + start;
    start = std::max(start, 0.0);
    if (total <= start + duration) {
        if (total > duration)
            start = (total - duration) * 0.5;
        else {
            start = 0;
            duration = total;
        }
    }
    return {start, duration};
}

void VQDPeravoLocalLyricsAligner::exportOneSegment() {
    // A step already scheduled when the lookup is stopped ends here, since stopping clears the
    // requested segments.
    if (!segmentsRequested_ || !item_ || !item_->assetURL) return;
    auto entries = split(*segmentsRequested_, ';');
    const auto parts = split(entries.front(), ',');
    entries.erase(entries.begin());
    if (parts.size() != 2) {
        // A malformed list ends the export here: what was exported is still sent.
        segmentsRequested_.reset();
        continueAfterExport(item_->assetURL, std::nullopt);
        return;
    }
    const auto [start, duration] =
        placeSegment(std::strtod(parts[0].c_str(), nullptr), std::strtod(parts[1].c_str(), nullptr), item_->playbackDuration);
    // The remainder is stored before the export starts, because continueAfterExport decides by it:
    // a value means another segment follows, none means it is time to send.
    if (entries.empty())
        segmentsRequested_.reset();
    else {
        std::string rest;
        for (const auto& entry : entries) rest += (rest.empty() ? "" : ";") + entry;
        segmentsRequested_ = rest;
    }
    if (!exportedRanges_.empty()) {
        for (const auto& [doneStart, doneDuration] : exportedRanges_) {
            // Skips a segment that starts before the end of an earlier one. After 30 to 40, a
            // start of 35 is skipped and so is 10, while 40 is accepted. The exported starts
            // therefore do not go backwards, which the interpolation over them needs. A skipped
            // segment passes on no data and the list goes on.
            if (start < doneStart + doneDuration) {
                continueAfterExport(item_->assetURL, std::nullopt);
                return;
            }
        }
    } else {
        // The first segment exported is the reference point from which processTrack works out the
        // local offset.
        firstSegmentStart_ = start;
    }
    const auto startF = static_cast<float>(start);
    const auto durationF = static_cast<float>(duration);
    segmentsExported_ += formatted("%f,%f;", startF, durationF);
    exportedStarts_.push_back(startF);
    exportedRanges_.emplace_back(startF, durationF);
    trackExport_ = std::make_shared<LibraryTrackExport>(audioManager_);
    trackExport_->setDelegate(std::dynamic_pointer_cast<LibraryTrackExportDelegate>(shared_from_this()));
    trackExport_->importLibraryTrackSample(*item_->assetURL, start, duration);
}

void VQDPeravoLocalLyricsAligner::trackExportImportDidFinishWithData(LibraryTrackExport& exporter,
                                                                     std::optional<platform::Data> data) {
    // Copied first, because the reset below may destroy the exporter that the reference points to.
    const std::string address = exporter.url();
    trackExport_.reset();
    continueAfterExport(address, std::move(data));
}

void VQDPeravoLocalLyricsAligner::continueAfterExport(const std::optional<std::string>& address,
                                                      std::optional<platform::Data> data) {
    if (data) exportedData_.push_back(std::move(*data));
    // Entries left over lead to the next export; otherwise the collected audio is sent. If no
    // segment produced data, the lookup ends here with the alignment state unchanged.
    if (segmentsRequested_) {
        later(&VQDPeravoLocalLyricsAligner::exportOneSegment);
    } else if (address && !grabber_ && !exportedData_.empty()) {
        sendSyncHitWithAudio();
    } else {
        exportedData_.clear();
        segmentsExported_.clear();
        finishLookup();
    }
}

platform::Data VQDPeravoLocalLyricsAligner::syncBody(const std::vector<platform::Data>& blocks) {
    platform::Data body;
    for (const auto& block : blocks) {
        const auto length = static_cast<std::uint32_t>(block.size());
        // Each block is preceded by its length in four bytes, highest first, so that the receiver
        // can separate them: 300 bytes are announced as 0, 0, 1, 44.
        for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<std::uint8_t>(length >> shift));
        body.insert(body.end(), block.begin(), block.end());
    }
    return body;
}

std::string VQDPeravoLocalLyricsAligner::syncURLString(const std::string& secureAPIHost, const platform::MediaItem& song,
                                                       const std::string& exportedSegments) {
    std::string segments = exportedSegments;
    // Each exported segment was written with a semicolon after it, so the last one is dropped to
    // leave separators only.
    if (!segments.empty() && segments.back() == ';') segments.pop_back();
    char position[32];
    std::snprintf(position, sizeof position, "%lld", static_cast<long long>(song.albumTrackNumber.value_or(0)));
    return VQDMediaContainer::secureAPIMethodURLString(secureAPIHost, "localAudioSync") +
           "&artist_name=" + urlFullEncode(song.artist.value_or("")) + "&track_name=" + urlFullEncode(song.title.value_or("")) +
           "&album_name=" + urlFullEncode(song.albumTitle.value_or("")) + "&position=" + position +
           "&length=" + formatted("%f", static_cast<float>(song.playbackDuration)) + "&search_term=" + segments;
}

void VQDPeravoLocalLyricsAligner::sendSyncHitWithAudio() {
    const std::string url = syncURLString(secureAPIHost_, *item_, segmentsExported_);
    grabber_ = PeravoGrabber::initWithUrlPostBody(url, std::dynamic_pointer_cast<PeravoGrabberDelegate>(shared_from_this()),
                                                  syncBody(exportedData_),
                                                  // The body is binary audio, not a form: servers cap form bodies.
                                                  PeravoGrabber::Headers{{"Content-Type", "application/octet-stream"}});
    // The request body is a separate buffer built by syncBody, so the pieces are no longer needed.
    exportedData_.clear();
    // With no request under way grabberFinished will not be called, so the lookup has to be closed
    // here.
    if (!grabber_) {
        segmentsExported_.clear();
        finishLookup();
    }
}

void VQDPeravoLocalLyricsAligner::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    // A report from a request that is no longer the current one must not touch the state of a
    // newer lookup.
    if (grabber != grabber_) return;
    grabber_.reset();
    // An empty answer leaves the alignment state as it was, whereas an answer that yields no track
    // sets it to not found in processTrack.
    if (const auto& result = grabber->result(); result && !result->empty()) {
        processTrack(VQDMediaContainer::trackOfAnswer(result));
    }
    exportedData_.clear();
    segmentsExported_.clear();
    finishLookup();
}

void VQDPeravoLocalLyricsAligner::processTrack(const std::shared_ptr<PeravoTrack>& track) {
    if (!track) {
        mergeWithVersefallTrack(nullptr);
        setAlignmentState(kAlignmentNotFound);
        return;
    }
    if (auto lyrics = track->lyricsAligned()) {
        // The starts of the exported segments are appended to a list the answer already has.
        // adjustTrackOffsetFromCurrentPlaybackTime pairs them by index with the perturbations and
        // uses them only if both lists are equally long.
        if (auto& starts = lyrics->mutableAudioSegmentStartTimes())
            starts->insert(starts->end(), exportedStarts_.begin(), exportedStarts_.end());
        if (lyrics->offset() && lyrics->duration() != 0) {
            // The offset is counted from the start of the first exported segment. With offset 3.5
            // and a segment start of 30 the local offset is -26.5, so playback position 30 maps to
            // 3.5 in the lyrics before any perturbation.
            if (!lyrics->localOffset()) lyrics->setLocalOffset(*lyrics->offset() - firstSegmentStart_);
            trackOffset_ = baseTrackOffset_ = *lyrics->localOffset();
        }
    }
    mergeWithVersefallTrack(track);
    setAlignmentState(kAlignmentAligned);
}

void VQDPeravoLocalLyricsAligner::finishLookup() {
    // Set to idle before live alignment starts, so the lookup already counts as over by then.
    setLookupState(kLookupIdle);
    if (isRunning() && alignmentState() == kAlignmentAligned) runLiveAlignment();
}

// A lookup stopped mid-way may start afresh on the next run.
void VQDPeravoLocalLyricsAligner::stopLyricsLookup() {
    if (lookupState() == kLookupIdle) return;
    // The local copy keeps the request alive while it reports, because grabberFinished clears the
    // member during that call.
    if (auto grabber = grabber_) grabber->cancel(); // reports at once, which finishes the lookup
    if (trackExport_) trackExport_->cancel();
    trackExport_.reset();
    // Still not idle means that no report closed the lookup, as when it is stopped during the
    // exports, so what was collected is dropped here.
    if (lookupState() != kLookupIdle) {
        segmentsRequested_.reset();
        exportedData_.clear();
        segmentsExported_.clear();
        setLookupState(kLookupIdle);
    }
}
