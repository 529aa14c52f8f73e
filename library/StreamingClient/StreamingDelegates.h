#pragma once

#include "platform/foundation/Error.h"

#include <string>

// What the streaming controller tells its listener about the sign-in, on the main queue.
class StreamingStreamingDelegate {
public:
    virtual ~StreamingStreamingDelegate() = default;
    virtual void streamingDidLogin() = 0;
    virtual void streamingDidReceiveError(const platform::Error& error) = 0;
};

// What the streaming controller tells its listener about playback, on the main queue.
class StreamingPlaybackDelegate {
public:
    virtual ~StreamingPlaybackDelegate() = default;
    virtual void streamingDidStartPlayingTrack(const std::string& uri) = 0;
    virtual void streamingDidStopPlayingTrack(const std::string& uri) = 0;
    virtual void streamingDidChangePlaybackStatus(bool isPlaying) = 0;
};
