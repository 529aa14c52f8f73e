#pragma once

#include "Classes/Model/VQDPeravoLyricsAlignerDelegate.h"
#include "Classes/cards/VQULyricLineConfiguration.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

class VQDMediaContainer;
class VQDPeravoLyricsAligner;
class VQULyricsView;

class VQULyricsViewDelegate {
public:
    virtual ~VQULyricsViewDelegate() = default;
    virtual void lyricsTypeChanged(VQULyricsView& view) = 0;
    // A tap on the lyrics.
    virtual void didTap(VQULyricsView&) {}
};

// The lyrics of a media container's track as lines: its full lyrics as static lines (type 1),
// or nothing (type 0); aligned lyrics (type 2) while the active player's aligner for the track
// reports them aligned. The lines themselves do not follow playback here. The delegate hears of
// every change of type. Main thread only.
class VQULyricsView : public platform::View, public VQDPeravoLyricsAlignerDelegate {
public:
    enum LyricsType : long { LyricsTypeNone = 0, LyricsTypeStatic = 1, LyricsTypeVersefall = 2 };
    enum Orientation : long { OrientationPortrait = 0, OrientationLandscape = 1 };

    static std::shared_ptr<VQULyricsView> create(platform::Rect frame);
    struct Private {};
    VQULyricsView(Private, platform::Rect frame);
    std::string className() const override { return "VQULyricsView"; }

    ~VQULyricsView() override;
    const std::shared_ptr<VQDMediaContainer>& container() const { return container_; }
    // Splits the track's full lyrics into static lines, takes the active player's aligner for
    // the track (the old one stops) and reports a change of type. The container already held,
    // or none when none is held, changes nothing.
    void setContainer(std::shared_ptr<VQDMediaContainer> container);
    long lyricsType() const { return lyricsType_; }
    const std::shared_ptr<VQDPeravoLyricsAligner>& lyricsAligner() const { return lyricsAligner_; }
    // Landscape draws the lines in the larger landscape font.
    long orientation() const { return orientation_; }
    void setOrientation(long orientation);
    bool isShowingOMRVersefall() const { return false; }

    const VQULyricLineConfiguration& lyricLineConfiguration() const { return configuration_; }
    void setLyricLineConfiguration(VQULyricLineConfiguration configuration);
    bool showArtworkAtBottom() const { return showArtworkAtBottom_; }
    void setShowArtworkAtBottom(bool value) { showArtworkAtBottom_ = value; }
    void setShowsVerticalScrollIndicator(bool value) { showsVerticalScrollIndicator_ = value; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setDelegate(std::weak_ptr<VQULyricsViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<platform::Label>& linesLabel() const { return linesLabel_; }
    const std::shared_ptr<platform::GestureRecognizer>& tapRecognizer() const { return tapRecognizer_; }
    void layoutSubviews() override;

    void lyricsAlignerStateDidChange(VQDPeravoLyricsAligner&, bool) override {}
    void lyricsAlignerLookupStateDidChange(VQDPeravoLyricsAligner&, std::int32_t) override {}
    void lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner& aligner, std::int64_t alignmentState) override;
    void lyricsAlignerAlignmentTimeDidChange(VQDPeravoLyricsAligner&, double) override {}

private:
    void applyConfiguration();
    void updateLyricsType();

    std::shared_ptr<VQDMediaContainer> container_;
    std::shared_ptr<VQDPeravoLyricsAligner> lyricsAligner_;
    long lyricsType_ = LyricsTypeNone;
    long orientation_ = OrientationPortrait;
    VQULyricLineConfiguration configuration_;
    bool showArtworkAtBottom_ = true;
    bool showsVerticalScrollIndicator_ = true;
    std::weak_ptr<VQULyricsViewDelegate> delegate_;
    std::shared_ptr<platform::Label> linesLabel_;
    std::shared_ptr<platform::GestureRecognizer> tapRecognizer_;
    platform::SequenceChecker sequence_;
};
