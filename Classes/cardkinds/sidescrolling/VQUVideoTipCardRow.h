#pragma once

#include "Classes/cardkinds/sidescrolling/VQULargeTitleSubtitleCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerViewDelegate.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

class PeravoVideo;
class VQUYouTubePlayerView;

// Told how the video of a video tip row changes its player state.
class VQUVideoTipCardRowDelegate {
public:
    virtual ~VQUVideoTipCardRowDelegate() = default;
    virtual void youtubePlayerViewChangedToState(VQUYouTubePlayerView& player, long state) = 0;
};

// A tip with a video: a title, an optional subtitle and a small square cut from the middle of
// the video's thumbnail, which plays when the row is tapped. The card prepares it with
// setDelegate, addTitle, then addSubtitle or centerTitle, then setVideo. Main thread only.
class VQUVideoTipCardRow : public VQULargeTitleSubtitleCardRow, public VQUYouTubePlayerViewDelegate {
public:
    static constexpr const char* kClassName = "VQUVideoTipCardRow";
    static constexpr double kPreferredHeight = 82;
    // The expanding rows' height, where their texts start: the tip's texts line up with them.
    static constexpr double kExpandingRowHeight = 83;
    static constexpr double kPlayButtonScale = 0.64;
    static double preferredHeight() { return kPreferredHeight; }
    static double estimatedHeight() { return kPreferredHeight; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return false; }

    using VQULargeTitleSubtitleCardRow::VQULargeTitleSubtitleCardRow;
    std::string className() const override { return kClassName; }

    std::shared_ptr<VQUVideoTipCardRowDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUVideoTipCardRowDelegate> delegate) { delegate_ = std::move(delegate); }
    // Made on first use.
    const std::shared_ptr<platform::Label>& title();
    const std::shared_ptr<platform::Label>& subtitle();
    const std::shared_ptr<VQUYouTubePlayerView>& videoPlayer();
    const std::shared_ptr<PeravoVideo>& video() const { return video_; }

    void addTitle(const std::string& text);
    void addSubtitle(const std::string& text);
    void centerTitle();
    // A wrapping subtitle: the title moves up to the player's top, the subtitle under it.
    void reframeLabels();
    platform::Size labelSize();
    void setVideo(const std::shared_ptr<PeravoVideo>& video);
    void playVideo();

    static platform::FontPtr titleFont();
    static platform::FontPtr subtitleFont();
    static platform::ColorPtr titleColor();
    static platform::ColorPtr subtitleColor();

    void youtubePlayerViewDidTapPlay(VQUYouTubePlayerView&) override {}
    bool respondsToYoutubePlayerViewChangedToState() const override { return true; }
    void youtubePlayerViewChangedToState(VQUYouTubePlayerView& player, long state) override;

protected:
    void setUp() override;

private:
    double playerCenterY();

    std::weak_ptr<VQUVideoTipCardRowDelegate> delegate_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Label> subtitle_;
    std::shared_ptr<VQUYouTubePlayerView> videoPlayer_;
    std::shared_ptr<PeravoVideo> video_;
};
