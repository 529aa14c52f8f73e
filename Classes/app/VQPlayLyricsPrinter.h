#pragma once

#include "Classes/Model/VQDPeravoLyricsAlignerDelegate.h"
#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <ostream>

class VQDMediaContainer;

// The lyrics of `varnello play --lyrics`: a lyrics view, drawn nowhere, holds the container of
// the track now playing (its details looked up on the API host first, lyrics included). With the
// aligner the view takes from the playing service, each line is written to `out` as it becomes
// current; without one (a preview or a video: their position is not the song's) or with lyrics
// that are not timed, the lines are written once as the track plays. Follows the coordinator's
// notifications, posted on the main thread. Main thread only.
class VQPlayLyricsPrinter : public VQULyricsViewDelegate,
                            public VQDPeravoLyricsAlignerDelegate,
                            public std::enable_shared_from_this<VQPlayLyricsPrinter> {
public:
    // A phone's lyrics area: the rows are laid out as they would be on screen.
    static platform::Rect kLyricsViewFrame() { return {0, 0, 320, 480}; }

    static std::shared_ptr<VQPlayLyricsPrinter> create(std::ostream& out);
    explicit VQPlayLyricsPrinter(std::ostream& out);

    const std::shared_ptr<VQULyricsView>& lyricsView() const { return lyricsView_; }
    // The now-playing track's container once its details came, then the view's.
    void nowPlayingIndexChanged();

    void lyricsTypeChanged(VQULyricsView& view) override;
    void lyricsAlignerStateDidChange(VQDPeravoLyricsAligner&, bool) override {}
    void lyricsAlignerLookupStateDidChange(VQDPeravoLyricsAligner&, std::int32_t) override {}
    void lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner&, std::int64_t) override {}
    void lyricsAlignerAlignmentTimeDidChange(VQDPeravoLyricsAligner& aligner, double seconds) override;

private:
    void showContainer(const std::shared_ptr<VQDMediaContainer>& container);
    // Listens to the view's aligner too; the view makes a new one whenever playback starts or stops.
    void followAligner();

    std::ostream& out_;
    std::shared_ptr<VQULyricsView> lyricsView_;
    std::shared_ptr<VQDMediaContainer> lookingUp_;
    std::weak_ptr<VQDPeravoLyricsAligner> followed_;
    long printedLine_ = -1;
    // The track's lines were followed or written out.
    bool lyricsShown_ = false;
    platform::ScopedObserver indexObserver_;
    platform::SequenceChecker mainSequence_;
};
