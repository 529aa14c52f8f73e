#pragma once

// What the card kinds ask of the online video player view, which implements this beside
// platform::View. The view posts its state changes with itself, as a platform::View pointer, as
// the object, and the state under the key: -1 unstarted, 0 ended, 1 playing, 2 paused,
// 3 buffering, 5 cued. Main thread only.
class VQUYouTubePlayerViewInterface {
public:
    static constexpr const char* kPlayerChangedStateNotification = "VQUYouTubePlayerViewPlayerChangedStateNotification";
    static constexpr const char* kPlayerStateKey = "VQUYouTubePlayerViewPlayerStateKey";
    enum State : long { Unstarted = -1, Ended = 0, Playing = 1, Paused = 2, Buffering = 3, Cued = 5 };

    virtual ~VQUYouTubePlayerViewInterface() = default;
    // True when playback stopped (or nothing played).
    virtual bool stopVideoPlayback() = 0;
};
