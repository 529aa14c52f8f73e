/*
 * Shows a video's first thumbnail with an inline player control laid over it. setUp creates the
 * control, setVideo fills it and the picture, and layoutSubviews stretches both to the row.
 */
#include "Classes/cardkinds/feed/VQUFeedVideoCardRow.h"

#include "Classes/Model/PeravoVideo.h"
#include "Classes/cardkinds/item/VQUTagPlacement+VQFTag.h"

VQUFeedVideoCardRow::VQUFeedVideoCardRow(std::string reuseIdentifier) : VQUFeedImageCardRow(std::move(reuseIdentifier)) {}

void VQUFeedVideoCardRow::setUp() {
    VQUFeedImageCardRow::setUp();
    playButton_ = VQDPlayerPlayPauseButtonInterface::makeWithStyle(3);
    imageView()->setUserInteractionEnabled(true);
    if (!playButton_) return;
    playButton_->setShowBackgroundWhilePlaying(true);
    imageView()->addSubview(playButton_->view());
}

void VQUFeedVideoCardRow::layoutSubviews() {
    // Set before the base lays out, so the base works with the row's current size.
    setImageViewSize(bounds().size);
    VQUFeedImageCardRow::layoutSubviews();
    if (playButton_) playButton_->view()->setFrame(imageView()->bounds());
}

void VQUFeedVideoCardRow::setVideo(const std::shared_ptr<PeravoVideo>& video) {
    video_ = video;
    if (playButton_) playButton_->setItem(video, std::nullopt, std::nullopt);
    // Stays empty for a null video or one without thumbnails, and is still passed on, so the
    // picture does not keep the previous video's URL.
    std::optional<std::string> thumbnail;
    if (video && !video->thumbnails().empty()) thumbnail = video->thumbnails().front();
    imageView()->setImageURL(thumbnail, static_cast<long>(bounds().width()));
    std::shared_ptr<VQUTagPlacement> placement;
    if (video && video->tag()) {
        placement = tagPlacementFromTag(*video->tag());
        placement->setCorner(VQUTagPlacement::BottomRight);
    }
    setTagPlacement(*imageView(), placement);
}
