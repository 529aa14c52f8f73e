#pragma once

#include "Classes/cardkinds/lists/VQUYouTubePlayerViewInterface.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerViewDelegate.h"
#include "Classes/net/VQFImageManagerDelegate.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoVideo;

// The video tile of the cards: a video's thumbnail with a play button over it. The button plays
// the video through the player coordinator's video service; the tile renders no video and
// always stays in thumbnail mode. It reports the button's player state to its delegate and
// posts it as the player-changed-state notification. Main thread only.
class VQUYouTubePlayerView : public platform::View,
                             public VQUYouTubePlayerViewInterface,
                             public VQDPlayerPlayPauseButtonDelegate,
                             public VQFImageManagerDelegate {
public:
    static constexpr const char* kClassName = "VQUYouTubePlayerView";
    static constexpr long kPlayButtonStyle = 4;
    using Videos = std::vector<std::shared_ptr<PeravoItem>>;

    // Made shared first: its subviews and the button link back to it weakly.
    static std::shared_ptr<VQUYouTubePlayerView> create(platform::Rect frame, double playButtonScale = 1.0);
    explicit VQUYouTubePlayerView(platform::Rect frame);
    std::string className() const override { return kClassName; }

    // The state code of a play-button player state: buffering 3, playing 1, paused 2, else -1.
    static long stateCodeForPlayerState(std::int64_t playerState);

    void resign() {}
    void startPlayingVideo();
    void enterThumbnailModeDestroyWebView(bool destroyWebView, bool fetchThumbnailImages);
    void setThumbnailContentMode(platform::ContentMode mode);
    platform::ContentMode thumbnailContentMode() const { return thumbnailContentMode_; }
    void setCompletePlaylist(const std::shared_ptr<const Videos>& videos, const std::optional<std::string>& playlistTitle);
    // The same video again changes nothing.
    void setVideo(const std::shared_ptr<PeravoVideo>& video);
    const std::shared_ptr<PeravoVideo>& video() const { return video_; }

    long playbackState() const { return playbackState_; }
    bool stopVideoPlayback() override { return true; }
    long playingVideoType() const { return 0; }

    std::shared_ptr<VQUYouTubePlayerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUYouTubePlayerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // None while no play-button maker is installed.
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& playButton() const { return playButton_; }
    const std::shared_ptr<platform::ImageView>& thumbnailImageView() const { return thumbnailImageView_; }
    const platform::ViewPtr& playUIContainer() const { return playUIContainer_; }

    void imageManagerDidDownloadImage(VQFImageManager&, std::shared_ptr<const platform::Image> image, const std::string&,
                                      bool) override;
    void imageManagerDidFailToDownloadImageFromURL(VQFImageManager&, const std::string&, const platform::Error&) override;
    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) override;
    void didTapPlayButton(VQDPlayerPlayPauseButtonInterface&) override;

    void layoutSubviews() override;

private:
    void initializeWithPlayButtonScale(double scale);

    long playbackState_ = Unstarted;
    std::weak_ptr<VQUYouTubePlayerViewDelegate> delegate_;
    std::shared_ptr<PeravoVideo> video_;
    platform::ContentMode thumbnailContentMode_ = platform::ContentMode::ScaleAspectFill;
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> playButton_;
    std::shared_ptr<const Videos> completePlaylist_;
    std::optional<std::string> playlistName_;
    std::shared_ptr<platform::ImageView> thumbnailImageView_;
    platform::ViewPtr playUIContainer_;
};
