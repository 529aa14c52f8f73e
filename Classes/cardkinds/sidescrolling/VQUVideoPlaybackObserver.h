#pragma once

// A page that wants to know when a video of one of its cards starts and ends playing.
class VQUVideoPlaybackObserver {
public:
    virtual ~VQUVideoPlaybackObserver() = default;
    virtual void videoDidBegin() = 0;
    virtual void videoDidEnd() = 0;
};
