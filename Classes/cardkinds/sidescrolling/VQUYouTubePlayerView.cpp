/*
 * Shows a video as a thumbnail beneath a play button and reports how its playback goes. Playback
 * runs through the button, which is handed the video and playlist and whose state changes are
 * translated into this view's codes for the delegate and for notification observers. Setting a
 * video also returns the view to its thumbnail and requests a new picture, which arrives through
 * the image manager's callbacks. Instances should come from create(), which completes the set-up
 * that the constructor leaves out.
 */
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"

#include "Classes/Model/PeravoVideo.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

std::shared_ptr<VQUYouTubePlayerView> VQUYouTubePlayerView::create(platform::Rect frame, double playButtonScale) {
    // Set-up is a separate step because it calls shared_from_this(), which does not work until
    // make_shared has returned.
    auto view = std::make_shared<VQUYouTubePlayerView>(frame);
    view->initializeWithPlayButtonScale(playButtonScale);
    return view;
}

VQUYouTubePlayerView::VQUYouTubePlayerView(platform::Rect frame) : platform::View(frame) {}

long VQUYouTubePlayerView::stateCodeForPlayerState(std::int64_t playerState) {
    switch (playerState) {
    case VQDAudioPlayerStateLoading: return Buffering;
    case VQDAudioPlayerStatePlaying: return Playing;
    case VQDAudioPlayerStatePaused: return Paused;
    // Every other player state, including values unknown here, counts as not started.
    default: return Unstarted;
    }
}

void VQUYouTubePlayerView::initializeWithPlayButtonScale(double scale) {
    // The container marks the view as set up; a second call changes nothing, not even the button's
    // scale.
    if (playUIContainer_) return;
    playbackState_ = Unstarted;
    // Subviews are placed in this view's own coordinates, so the origin is zero whatever the
    // frame's position.
    const platform::Rect whole{{}, bounds().size};
    const unsigned flexible = platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight;
    playUIContainer_ = std::make_shared<platform::View>(whole);
    playUIContainer_->setAutoresizingMask(flexible);
    playUIContainer_->setBackgroundColor(platform::Color::clearColor());
    addSubview(playUIContainer_);
    thumbnailImageView_ = std::make_shared<platform::ImageView>(whole);
    thumbnailImageView_->setAutoresizingMask(flexible);
    thumbnailImageView_->setBackgroundColor(platform::Color::blackColor());
    thumbnailImageView_->setContentMode(thumbnailContentMode_);
    thumbnailImageView_->setClipsToBounds(true);
    playUIContainer_->addSubview(thumbnailImageView_);
    playButton_ = VQDPlayerPlayPauseButtonInterface::makeWithStyle(kPlayButtonStyle);
    // Without a button the view still works as a plain thumbnail, which is why the other methods
    // test playButton_ before using it.
    if (!playButton_) return;
    playButton_->setPlayButtonImageScale(scale);
    playButton_->setShowBackgroundWhilePlaying(true);
    auto self = std::static_pointer_cast<VQUYouTubePlayerView>(View::shared_from_this());
    playButton_->setDelegate(std::shared_ptr<VQDPlayerPlayPauseButtonDelegate>(self, self.get()));
    // Added after the thumbnail, so that the button lies on top of it.
    if (auto button = playButton_->view()) playUIContainer_->addSubview(button);
}

void VQUYouTubePlayerView::layoutSubviews() {
    // A layout pass can come before set-up, when there is nothing to arrange yet.
    if (!playUIContainer_) return;
    playUIContainer_->setFrame({{}, bounds().size});
    if (playButton_)
        if (auto button = playButton_->view()) button->setFrame(playUIContainer_->bounds());
}

void VQUYouTubePlayerView::startPlayingVideo() {
    // Starting from code takes the same route as a tap on the button; with no button nothing
    // happens.
    if (playButton_) playButton_->simulatePlayButtonTap();
}

// The first argument is ignored; only the second decides whether the thumbnail is fetched again.
void VQUYouTubePlayerView::enterThumbnailModeDestroyWebView(bool, bool fetchThumbnailImages) {
    playbackState_ = Unstarted;
    if (fetchThumbnailImages && thumbnailImageView_) {
        auto self = std::static_pointer_cast<VQUYouTubePlayerView>(View::shared_from_this());
        std::shared_ptr<VQFImageManagerDelegate> target(self, self.get());
        // The download callback does not compare URLs, so an earlier request must be dropped
        // first, or a late picture of the previous video could cover the new one.
        VQFImageManager::instance()->removeTarget(target);
        // Cleared at once, so the old picture does not linger while the new one loads or when the
        // video has no thumbnails.
        thumbnailImageView_->setImage(nullptr);
        if (video_ && !video_->thumbnails().empty())
            VQFImageManager::instance()->addRequestForURL(video_->thumbnails().front(), target);
    }
    if (playUIContainer_) {
        bringSubviewToFront(playUIContainer_);
        playUIContainer_->setHidden(false);
    }
}

void VQUYouTubePlayerView::setThumbnailContentMode(platform::ContentMode mode) {
    // Remembered as well as applied, so a mode chosen before set-up is used when the image view is
    // made.
    thumbnailContentMode_ = mode;
    if (thumbnailImageView_) thumbnailImageView_->setContentMode(mode);
}

void VQUYouTubePlayerView::setCompletePlaylist(const std::shared_ptr<const Videos>& videos,
                                               const std::optional<std::string>& playlistTitle) {
    // The lists are compared by pointer, not by content: a new list with equal videos is passed
    // on, while a change inside the same list goes unnoticed.
    if (videos == completePlaylist_ && playlistTitle == playlistName_) return;
    completePlaylist_ = videos;
    playlistName_ = playlistTitle;
    // The button gets its own copy of the list, and no list is passed as nullopt, distinct from an
    // empty one. The current video goes along, so video and playlist may be set in either order.
    if (playButton_) playButton_->setItem(video_, videos ? std::optional<Videos>(*videos) : std::nullopt, playlistName_);
}

void VQUYouTubePlayerView::setVideo(const std::shared_ptr<PeravoVideo>& video) {
    // Setting the same object again neither reloads the thumbnail nor resets the state.
    if (video == video_) return;
    video_ = video;
    if (playButton_) {
        playButton_->setItem(video_, completePlaylist_ ? std::optional<Videos>(*completePlaylist_) : std::nullopt, playlistName_);
        if (auto button = playButton_->view())
            button->setAccessibilityLabel(VQULocalizedString::generalPlayVideoButtonAccessibilityLabelStringKey() + " " +
                                          (video_ ? video_->title().value_or("") : ""));
    }
    // Must follow the assignment of video_, whose thumbnails it reads.
    enterThumbnailModeDestroyWebView(true, true);
}

void VQUYouTubePlayerView::imageManagerDidDownloadImage(VQFImageManager&, std::shared_ptr<const platform::Image> image,
                                                        const std::string&, bool) {
    if (thumbnailImageView_) thumbnailImageView_->setImage(std::move(image));
}

void VQUYouTubePlayerView::imageManagerDidFailToDownloadImageFromURL(VQFImageManager&, const std::string&,
                                                                     const platform::Error&) {
    // After a failure only the image view's black background remains.
    if (thumbnailImageView_) thumbnailImageView_->setImage(nullptr);
}

void VQUYouTubePlayerView::didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t) {
    // The state is read from the button itself, not from the value passed in.
    const long state = stateCodeForPlayerState(button.state());
    // The delegate can decline state changes, but the notification below is posted regardless.
    if (auto listener = delegate(); listener && listener->respondsToYoutubePlayerViewChangedToState())
        listener->youtubePlayerViewChangedToState(*this, state);
    platform::Dictionary info;
    info[kPlayerStateKey] = platform::Value(std::int64_t(state));
    // The sender is posted as a View pointer, so an observer that filters by sender has to use the
    // same base pointer.
    platform::NotificationCenter::defaultCenter().post(kPlayerChangedStateNotification, static_cast<const platform::View*>(this),
                                                       std::move(info));
}

void VQUYouTubePlayerView::didTapPlayButton(VQDPlayerPlayPauseButtonInterface&) {
    if (auto listener = delegate()) listener->youtubePlayerViewDidTapPlay(*this);
}
