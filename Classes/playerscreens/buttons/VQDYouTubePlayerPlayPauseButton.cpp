/*
 * Enlarges the inherited images and progress ring by one shared factor, always working from
 * unscaled values so that repeated calls do not compound.
 */
#include "Classes/playerscreens/buttons/VQDYouTubePlayerPlayPauseButton.h"

#include "platform/ui/Screen.h"

void VQDYouTubePlayerPlayPauseButton::setPlayButtonImageScale(float scale) {
    // Rejecting 0 and below keeps the division in rescaled() valid; an unchanged factor skips
    // redrawing. The ring takes a new factor the next time playbackDurationView() runs.
    if (scale <= 0 || scale == playButtonImageScale_) return;
    playButtonImageScale_ = scale;
    if (auto image = playPauseButton()->imageForState(platform::ControlStateNormal))
        playPauseButton()->setImage(rescaled(image), platform::ControlStateNormal);
}

std::shared_ptr<const platform::Image>
VQDYouTubePlayerPlayPauseButton::rescaled(const std::shared_ptr<const platform::Image>& image) const {
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0) return image;
    // Enlarges by lowering the image's scale, not by resampling: on a screen of scale 2 with
    // factor 1.25 the scale becomes 1.6, so 80 pixels span 50 points instead of 40.
    return std::make_shared<const platform::Image>(image->pixelWidth(), image->pixelHeight(),
                                                   platform::Screen::scale() / playButtonImageScale_, image->rgba(),
                                                   image->name());
}

std::shared_ptr<const platform::Image> VQDYouTubePlayerPlayPauseButton::playImageForStyle(long style) const {
    return rescaled(VQDPlayerPlayPauseButton::playImageForStyle(style));
}

std::shared_ptr<const platform::Image> VQDYouTubePlayerPlayPauseButton::pauseImageForStyle(long style) const {
    return rescaled(VQDPlayerPlayPauseButton::pauseImageForStyle(style));
}

std::shared_ptr<VQUAudioPlaybackProgressView> VQDYouTubePlayerPlayPauseButton::playbackDurationView() {
    auto ring = VQDPlayerPlayPauseButton::playbackDurationView();
    if (ring) {
        // The radius is captured once, before the first enlargement; multiplying the ring's
        // current radius would grow it on every call.
        if (originalInnerRadius_ == 0) originalInnerRadius_ = ring->arcInnerRadius();
        ring->setArcInnerRadius(originalInnerRadius_ * playButtonImageScale_);
    }
    return ring;
}
