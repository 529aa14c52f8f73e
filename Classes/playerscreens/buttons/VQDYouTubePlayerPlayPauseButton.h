#pragma once

#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"

// The play/pause button of videos: plays through the video player only, logs its taps as full
// audio, and draws its images and progress ring enlarged by a factor. Main thread only.
class VQDYouTubePlayerPlayPauseButton : public VQDPlayerPlayPauseButton {
public:
    static std::shared_ptr<VQDYouTubePlayerPlayPauseButton> initWithStyle(long style) {
        return createWithStyle<VQDYouTubePlayerPlayPauseButton>(style);
    }
    explicit VQDYouTubePlayerPlayPauseButton(long style) : VQDPlayerPlayPauseButton(style) {}
    std::string className() const override { return "VQDYouTubePlayerPlayPauseButton"; }

    float playButtonImageScale() const { return playButtonImageScale_; }
    // A factor of 0 or less keeps the current one: the images' scale divides by it.
    void setPlayButtonImageScale(float scale);
    void setPlayButtonImageScale(double scale) override { setPlayButtonImageScale(static_cast<float>(scale)); }
    float originalInnerRadius() const { return originalInnerRadius_; }
    void simulatePlayButtonTap() override { handleTap(); }

    std::vector<std::int64_t> playerPriorities() const override { return {VQDPlayerServiceTypeYouTube}; }
    VQDLoggingPreviewType loggingPreviewType() const override { return VQDLoggingPreviewType::FullAudio; }
    std::shared_ptr<VQUAudioPlaybackProgressView> playbackDurationView() override;
    std::shared_ptr<const platform::Image> playImageForStyle(long style) const override;
    std::shared_ptr<const platform::Image> pauseImageForStyle(long style) const override;

private:
    // The same bitmap drawn at the factor; an image without pixels stays as it is.
    std::shared_ptr<const platform::Image> rescaled(const std::shared_ptr<const platform::Image>& image) const;

    float originalInnerRadius_ = 0;
    float playButtonImageScale_ = 1.0f;
};
