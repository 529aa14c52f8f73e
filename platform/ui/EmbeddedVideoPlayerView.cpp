#include "platform/ui/EmbeddedVideoPlayerView.h"

#include "platform/foundation/JSONSerialization.h"

#include <algorithm>

namespace platform {

std::shared_ptr<EmbeddedVideoPlayerView> EmbeddedVideoPlayerView::initWithFrame(const Rect& frame) {
    auto view = std::make_shared<EmbeddedVideoPlayerView>(frame);
    view->webView_->setDelegate(std::static_pointer_cast<WebViewDelegate>(view));
    return view;
}

EmbeddedVideoPlayerView::EmbeddedVideoPlayerView(const Rect& frame) : View(frame) {
    webView_ = std::make_shared<WebView>(Rect{{0, 0}, frame.size});
    webView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    webView_->setScrollEnabled(false);
    addSubview(webView_);
}

EmbeddedVideoPlayerView::~EmbeddedVideoPlayerView() {
    webView_->setDelegate({});
    webView_->stopLoading();
}

bool EmbeddedVideoPlayerView::loadWithVideoId(const std::string& videoId, const Dictionary& playerVars) {
    if (videoId.empty()) return false;
    videoId_ = videoId;
    playerVars_ = playerVars;
    ready_ = false;
    currentTime_ = 0;
    duration_ = 0;
    // The player answers no state until its page is ready.
    state_ = EmbeddedVideoPlayerState::Unknown;
    // The id and parameters go into the page as JSON, never as markup.
    Dictionary config{{"videoId", Value(videoId)}, {"playerVars", Value(playerVars)}};
    auto json = JSONSerialization::dataWithJSONObject(Value(config));
    std::string text = json ? std::string(json.value().begin(), json.value().end()) : "{}";
    for (std::size_t at = text.find("</"); at != std::string::npos; at = text.find("</", at + 3)) text.replace(at, 2, "<\\/");
    webView_->loadHTMLString("<html><body style=\"margin:0;background-color:#000000\"><div id=\"player\"></div>"
                             "<script>var config = " +
                                 text + ";</script></body></html>",
                             std::string(kPlayerHost));
    return true;
}

void EmbeddedVideoPlayerView::webViewDidFinishLoad(WebView&) {
    if (ready_ || videoId_.empty()) return;
    ready_ = true;
    state_ = EmbeddedVideoPlayerState::Unstarted;
    if (auto d = delegate()) d->playerViewDidBecomeReady(*this);
}

void EmbeddedVideoPlayerView::call(const std::string& function, EmbeddedVideoPlayerState state) {
    webView_->stringByEvaluatingJavaScriptFromString("player." + function + "();");
    if (ready_) reportState(state);
}

void EmbeddedVideoPlayerView::playVideo() { call("playVideo", EmbeddedVideoPlayerState::Playing); }
void EmbeddedVideoPlayerView::pauseVideo() { call("pauseVideo", EmbeddedVideoPlayerState::Paused); }
void EmbeddedVideoPlayerView::stopVideo() { call("stopVideo", EmbeddedVideoPlayerState::Unstarted); }

void EmbeddedVideoPlayerView::seekToSeconds(float seconds, bool allowSeekAhead) {
    webView_->stringByEvaluatingJavaScriptFromString("player.seekTo(" + std::to_string(seconds) + ", " +
                                                     (allowSeekAhead ? "true" : "false") + ");");
    const float end = duration_ > 0 ? static_cast<float>(duration_) : seconds;
    currentTime_ = std::clamp(seconds, 0.0f, end);
}

void EmbeddedVideoPlayerView::reportTime(float seconds, double duration) {
    currentTime_ = seconds;
    duration_ = duration;
}

void EmbeddedVideoPlayerView::reportState(EmbeddedVideoPlayerState state) {
    if (state == state_) return;
    state_ = state;
    if (auto d = delegate()) d->playerViewDidChangeToState(*this, state);
}

} // namespace platform
