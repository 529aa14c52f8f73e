/*
 * Puts a preview control on a feed song's picture and reports to the card what the player does.
 * setUp builds the views, setTrack hands them a song, and layoutSubviews places them from the
 * row's bounds. State changes arrive in didChangeAudioPlayerState, which calls the delegate and
 * fades the action pane through setContainerVisible. The preview button may be null, so its uses
 * are guarded.
 */
#include "Classes/cardkinds/feed/VQUFeedTrackCardRow.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/cardkinds/item/VQUTagPlacement+VQFTag.h"
#include "PlayerSDK/VQDAudioPlayerState.h"

VQUFeedTrackCardRow::VQUFeedTrackCardRow(std::string reuseIdentifier) : VQUFeedImageCardRow(std::move(reuseIdentifier)) {}

VQUFeedTrackCardRow::~VQUFeedTrackCardRow() {
    // Detaches the row, so a button that some other owner keeps alive no longer reports to it.
    if (previewButton_) previewButton_->setDelegate({});
}

void VQUFeedTrackCardRow::setUp() {
    VQUFeedImageCardRow::setUp();
    const auto& picture = imageView();
    picture->setUserInteractionEnabled(true);
    containerView_ = std::make_shared<platform::View>();
    containerView_->setBackgroundColor(platform::Color::clearColor());
    picture->addSubview(containerView_);

    previewButton_ = VQDPlayerPlayPauseButtonInterface::makeWithStyle(1);
    if (previewButton_) {
        auto button = previewButton_->view();
        button->setFrame({0, 0, kPreviewButtonSide, kPreviewButtonSide});
        // Sharing ownership needs a row already held by a shared_ptr, so setUp cannot run from the
        // constructor. The delegate pointer built from it shares the row's ownership count but
        // points at its delegate base.
        auto self = std::static_pointer_cast<VQUFeedTrackCardRow>(View::shared_from_this());
        previewButton_->setDelegate(std::shared_ptr<VQDPlayerPlayPauseButtonDelegate>(self, self.get()));
        picture->addSubview(button);
        playerSelectionButton_ = previewButton_->playerSwitcherButton();
        if (playerSelectionButton_) {
            playerSelectionButton_->setFrame({0, 0, kSwitcherSide, kSwitcherSide});
            containerView_->addSubview(playerSelectionButton_);
        }
    }
    containerView_->setAlpha(0);
}

void VQUFeedTrackCardRow::setColor(platform::ColorPtr color) {
    color_ = std::move(color);
    containerView_->setBackgroundColor(color_ ? color_->colorWithAlphaComponent(0.5) : platform::Color::clearColor());
}

void VQUFeedTrackCardRow::layoutSubviews() {
    // The picture fills the row: its size is known before the base centres it.
    setImageViewSize(bounds().size);
    VQUFeedImageCardRow::layoutSubviews();
    const auto pictureBounds = imageView()->bounds();
    containerView_->setFrame({0, 0, pictureBounds.width(), pictureBounds.height()});
    const auto pane = containerView_->bounds().size;
    if (previewButton_) {
        auto button = previewButton_->view();
        const auto size = button->frame().size;
        // The button is a child of the picture and not of the pane, so the pane's alpha does not
        // fade it; its place is worked out in the pane and then converted. In a pane 320 high, a
        // button 50 high gets y = 320 - 12 - 50 = 258.
        button->setFrame(
            containerView_->convertRectToView({12, pane.height - 12 - size.height, size.width, size.height}, imageView().get()));
    }
    if (playerSelectionButton_) {
        const auto size = playerSelectionButton_->frame().size;
        playerSelectionButton_->setFrame({pane.width - 6 - size.width, pane.height - 6 - size.height, size.width, size.height});
    }
}

void VQUFeedTrackCardRow::setTrack(const std::shared_ptr<PeravoTrack>& track, const std::shared_ptr<platform::ViewController>&) {
    track_ = track;
    setContainerVisible(false);
    std::shared_ptr<VQUTagPlacement> placement;
    if (previewButton_) previewButton_->view()->setHidden(!track);
    if (playerSelectionButton_) playerSelectionButton_->setHidden(!track);
    if (track) {
        if (previewButton_) previewButton_->setItem(track, std::nullopt, std::nullopt);
        if (track->tag()) {
            placement = tagPlacementFromTag(*track->tag());
            placement->setCorner(VQUTagPlacement::BottomRight);
        }
    }
    setTagPlacement(*imageView(), placement);
    setNeedsLayout();
}

bool VQUFeedTrackCardRow::isPlayingTrackContent() const {
    const auto state = previewButton_ ? previewButton_->state() : VQDAudioPlayerStateIdle;
    return state == VQDAudioPlayerStatePlaying || state == VQDAudioPlayerStatePaused;
}

void VQUFeedTrackCardRow::setContainerVisible(bool visible) {
    // A hide asked for while the preview plays or is paused takes this branch too, and so raises
    // the pane. At full alpha nothing animates and the delegate is not called.
    if (visible || isPlayingTrackContent()) {
        if (containerView_->alpha() >= 1) return;
        // The fade ends later, when the row may be gone. The completion holds it weakly and then
        // skips the delegate, while the pane is kept alive by the animation's own capture.
        std::weak_ptr<platform::View> weak = View::weak_from_this();
        platform::View::animateWithDuration(
            0.3, [pane = containerView_] { pane->setAlpha(1); },
            [weak](bool) {
                auto row = std::static_pointer_cast<VQUFeedTrackCardRow>(weak.lock());
                if (auto listener = row ? row->delegate() : nullptr) listener->feedTrackRowDidShowActionPane(*row);
            });
        return;
    }
    if (containerView_->alpha() > 0) platform::View::animateWithDuration(0.3, [pane = containerView_] { pane->setAlpha(0); });
}

void VQUFeedTrackCardRow::bookmark() {
    if (auto listener = delegate()) listener->feedTrackRowDidSelectBookmark(*this);
}

void VQUFeedTrackCardRow::didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t) {
    // Every change counts as playing first: a loading or paused preview keeps the card's page
    // from starting another.
    if (auto listener = delegate()) listener->feedTrackRowIsPlaying(*this, true);
    // A stop reports true above and then false below; a state with no branch here, such as paused,
    // leaves the first true standing.
    const auto state = button.state();
    if (state == VQDAudioPlayerStatePlaying) {
        if (auto listener = delegate()) listener->feedTrackRowDidSelectPreview(*this);
        setContainerVisible(true);
        if (auto listener = delegate()) listener->feedTrackRowIsPlaying(*this, true);
    } else if (state == VQDAudioPlayerStateStopped) {
        setContainerVisible(false);
        if (auto listener = delegate()) listener->feedTrackRowIsPlaying(*this, false);
    }
}
