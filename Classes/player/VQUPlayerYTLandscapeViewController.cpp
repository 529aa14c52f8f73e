#include "Classes/player/VQUPlayerYTLandscapeViewController.h"

#include "Classes/playerscreens/controls/VQDPlayerUIScrubBar.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "PlayerSDK/VQDVideoPlayerViewProvider.h"

#include <algorithm>

namespace {

// The titles and controls above the video in portrait.
constexpr double kPortraitRoomAboveVideo = 166;

} // namespace

platform::Rect VQUPlayerYTLandscapeViewController::portraitVideoFrame(platform::Size bounds, double artworkBottomFraction) {
    // Portrait is the shorter side across, also when the window has not turned with the device.
    const double width = std::min(bounds.width, bounds.height);
    const double height = std::max(bounds.width, bounds.height);
    const double bottom = height * artworkBottomFraction;
    const double videoHeight = std::min(bottom - kPortraitRoomAboveVideo, width * 9 / 16);
    return {0, bottom - videoHeight, width, videoHeight};
}

void VQUPlayerYTLandscapeViewController::viewDidLoad() {
    VQUPlayerLandscapeViewController::viewDidLoad();
    playerView_ = VQDVideoPlayerViewProvider::videoServicePlayerView();
    std::weak_ptr<VQUPlayerYTLandscapeViewController> weak =
        std::static_pointer_cast<VQUPlayerYTLandscapeViewController>(shared_from_this());
    tapGesture_->setAction([weak](platform::GestureRecognizer& tap) {
        auto self = weak.lock();
        if (self && tap.state() == platform::GestureState::Ended) self->ytTapped();
    });
    if (!playerView_) return;
    view()->addSubview(playerView_);
    tapGesture_->setView(playerView_);
}

void VQUPlayerYTLandscapeViewController::viewWillAppear(bool animated) {
    VQUPlayerLandscapeViewController::viewWillAppear(animated);
    // The portrait player drops its recognizers from the view while it is shown here.
    if (auto portrait = portraitPlayer()) portrait->setVideoPlayerView(nullptr);
}

void VQUPlayerYTLandscapeViewController::viewWillLayoutSubviews() {
    VQUPlayerLandscapeViewController::viewWillLayoutSubviews();
    if (playerView_) playerView_->setFrame(view()->bounds());
}

void VQUPlayerYTLandscapeViewController::viewWillDisappear(bool animated) {
    VQUPlayerLandscapeViewController::viewWillDisappear(animated);
    mainSequence_.checkCalledOnValidSequence();
    if (!isMovingFromParentViewController() || removedByNowPlayingIndexChange() || !playerView_) return;
    auto portrait = portraitPlayer();
    if (!portrait) return;
    portrait->setVideoPlayerView(playerView_);
    auto portraitView = portrait->view();
    // Under the scrub bar, in the face that holds it (it fills the portrait view).
    auto face = portrait->scrubBar()->superview();
    (face ? face : portraitView)->insertSubviewBelow(playerView_, portrait->scrubBar());
    playerView_->setAutoresizingMask(platform::AutoresizingFlexibleBottomMargin);
    playerView_->setFrame(portraitVideoFrame(portraitView->bounds().size, portrait->collectionViewBottomPercentToView()));
    tapGesture_->setView({});
    playerView_.reset();
}
