#pragma once

#include "Classes/ui/VQViewController.h"

#include "platform/ui/EmbeddedVideoPlayerView.h"

#include <memory>
#include <string>

class VQFullVideoViewController;

class VQFullVideoViewControllerDelegate {
public:
    virtual ~VQFullVideoViewControllerDelegate() = default;
    virtual void fullVideoViewControllerDidStartPlaying(VQFullVideoViewController&) = 0;
    virtual void fullVideoViewControllerDidCancelPlaying(VQFullVideoViewController&) = 0;
};

inline constexpr const char* VQUVideoShouldStopNotification = "VQUVideoShouldStopNotification";

// One video of the online video service over the whole page: plays once the player is ready,
// logs its start and end once, leaves the page at the end and stops when videos must stop.
// Main thread only.
class VQFullVideoViewController : public VQViewController, public platform::EmbeddedVideoPlayerViewDelegate {
public:
    static constexpr const char* kMakerWebSite = "https://www.varnello.net";

    static std::shared_ptr<VQFullVideoViewController> initWithVideoIdAndProvider(const std::string& videoId,
                                                                                 const std::string& provider);
    VQFullVideoViewController(std::string videoId, std::string provider);
    ~VQFullVideoViewController() override;
    std::string className() const override { return "VQFullVideoViewController"; }

    std::shared_ptr<VQFullVideoViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQFullVideoViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::EmbeddedVideoPlayerView>& playerView() const { return playerView_; }
    const std::string& videoId() const { return videoId_; }
    const std::string& videoProvider() const { return videoProvider_; }
    bool htmlLoaded() const { return htmlLoaded_; }
    bool didStopVideo() const { return didStopVideo_; }

    void handleVideoShouldStop();
    // Plays the video with no page to see, even after a stop: its view, tiny and clear (none on a
    // tablet), goes into the page on top of the root navigation stack, which keeps this
    // controller as its child for as long as it lives. False when there is no such page.
    bool presentSilently();
    unsigned supportedInterfaceOrientations() const override;
    void didRotateFromInterfaceOrientation(long fromOrientation) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void playerViewDidBecomeReady(platform::EmbeddedVideoPlayerView&) override;
    void playerViewDidChangeToState(platform::EmbeddedVideoPlayerView&, platform::EmbeddedVideoPlayerState state) override;

private:
    void logVideoAction(const std::string& action);
    void loadVideoOnce();

    bool loggedEnterPage_ = false;
    bool loggedVideoStarted_ = false;
    bool loggedVideoComplete_ = false;
    bool htmlLoaded_ = false;
    bool didStopVideo_ = false;
    std::weak_ptr<VQFullVideoViewControllerDelegate> delegate_;
    std::shared_ptr<platform::EmbeddedVideoPlayerView> playerView_;
    std::string videoId_;
    std::string videoProvider_;
};
