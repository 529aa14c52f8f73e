#pragma once

#include "Classes/cardkinds/sidescrolling/VQUGenericSideScrollingCollectionViewCell.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"

class VQUPeravoItemITMSButton;

// The track tile: a play/pause button over the picture and a store button at the lower left,
// which gives way to the player switcher while the track plays or is paused. Without installed
// player controls it has no play button.
class VQUTrackSideScrollingCollectionViewCell : public VQUGenericSideScrollingCollectionViewCell,
                                                public VQDPlayerPlayPauseButtonDelegate {
public:
    static constexpr const char* kClassName = "VQUTrackSideScrollingCollectionViewCell";
    static constexpr double kSwitcherAnimationDuration = 0.161;

    explicit VQUTrackSideScrollingCollectionViewCell(platform::Rect frame);
    std::string className() const override { return kClassName; }

    // Made at the first use, with the cell as its delegate.
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& playButton();
    const std::shared_ptr<VQUPeravoItemITMSButton>& buyButton();
    // The index of the strip item the store button stands for.
    long buyButtonItemIndex() const { return buyButtonItemIndex_; }
    void setBuyButtonItemIndex(long index) { buyButtonItemIndex_ = index; }
    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) override;
    void layoutSubviews() override;

private:
    void buildPlayButtonIfNeeded();
    void showSwitcher(bool shown);

    bool playButtonBuilt_ = false;
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> playButton_;
    std::shared_ptr<VQUPeravoItemITMSButton> buyButton_;
    long buyButtonItemIndex_ = -1;
};
