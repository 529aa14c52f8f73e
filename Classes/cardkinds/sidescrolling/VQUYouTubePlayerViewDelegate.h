#pragma once

class VQUYouTubePlayerView;

// Told how the player state of a video tile's play button changes, in the online video service's
// state codes (only when the delegate says it answers), and of taps on the play button.
class VQUYouTubePlayerViewDelegate {
public:
    virtual ~VQUYouTubePlayerViewDelegate() = default;
    virtual void youtubePlayerViewDidTapPlay(VQUYouTubePlayerView&) {}
    virtual bool respondsToYoutubePlayerViewChangedToState() const { return false; }
    virtual void youtubePlayerViewChangedToState(VQUYouTubePlayerView&, long /*state*/) {}
};
