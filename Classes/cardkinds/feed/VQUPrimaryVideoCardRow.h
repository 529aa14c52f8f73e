#pragma once

#include "Classes/cardkinds/sidescrolling/VQUVideoCardRowInterfaces.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerViewDelegate.h"
#include "Classes/cards/VQUCardRow.h"
#include "Classes/ui/VQUSegmentedLabel.h"

#include <memory>

class VQUYouTubePlayerView;

// The video card's large video: the player across the row and its one-line title under it.
// Main thread only.
class VQUPrimaryVideoCardRow : public VQUCardRow, public VQUPrimaryVideoCardRowInterface, public VQUYouTubePlayerViewDelegate {
public:
    static constexpr const char* kClassName = VQUPrimaryVideoCardRowInterface::kClassName;
    // Half the width of the page on top of the root navigation (the screen's before there is
    // one), plus the title's room.
    static double estimatedHeight();
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return false; }

    explicit VQUPrimaryVideoCardRow(std::string reuseIdentifier);
    std::string className() const override { return kClassName; }

    std::shared_ptr<VQUPrimaryVideoCardRowDelegate> delegate() const { return delegate_.lock(); }
    void setPrimaryVideoDelegate(std::weak_ptr<VQUPrimaryVideoCardRowDelegate> delegate) override {
        delegate_ = std::move(delegate);
    }
    const std::shared_ptr<VQUYouTubePlayerView>& youtubeView() const { return youtubeView_; }
    const std::shared_ptr<VQUSegmentedLabel>& labels() const { return labels_; }
    std::shared_ptr<platform::Label> titleLabel() const;
    // The player's video; the one it holds already changes nothing.
    const std::shared_ptr<PeravoVideo>& video() const;
    void setVideo(const std::shared_ptr<PeravoVideo>& video) override;
    long playbackState() const;
    bool stopVideoPlayback();
    long playingVideoType() const { return 0; }

    void youtubePlayerViewDidTapPlay(VQUYouTubePlayerView& player) override;
    bool respondsToYoutubePlayerViewChangedToState() const override { return true; }
    void youtubePlayerViewChangedToState(VQUYouTubePlayerView& player, long state) override;

    void layoutSubviews() override;

protected:
    void setUp() override;

private:
    std::weak_ptr<VQUPrimaryVideoCardRowDelegate> delegate_;
    std::shared_ptr<VQUYouTubePlayerView> youtubeView_;
    std::shared_ptr<VQUSegmentedLabel> labels_;
};
