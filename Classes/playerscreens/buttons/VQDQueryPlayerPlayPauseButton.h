#pragma once

#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"

// The play/stop button of the user's own recorded searches: plays the recording alone, stops
// (never pauses) a playing one, shows no ring and cross-fades between its play and stop images.
// Main thread only.
class VQDQueryPlayerPlayPauseButton : public VQDPlayerPlayPauseButton {
public:
    static constexpr double kCrossFadeDuration = 0.25;
    static std::shared_ptr<VQDQueryPlayerPlayPauseButton> initWithStyle(long style) {
        return createWithStyle<VQDQueryPlayerPlayPauseButton>(style);
    }
    explicit VQDQueryPlayerPlayPauseButton(long style) : VQDPlayerPlayPauseButton(style) {}
    std::string className() const override { return "VQDQueryPlayerPlayPauseButton"; }

    std::vector<std::int64_t> playerPriorities() const override { return {VQDPlayerServiceTypeQuery}; }
    bool showsPlaybackProgressRing() const override { return false; }
    void setShowsPlaybackProgressRing(bool) override { VQDPlayerPlayPauseButton::setShowsPlaybackProgressRing(false); }
    void updateForState(std::int64_t state) override;
    std::shared_ptr<const platform::Image> playImageForStyle(long style) const override;
    void playButtonTapped() override;
};
