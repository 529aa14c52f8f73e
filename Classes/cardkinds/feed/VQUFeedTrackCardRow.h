#pragma once

#include "Classes/cardkinds/feed/VQUFeedImageCardRow.h"
#include "Classes/cardkinds/feed/VQUFeedTrackCardRowDelegate.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"

#include <cstdint>
#include <memory>
#include <string>

class PeravoTrack;

namespace platform {
class ViewController;
}

// The feed track card's picture: a preview button at its lower left and, while the preview
// plays or is paused, a tinted action pane over it with the player switcher at its lower right.
// Main thread only.
class VQUFeedTrackCardRow : public VQUFeedImageCardRow, public VQDPlayerPlayPauseButtonDelegate {
public:
    static constexpr const char* kClassName = "VQUFeedTrackCardRow";
    static constexpr double kPreviewButtonSide = 50;
    static constexpr double kSwitcherSide = 44;
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    explicit VQUFeedTrackCardRow(std::string reuseIdentifier);
    ~VQUFeedTrackCardRow() override;
    std::string className() const override { return kClassName; }

    const platform::ViewPtr& containerView() const { return containerView_; }
    // None while the player controls are not installed.
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& previewButton() const { return previewButton_; }
    const platform::ViewPtr& playerSelectionButton() const { return playerSelectionButton_; }
    std::shared_ptr<VQUFeedTrackCardRowDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUFeedTrackCardRowDelegate> delegate) { delegate_ = std::move(delegate); }
    // 0 plain song card, 1 free download; stored for the card.
    unsigned long style() const { return style_; }
    void setStyle(unsigned long style) { style_ = style; }
    const std::shared_ptr<PeravoTrack>& track() const { return track_; }
    const platform::ColorPtr& color() const { return color_; }
    // The pane takes the colour at half opacity.
    void setColor(platform::ColorPtr color);

    // The controller is not used.
    void setTrack(const std::shared_ptr<PeravoTrack>& track, const std::shared_ptr<platform::ViewController>& controller);
    // The preview plays or is paused.
    bool isPlayingTrackContent() const;
    // Hiding waits while the preview plays or is paused.
    void setContainerVisible(bool visible);
    void bookmark();

    void layoutSubviews() override;
    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) override;

protected:
    void setUp() override;

private:
    platform::ViewPtr containerView_;
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> previewButton_;
    platform::ViewPtr playerSelectionButton_;
    std::weak_ptr<VQUFeedTrackCardRowDelegate> delegate_;
    unsigned long style_ = 0;
    std::shared_ptr<PeravoTrack> track_;
    platform::ColorPtr color_;
};
