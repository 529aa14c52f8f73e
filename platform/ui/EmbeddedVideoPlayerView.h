#pragma once

#include "platform/foundation/Value.h"
#include "platform/foundation/VideoFrame.h"
#include "platform/ui/EmbeddedVideoFrameView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class EmbeddedVideoPlayerState { Unstarted = 0, Ended = 1, Playing = 2, Paused = 3, Buffering = 4, Queued = 5, Unknown = 6 };

class EmbeddedVideoPlayerView;
class URLSessionDataTask;

// The sound of a video, and its picture when made with one, played by the media family, which
// this one does not link.
class EmbeddedVideoSound {
public:
    virtual ~EmbeddedVideoSound() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual double currentTime() const = 0;
    virtual void seek(double seconds) = 0;
    // The picture to show now; none for a sound alone and before the first frame.
    virtual std::shared_ptr<const VideoFrame> picture() const { return nullptr; }
    // `changed` runs on the main thread each time the picture changes.
    virtual void observePicture(std::function<void()> changed) { (void)changed; }
};

class EmbeddedVideoPlayerViewDelegate {
public:
    virtual ~EmbeddedVideoPlayerViewDelegate() = default;
    virtual void playerViewDidBecomeReady(EmbeddedVideoPlayerView&) {}
    virtual void playerViewDidChangeToState(EmbeddedVideoPlayerView&, EmbeddedVideoPlayerState) {}
    virtual void playerViewDidChangeToQuality(EmbeddedVideoPlayerView&, const std::string&) {}
    virtual void playerViewReceivedError(EmbeddedVideoPlayerView&, long) {}
    // The time the card shows moved (each new picture while the video plays, a seek, its end),
    // for a clock beside the view to show the same.
    virtual void playerViewDidPlayTime(EmbeddedVideoPlayerView&, float) {}
};

// Plays a video of the online video service in its web view: the player page is markup with the
// video's id and parameters, ready once the web view has loaded it. Play, pause and stop are the
// player's script calls (recorded by the web view) and move the state as the player would report
// it; reportState stands for the service's own reports (buffering, the end). With a site set,
// a load also reads the video's card from "<site>/embed/<id>" (the title, duration, sound and
// picture): the view becomes ready with it, plays the video (its sound alone for a card that
// names no picture) and ends with it, and draws its frames under a caption of the title and the
// time. A video the site does not know never becomes ready: an error, then not started; one
// whose sound fails stops with an error. Neither reads as ended, since an end moves the queue on.
// Main thread only.
class EmbeddedVideoPlayerView : public View, public WebViewDelegate {
public:
    static constexpr const char* kPlayerHost = "https://video.varnello.test";
    // The card's answer is small: anything longer is refused.
    static constexpr std::size_t kMaximumCardBytes = 16 * 1024;
    static constexpr double kCardTimeout = 10;

    // The site that serves the cards ("http://host:port"); none: the page alone.
    static void setSite(std::optional<std::string> site);
    // Makes the sound of a card's URL, with the picture when `picture` (the card's video, else
    // its audio); `ended` runs on the main thread when it has played to its end (failed: it could
    // not).
    using SoundMaker = std::function<std::unique_ptr<EmbeddedVideoSound>(const std::string& url, bool picture,
                                                                         std::function<void(bool failed)> ended)>;
    static void setSoundMaker(SoundMaker maker);
    static void resetForTesting();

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
    float currentTime() const;
    double duration() const { return duration_; }
    void seekToSeconds(float seconds, bool allowSeekAhead);
    // Stands for the player's own time reports.
    void reportTime(float seconds, double duration);
    // The card's title; empty until read.
    const std::string& title() const { return title_; }
    // The title card over the page: the picture's frame with its controls, and below it the
    // title and the time.
    const std::shared_ptr<EmbeddedVideoFrameView>& frameView() const { return frameView_; }
    const std::shared_ptr<Label>& cardLabel() const { return cardLabel_; }
    void layoutSubviews() override;

    void webViewDidFinishLoad(WebView&) override;

private:
    void call(const std::string& function, EmbeddedVideoPlayerState state);
    void readCard(const std::string& site);
    void cardArrived(unsigned generation, const std::optional<Data>& data, long status);
    void becomeReady();
    [[nodiscard]] bool makeSound();
    void soundEnded(unsigned generation, bool failed);
    void releaseSound();
    void updateCard();

    std::weak_ptr<EmbeddedVideoPlayerViewDelegate> delegate_;
    std::shared_ptr<WebView> webView_;
    std::string videoId_;
    Dictionary playerVars_;
    bool ready_ = false;
    float currentTime_ = 0;
    std::optional<float> toldTime_; // the time the delegate last heard
    double duration_ = 0;
    std::string title_;
    std::shared_ptr<EmbeddedVideoFrameView> frameView_;
    std::shared_ptr<Label> cardLabel_;
    std::unique_ptr<EmbeddedVideoSound> sound_;
    std::string soundURL_; // the card's video or sound, made on the first play
    bool soundHasPicture_ = false;
    std::shared_ptr<URLSessionDataTask> cardTask_;
    unsigned generation_ = 0; // a card or sound of an earlier load is ignored
    bool usesSite_ = false;
    EmbeddedVideoPlayerState state_ = EmbeddedVideoPlayerState::Unstarted;
};

} // namespace platform
