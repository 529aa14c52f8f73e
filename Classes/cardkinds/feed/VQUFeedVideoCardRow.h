#pragma once

#include "Classes/cardkinds/feed/VQUFeedImageCardRow.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"

#include <memory>
#include <string>

class PeravoVideo;

// The feed video card's picture: the video's first thumbnail across the row under a play button
// that covers it. Main thread only.
class VQUFeedVideoCardRow : public VQUFeedImageCardRow {
public:
    static constexpr const char* kClassName = "VQUFeedVideoCardRow";
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    explicit VQUFeedVideoCardRow(std::string reuseIdentifier);
    std::string className() const override { return kClassName; }

    // None while the player controls are not installed.
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& playButton() const { return playButton_; }
    const std::shared_ptr<PeravoVideo>& video() const { return video_; }
    void setVideo(const std::shared_ptr<PeravoVideo>& video);

    void layoutSubviews() override;

protected:
    void setUp() override;

private:
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> playButton_;
    std::shared_ptr<PeravoVideo> video_;
};
