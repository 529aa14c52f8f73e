#pragma once

#include "Classes/cards/VQUGenericSideScrollingCollectionViewCell.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"

// The track tile: a play/pause button over the picture, and while its track plays or is paused
// the player switcher at the lower left. Without installed player controls it has no button.
class VQUTrackSideScrollingCollectionViewCell : public VQUGenericSideScrollingCollectionViewCell,
                                                public VQDPlayerPlayPauseButtonDelegate {
public:
    static constexpr const char* kClassName = "VQUTrackSideScrollingCollectionViewCell";
    static constexpr double kSwitcherAnimationDuration = 0.161;

    explicit VQUTrackSideScrollingCollectionViewCell(platform::Rect frame);
    std::string className() const override { return kClassName; }

    // Made at the first use, with the cell as its delegate.
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& playButton();
    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) override;
    void layoutSubviews() override;

private:
    void buildPlayButtonIfNeeded();
    void showSwitcher(bool shown);

    bool playButtonBuilt_ = false;
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> playButton_;
};
