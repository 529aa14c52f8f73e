#pragma once

#include <memory>

class PeravoVideo;
class VQFDataObjectList;
namespace platform {
class View;
}

// What the video card hears from its rows and asks of them. The primary and list video rows
// implement the row interfaces and are found by class name in the list rows' registry.

// A video tile of a row changed its player state (the online video service's codes).
class VQUVideoPlayerDelegate {
public:
    virtual ~VQUVideoPlayerDelegate() = default;
    virtual void videoPlayerVideoChangedToState(platform::View& row, const std::shared_ptr<PeravoVideo>& video, long state) = 0;
};

class VQUPrimaryVideoCardRowDelegate : public virtual VQUVideoPlayerDelegate {
public:
    virtual void primaryVideoCardRowDidSelectVideo(platform::View& row, const std::shared_ptr<PeravoVideo>& video) = 0;
};

class VQUVideoListCardRowDelegate : public virtual VQUVideoPlayerDelegate {
public:
    virtual void videoListCardRowWillBeginScrolling(platform::View& row) = 0;
    virtual void videoListCardRowDidShowVideo(platform::View& row, const std::shared_ptr<PeravoVideo>& video, long index) = 0;
    virtual void videoListCardRowDidSelectVideo(platform::View& row, const std::shared_ptr<PeravoVideo>& video, long index) = 0;
    virtual void videoListCardRowDidShowViewAll(platform::View& row) = 0;
    virtual void videoListCardRowDidSelectViewAll(platform::View& row) = 0;
};

class VQUPrimaryVideoCardRowInterface {
public:
    static constexpr const char* kClassName = "VQUPrimaryVideoCardRow";
    virtual ~VQUPrimaryVideoCardRowInterface() = default;
    virtual void setPrimaryVideoDelegate(std::weak_ptr<VQUPrimaryVideoCardRowDelegate> delegate) = 0;
    virtual void setVideo(const std::shared_ptr<PeravoVideo>& video) = 0;
};

class VQUVideoListCardRowInterface {
public:
    static constexpr const char* kClassName = "VQUVideoListCardRow";
    static constexpr const char* kReuseIdentifier = "VideoList";
    virtual ~VQUVideoListCardRowInterface() = default;
    virtual void setVideoListDelegate(std::weak_ptr<VQUVideoListCardRowDelegate> delegate) = 0;
    virtual void setListOfVideos(const std::shared_ptr<VQFDataObjectList>& videos) = 0;
};
