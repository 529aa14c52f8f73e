#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

namespace platform {

enum class EmbeddedVideoPlayerState { Unstarted = 0, Ended = 1, Playing = 2, Paused = 3, Buffering = 4, Queued = 5, Unknown = 6 };

class EmbeddedVideoPlayerView;

class EmbeddedVideoPlayerViewDelegate {
public:
    virtual ~EmbeddedVideoPlayerViewDelegate() = default;
    virtual void playerViewDidBecomeReady(EmbeddedVideoPlayerView&) {}
    virtual void playerViewDidChangeToState(EmbeddedVideoPlayerView&, EmbeddedVideoPlayerState) {}
    virtual void playerViewDidChangeToQuality(EmbeddedVideoPlayerView&, const std::string&) {}
    virtual void playerViewReceivedError(EmbeddedVideoPlayerView&, long) {}
};

// Plays a video of the online video service in its web view: the player page is markup with the
// video's id and parameters, ready once the web view has loaded it. Play, pause and stop are the
// player's script calls (recorded by the web view) and move the state as the player would report
// it; reportState stands for the service's own reports (buffering, the end). Main thread only.
class EmbeddedVideoPlayerView : public View, public WebViewDelegate {
public:
    static constexpr const char* kPlayerHost = "https://video.varnello.test";

    static std::shared_ptr<EmbeddedVideoPlayerView> initWithFrame(const Rect& frame);
    explicit EmbeddedVideoPlayerView(const Rect& frame);
    ~EmbeddedVideoPlayerView() override;
    std::string className() const override { return "EmbeddedVideoPlayerView"; }

    std::shared_ptr<EmbeddedVideoPlayerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<EmbeddedVideoPlayerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<WebView>& webView() const { return webView_; }

    // False for an empty id.
    bool loadWithVideoId(const std::string& videoId, const Dictionary& playerVars);
    const std::string& videoId() const { return videoId_; }
    const Dictionary& playerVars() const { return playerVars_; }
    bool isReady() const { return ready_; }
    EmbeddedVideoPlayerState playerState() const { return state_; }
    void playVideo();
    void pauseVideo();
    void stopVideo();
    void reportState(EmbeddedVideoPlayerState state);
    // Seconds into the video, as the player reports them; the duration is 0 until known.
    float currentTime() const { return currentTime_; }
    double duration() const { return duration_; }
    void seekToSeconds(float seconds, bool allowSeekAhead);
    // Stands for the player's own time reports.
    void reportTime(float seconds, double duration);

    void webViewDidFinishLoad(WebView&) override;

private:
    void call(const std::string& function, EmbeddedVideoPlayerState state);

    std::weak_ptr<EmbeddedVideoPlayerViewDelegate> delegate_;
    std::shared_ptr<WebView> webView_;
    std::string videoId_;
    Dictionary playerVars_;
    bool ready_ = false;
    float currentTime_ = 0;
    double duration_ = 0;
    EmbeddedVideoPlayerState state_ = EmbeddedVideoPlayerState::Unstarted;
};

} // namespace platform
