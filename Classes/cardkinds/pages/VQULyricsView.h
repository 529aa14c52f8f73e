#pragma once

#include "Classes/Model/VQDPeravoLyricsAlignerDelegate.h"
#include "Classes/cardkinds/pages/LyricLineConfiguration.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDMediaContainer;
class VQDPeravoLyricsAligner;
class VQULyricsView;

// Both optional.
class VQULyricsViewDelegate {
public:
    virtual ~VQULyricsViewDelegate() = default;
    virtual void lyricsTypeChanged(VQULyricsView&) {}
    virtual void didTap(VQULyricsView&) {}
};

// A track's lyrics, one line per row. With an aligner whose lyrics are aligned the sung line is
// highlighted and kept in the middle while the aligner reports time; otherwise the full lyrics
// are listed plainly. The aligner is the recognition's right after a search, else the one the
// active player's service offers for the track now playing. A double tap plays from a line; a
// drag stops the following until the sung line is left on screen. The artwork may follow the
// lines. Main thread only.
class VQULyricsView : public platform::View,
                      public VQDPeravoLyricsAlignerDelegate,
                      public platform::TableViewDataSource,
                      public platform::TableViewDelegate {
public:
    enum LyricsType : long { LyricsTypeNone = 0, LyricsTypeStatic = 1, LyricsTypeVersefall = 2 };
    enum Orientation : long { OrientationPortrait = 0, OrientationLandscape = 1 };
    static constexpr const char* kLineCellID = "lyricsLineTableViewCellID";
    static constexpr const char* kArtworkCellID = "artworkTableViewCellID";

    // The recognition's aligner for a container with a search's start time and id; the launch
    // installs it (the recognition lies above this view).
    using RecognitionAlignerMaker = std::function<std::shared_ptr<VQDPeravoLyricsAligner>(
        const std::shared_ptr<VQDMediaContainer>&, double startTime, const std::optional<std::string>& searchId)>;
    static void setRecognitionAlignerMaker(RecognitionAlignerMaker maker);

    static std::shared_ptr<VQULyricsView> create(platform::Rect frame);
    struct Private {};
    VQULyricsView(Private, platform::Rect frame);
    ~VQULyricsView() override;
    std::string className() const override { return "VQULyricsView"; }

    const std::shared_ptr<VQDMediaContainer>& container() const { return container_; }
    // The same container keeps its aligner and only reads its track's lyrics again (none over none
    // changes nothing); another one is set afresh.
    void setContainer(std::shared_ptr<VQDMediaContainer> container);
    long lyricsType() const;
    const std::shared_ptr<VQDPeravoLyricsAligner>& lyricsAligner() const { return lyricsAligner_; }
    bool isShowingOMRVersefall() const;
    long orientation() const { return orientation_; }
    void setOrientation(long orientation);
    const LyricLineConfiguration& lyricLineConfiguration() const { return configuration_; }
    void setLyricLineConfiguration(LyricLineConfiguration configuration);
    bool showArtworkAtBottom() const { return showArtworkAtBottom_; }
    // Off also drops the 20-point room below the list.
    void setShowArtworkAtBottom(bool value);
    // The rows are laid out, and the artwork row, when on screen, shows its picture or will
    // not get one: what a drawing of the lyrics waits for.
    bool isArtworkSettled() const;
    void setShowsVerticalScrollIndicator(bool value) { tableView_->setShowsVerticalScrollIndicator(value); }
    bool showsVerticalScrollIndicator() const { return tableView_->showsVerticalScrollIndicator(); }
    void setDelegate(std::weak_ptr<VQULyricsViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::GestureRecognizer>& singleTapGesture() const { return singleTapGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& doubleTapGesture() const { return doubleTapGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& tapRecognizer() const { return singleTapGesture_; }
    long currentVersefallLineIndex() const { return currentVersefallLineIndex_; }
    bool shouldAutoScroll() const { return shouldAutoScroll_; }
    // The lines listed: the aligned ones while an aligner has them, else the full lyrics'.
    const std::vector<std::string>& lines() const;
    // The line sung at the time (it becomes current half a second early), -1 before the first.
    long lineForTime(double seconds) const;

    void layoutSubviews() override;

    // The aligner.
    void lyricsAlignerStateDidChange(VQDPeravoLyricsAligner& aligner, bool isRunning) override;
    void lyricsAlignerLookupStateDidChange(VQDPeravoLyricsAligner&, std::int32_t) override {}
    void lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner& aligner, std::int64_t alignmentState) override;
    void lyricsAlignerAlignmentTimeDidChange(VQDPeravoLyricsAligner& aligner, double seconds) override;

    // The table.
    long numberOfSectionsInTableView(platform::TableView&) override;
    long numberOfRowsInSection(platform::TableView&, long) override { return 1; }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::TableView&, long) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return false; }
    std::optional<platform::IndexPath> willSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override {
        return std::nullopt;
    }
    void scrollViewWillBeginDragging(platform::ScrollView&) override { shouldAutoScroll_ = false; }
    void scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView&) override { resumeAutoScrollIfLineShown(); }

private:
    void setUp();
    void rereadStaticLyrics();
    void applyContainer(std::shared_ptr<VQDMediaContainer> container);
    void dropAligner();
    void reset();
    void playerStateChanged();
    void doubleTapped(const platform::GestureRecognizer& gesture);
    void resumeAutoScrollIfLineShown();
    void tellTypeChanged();
    bool showsArtworkRow() const;
    VQULyricTextType rowType(long line) const;

    std::shared_ptr<platform::GestureRecognizer> doubleTapGesture_;
    std::shared_ptr<platform::GestureRecognizer> singleTapGesture_;
    std::weak_ptr<VQULyricsViewDelegate> delegate_;
    std::shared_ptr<platform::TableView> tableView_;
    bool showArtworkAtBottom_ = true;
    std::shared_ptr<VQDPeravoLyricsAligner> lyricsAligner_;
    std::shared_ptr<VQDMediaContainer> container_;
    long currentVersefallLineIndex_ = -1;
    std::vector<std::string> staticLyricsLines_;
    LyricLineConfiguration configuration_;
    bool shouldAutoScroll_ = true;
    long orientation_ = OrientationPortrait;
    std::optional<platform::ScopedObserver> playerStateObserver_;
    platform::SequenceChecker sequence_;
};
