#pragma once

#include "Classes/cards/VQULyricLineConfiguration.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

class VQDMediaContainer;
class VQULyricsView;

class VQULyricsViewDelegate {
public:
    virtual ~VQULyricsViewDelegate() = default;
    virtual void lyricsTypeChanged(VQULyricsView& view) = 0;
    // A tap on the lyrics.
    virtual void didTap(VQULyricsView&) {}
};

// The lyrics of a media container's track as lines: its full lyrics as static lines (type 1),
// or nothing (type 0). No aligner runs here, so the lines never follow playback (type 2).
// The delegate hears of every change of type. Main thread only.
class VQULyricsView : public platform::View {
public:
    enum LyricsType : long { LyricsTypeNone = 0, LyricsTypeStatic = 1, LyricsTypeVersefall = 2 };

    static std::shared_ptr<VQULyricsView> create(platform::Rect frame);
    struct Private {};
    VQULyricsView(Private, platform::Rect frame);
    std::string className() const override { return "VQULyricsView"; }

    const std::shared_ptr<VQDMediaContainer>& container() const { return container_; }
    // Splits the track's full lyrics into static lines and reports a change of type.
    void setContainer(std::shared_ptr<VQDMediaContainer> container);
    long lyricsType() const { return lyricsType_; }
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

private:
    void applyConfiguration();

    std::shared_ptr<VQDMediaContainer> container_;
    long lyricsType_ = LyricsTypeNone;
    VQULyricLineConfiguration configuration_;
    bool showArtworkAtBottom_ = true;
    bool showsVerticalScrollIndicator_ = true;
    std::weak_ptr<VQULyricsViewDelegate> delegate_;
    std::shared_ptr<platform::Label> linesLabel_;
    std::shared_ptr<platform::GestureRecognizer> tapRecognizer_;
    platform::SequenceChecker sequence_;
};
