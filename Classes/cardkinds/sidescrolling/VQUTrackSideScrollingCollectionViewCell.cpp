/*
 * Builds the controls of a track tile lazily: the store button on first request, the play button
 * on first request or first layout. One flag and the two button pointers are the shared state, and
 * every switch between store button and player switcher goes through one cross-fade. Player state
 * changes arrive through the delegate call and drive that fade, while each layout pass puts the
 * frames back in place.
 */
#include "Classes/cardkinds/sidescrolling/VQUTrackSideScrollingCollectionViewCell.h"

#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "PlayerSDK/VQDAudioPlayerState.h"

VQUTrackSideScrollingCollectionViewCell::VQUTrackSideScrollingCollectionViewCell(platform::Rect frame)
    : VQUGenericSideScrollingCollectionViewCell(frame) {}

const std::shared_ptr<VQUPeravoItemITMSButton>& VQUTrackSideScrollingCollectionViewCell::buyButton() {
    if (!buyButton_) {
        buyButton_ = VQUPeravoItemITMSButton::button();
        buyButton_->setITunesButtonType(0);
        const auto size = VQUPeravoItemITMSButton::sizeWithType(0);
        // The origin counts down from the top, so the bottom edge is reached by subtraction: a
        // content view 160 high and a button 30 high give y = 130.
        buyButton_->setFrame({-3, cellContentView()->bounds().height() - size.height, size.width, size.height});
        cellContentView()->addSubview(buyButton_);
    }
    return buyButton_;
}

void VQUTrackSideScrollingCollectionViewCell::buildPlayButtonIfNeeded() {
    if (playButtonBuilt_) return;
    // Set before the work, so a null play button is not asked for again on each layout or access.
    playButtonBuilt_ = true;
    buyButton();
    playButton_ = VQDPlayerPlayPauseButtonInterface::makeWithStyle(1);
    if (!playButton_) return;
    // shared_from_this needs the cell to be owned by a shared_ptr already, so this must not run
    // from the constructor.
    playButton_->setDelegate(std::dynamic_pointer_cast<VQDPlayerPlayPauseButtonDelegate>(shared_from_this()));
    playButton_->setShowBackgroundWhilePlaying(true);
    const auto& image = itemImageView();
    auto view = playButton_->view();
    view->setFrame(image->bounds());
    view->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    image->addSubview(view);
    if (auto switcher = playButton_->playerSwitcherButton()) {
        switcher->setFrame({-2, bounds().height() - 44, 44, 44});
        // Starts transparent over the store button's corner; showSwitcher fades it in.
        switcher->setAlpha(0);
        cellContentView()->addSubview(switcher);
    }
    // The player may already be playing or paused when the button is made, and no state change
    // would then arrive to bring the switcher up.
    const auto state = playButton_->state();
    if (state == VQDAudioPlayerStatePlaying || state == VQDAudioPlayerStatePaused) showSwitcher(true);
}

const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& VQUTrackSideScrollingCollectionViewCell::playButton() {
    buildPlayButtonIfNeeded();
    return playButton_;
}

void VQUTrackSideScrollingCollectionViewCell::showSwitcher(bool shown) {
    auto switcher = playButton_ ? playButton_->playerSwitcherButton() : nullptr;
    const auto& buy = buyButton();
    platform::View::animateWithDuration(kSwitcherAnimationDuration, [&] {
        if (switcher) switcher->setAlpha(shown ? 1 : 0);
        buy->setAlpha(shown ? 0 : 1);
    });
}

// Stopped hides the switcher; a start from anything but a pause shows it.
void VQUTrackSideScrollingCollectionViewCell::didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button,
                                                                        std::int64_t oldState) {
    // A pause matches neither branch, so the switcher stays up. Playing after a pause finds it
    // already shown and skips a needless animation.
    const auto state = button.state();
    if (state == VQDAudioPlayerStateStopped)
        showSwitcher(false);
    else if (state == VQDAudioPlayerStatePlaying && oldState != VQDAudioPlayerStatePaused)
        showSwitcher(true);
}

void VQUTrackSideScrollingCollectionViewCell::layoutSubviews() {
    VQUGenericSideScrollingCollectionViewCell::layoutSubviews();
    buildPlayButtonIfNeeded();
    if (playButton_) playButton_->view()->setFrame(itemImageView()->bounds());
    // Pinned to the lower left, 3 points past the edge.
    const auto size = VQUPeravoItemITMSButton::sizeWithType(0);
    buyButton()->setFrame({-3, cellContentView()->bounds().height() - size.height, size.width, size.height});
}
