#pragma once

#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/net/PeravoGrabberDelegate.h"
#include "Classes/recognition/LibraryTrackExportDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LibraryTrackExport;
class PeravoGrabber;
class VQDAudioManager;

// Follows the lyrics of a device-library song that the application plays: a few segments of the
// file, encoded like a query, go to the local-sync method with the song's names; the answer
// brings the lyrics and the offset from the song's position to the lyrics' time, adjusted per
// segment. The alignment time is then the player's position plus that offset. Main thread only.
class VQDPeravoLocalLyricsAligner : public VQDPeravoLyricsAligner,
                                    public LibraryTrackExportDelegate,
                                    public PeravoGrabberDelegate {
public:
    // start,duration pairs joined by ";"; a negative start counts back from the song's end.
    static constexpr const char* kSegmentsDefaultsKey = "local_audio_segments";
    using PlaybackTime = std::function<double()>;

    // Made with VQDPeravoLyricsAligner::create<VQDPeravoLocalLyricsAligner>(...). The playback
    // time is the active player's position in seconds.
    VQDPeravoLocalLyricsAligner(const std::shared_ptr<VQDMediaContainer>& container, std::string secureAPIHost,
                                std::shared_ptr<VQDAudioManager> audioManager, PlaybackTime playbackTime);
    ~VQDPeravoLocalLyricsAligner() override;

    void run() override;
    void stop() override;
    void updateAlignmentState() override;
    double alignmentTime() override;

    void trackExportImportDidFinishWithData(LibraryTrackExport& exporter, std::optional<platform::Data> data) override;
    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

    // The POST body: each block as a 32-bit big-endian length and the block.
    static platform::Data syncBody(const std::vector<platform::Data>& blocks);
    static std::string syncURLString(const std::string& secureAPIHost, const platform::MediaItem& song,
                                     const std::string& exportedSegments);
    // Where a segment lies in a song of the given length: negative starts from the end, and a
    // segment that does not fit is centred (or the whole song when it is shorter).
    static std::pair<double, double> placeSegment(double start, double duration, double total);
    void adjustTrackOffsetFromCurrentPlaybackTime(double position);

    double trackOffset() const { return trackOffset_; }
    double baseTrackOffset() const { return baseTrackOffset_; }
    const std::string& segmentsExported() const { return segmentsExported_; }
    bool isExporting() const { return trackExport_ != nullptr; }

private:
    static bool segmentListIsValid();
    void doLyricsLookup();
    void exportOneSegment();
    void continueAfterExport(const std::optional<std::string>& address, std::optional<platform::Data> data);
    void sendSyncHitWithAudio();
    void processTrack(const std::shared_ptr<PeravoTrack>& track);
    void finishLookup();
    void stopLyricsLookup();
    void later(void (VQDPeravoLocalLyricsAligner::*step)());

    std::string secureAPIHost_;
    std::shared_ptr<VQDAudioManager> audioManager_;
    PlaybackTime playbackTime_;
    double trackOffset_ = 0;
    double baseTrackOffset_ = 0;
    double firstSegmentStart_ = 0;
    std::optional<std::string> segmentsRequested_;
    std::string segmentsExported_;
    std::vector<float> exportedStarts_;
    std::vector<std::pair<double, double>> exportedRanges_;
    std::vector<platform::Data> exportedData_;
    std::shared_ptr<LibraryTrackExport> trackExport_;
    std::shared_ptr<PeravoGrabber> grabber_;
};
