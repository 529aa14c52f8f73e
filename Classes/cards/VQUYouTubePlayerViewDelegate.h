#pragma once

class VQUYouTubePlayerView;

// Told how the player state of a video tile's play button changes, in the online video service's
// state codes. The view calls it only when the delegate says it answers.
class VQUYouTubePlayerViewDelegate {
public:
    virtual ~VQUYouTubePlayerViewDelegate() = default;
    virtual bool respondsToYoutubePlayerViewChangedToState() const { return false; }
    virtual void youtubePlayerViewChangedToState(VQUYouTubePlayerView&, long /*state*/) {}
};
