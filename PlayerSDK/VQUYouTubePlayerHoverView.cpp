#include "PlayerSDK/VQUYouTubePlayerHoverView.h"

using namespace platform;

std::shared_ptr<VQUYouTubePlayerHoverView> VQUYouTubePlayerHoverView::create() {
    auto host = std::make_shared<VQUYouTubePlayerHoverView>();
    host->addSubview(host->ytPlayerView_);
    return host;
}

VQUYouTubePlayerHoverView::VQUYouTubePlayerHoverView() : View({0, 0, kInitialSide, kInitialSide}) {
    ytPlayerView_ = EmbeddedVideoPlayerView::initWithFrame({0, 0, kInitialSide, kInitialSide});
    ytPlayerView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    ytPlayerView_->setUserInteractionEnabled(false);
    setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin);
}
