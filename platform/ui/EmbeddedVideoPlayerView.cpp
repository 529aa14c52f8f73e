/*
 * Runs a video in one of two ways. Without a site, the page's load makes the view ready and the
 * play calls only move the state; with one, a fetched card supplies the title, the duration and
 * the media URL, and the sound is made on the first play. Each load raises a generation number
 * that the card and sound callbacks carry, so late ones are dropped. Once the view is ready, state
 * changes reach the delegate through reportState and times through updateCard.
 */
#include "platform/ui/EmbeddedVideoPlayerView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/URL.h"
#include "platform/net/URLSession.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace platform {

namespace {

// Settings shared by all player views; the static setters change them for every view at once.
struct EmbeddedVideoSite {
    std::optional<std::string> site;
    EmbeddedVideoPlayerView::SoundMaker soundMaker;
};

// Built on first use, so it is ready even when called while other static objects are being
// initialised.
EmbeddedVideoSite& embeddedVideoSite() {
    static EmbeddedVideoSite site;
    return site;
}

// The variable exists only so that its initialiser runs the registration at startup.
[[maybe_unused]] const bool registeredEmbeddedVideoPlayerView = ResetRegistry::add(&EmbeddedVideoPlayerView::resetForTesting);

// Drops the fraction and never turns minutes into hours: 75.9 gives 1:15 and 3725 gives 62:05.
// Negative values and NaN fail the comparison and give 0:00.
std::string embeddedVideoClock(double seconds) {
    const long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
    char text[32]; // any long's minutes
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

void EmbeddedVideoPlayerView::setSite(std::optional<std::string> site) { embeddedVideoSite().site = std::move(site); }
void EmbeddedVideoPlayerView::setSoundMaker(SoundMaker maker) { embeddedVideoSite().soundMaker = std::move(maker); }
void EmbeddedVideoPlayerView::resetForTesting() { embeddedVideoSite() = {}; }

std::shared_ptr<EmbeddedVideoPlayerView> EmbeddedVideoPlayerView::initWithFrame(const Rect& frame) {
    auto view = std::make_shared<EmbeddedVideoPlayerView>(frame);
    // Added once the view is owned: a subview added in the constructor never learns its superview.
    view->addSubview(view->webView_);
    view->addSubview(view->frameView_);
    view->addSubview(view->cardLabel_);
    // This too needs the shared_ptr, which does not exist while the constructor runs.
    view->webView_->setDelegate(std::static_pointer_cast<WebViewDelegate>(view));
    return view;
}

EmbeddedVideoPlayerView::EmbeddedVideoPlayerView(const Rect& frame) : View(frame) {
    webView_ = std::make_shared<WebView>(Rect{{0, 0}, frame.size});
    webView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    webView_->setScrollEnabled(false);
    frameView_ = std::make_shared<EmbeddedVideoFrameView>(Rect{{0, 0}, frame.size});
    frameView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    frameView_->setBackgroundColor(Color::blackColor());
    frameView_->setHidden(true);
    cardLabel_ = std::make_shared<Label>(Rect{{0, 0}, frame.size});
    cardLabel_->setTextColor(Color::whiteColor());
    cardLabel_->setBackgroundColor(Color::clearColor());
    cardLabel_->setTextAlignment(TextAlignment::Center);
    cardLabel_->setNumberOfLines(2);
    cardLabel_->setHidden(true);
    // Needs the frame view and the label made above, since it places one from the other.
    layoutSubviews();
}

void EmbeddedVideoPlayerView::layoutSubviews() {
    // The title and the time under the picture, as a caption; over its top when the picture
    // fills the view.
    const Rect picture = frameView_->pictureRect();
    // In a 320 by 480 view the picture ends at 330, so the caption goes at 342 and fits. In a 320
    // by 180 view it would end at 240, past the bottom, so it goes at 8 instead.
    const double inset = 16, height = 48, below = frameView_->frame().y() + picture.y() + picture.height() + 12;
    const double top = below + height <= bounds().height() ? below : frameView_->frame().y() + picture.y() + 8;
    cardLabel_->setFrame({inset, top, std::max(0.0, bounds().width() - 2 * inset), height});
}

EmbeddedVideoPlayerView::~EmbeddedVideoPlayerView() {
    // Detached first, so that stopping the load cannot call back into a view being destroyed.
    webView_->setDelegate({});
    webView_->stopLoading();
    if (cardTask_) cardTask_->cancel();
}

bool EmbeddedVideoPlayerView::loadWithVideoId(const std::string& videoId, const Dictionary& playerVars) {
    if (videoId.empty()) return false;
    // Raised before the old card and sound are let go, so a callback set off by the cancel or the
    // stop already counts as late.
    ++generation_;
    if (cardTask_) cardTask_->cancel();
    cardTask_.reset();
    releaseSound();
    soundURL_.clear();
    soundHasPicture_ = false;
    title_.clear();
    frameView_->setHidden(true);
    cardLabel_->setHidden(true);
    const auto& site = embeddedVideoSite().site;
    // Fixed for this load: a later setSite does not change whether the page or the card makes the
    // view ready.
    usesSite_ = site.has_value();
    videoId_ = videoId;
    playerVars_ = playerVars;
    ready_ = false;
    currentTime_ = 0;
    toldTime_.reset();
    duration_ = 0;
    // The player answers no state until its page is ready.
    state_ = EmbeddedVideoPlayerState::Unknown;
    // The id and parameters go into the page as JSON, never as markup.
    Dictionary config{{"videoId", Value(videoId)}, {"playerVars", Value(playerVars)}};
    auto json = JSONSerialization::dataWithJSONObject(Value(config));
    std::string text = json ? std::string(json.value().begin(), json.value().end()) : "{}";
    // A "</script>" inside the id or a parameter would end the script element early. The escaped
    // slash reads as the same string in the script, and the search resumes after the three
    // characters written.
    for (std::size_t at = text.find("</"); at != std::string::npos; at = text.find("</", at + 3)) text.replace(at, 2, "<\\/");
    webView_->loadHTMLString("<html><body style=\"margin:0;background-color:#000000\"><div id=\"player\"></div>"
                             "<script>var config = " +
                                 text + ";</script></body></html>",
                             std::string(kPlayerHost));
    if (usesSite_) readCard(*site);
    return true;
}

void EmbeddedVideoPlayerView::readCard(const std::string& site) {
    const unsigned generation = generation_;
    // Weak, so a pending request does not keep the view alive; an answer that comes after the view
    // is gone is dropped.
    std::weak_ptr<EmbeddedVideoPlayerView> weak = std::static_pointer_cast<EmbeddedVideoPlayerView>(shared_from_this());
    // Answers on the main queue of the moment (tests make theirs afresh).
    const auto session = std::make_shared<URLSession>(DispatchQueue::main());
    URLRequest request(site + "/embed/" + percentEncodeUnreserved(videoId_), URLRequest::CachePolicy::UseProtocolCachePolicy,
                       kCardTimeout);
    request.setMaximumResponseLength(kMaximumCardBytes);
    request.setMaximumDuration(kCardTimeout);
    cardTask_ = session->dataTaskWithRequest(std::move(request), [weak, generation](const std::optional<Data>& data,
                                                                                    const std::optional<URLResponse>& response,
                                                                                    const std::optional<Error>&) {
        // With no response the status is 0, which the card check refuses and the delegate gets as
        // the error code.
        if (auto view = weak.lock()) view->cardArrived(generation, data, response ? response->statusCode : 0);
    });
    cardTask_->resume();
}

void EmbeddedVideoPlayerView::cardArrived(unsigned generation, const std::optional<Data>& data, long status) {
    if (generation != generation_) return;
    cardTask_.reset();
    std::optional<Value> card;
    // Another status, too long a body, or JSON that is not a dictionary leaves the card empty, and
    // the load then ends as not playable.
    if (status == 200 && data && data->size() <= kMaximumCardBytes)
        if (auto parsed = JSONSerialization::JSONObjectWithData(*data); parsed && parsed->isDictionary()) card = *parsed;
    const auto text = [&](const char* key) {
        const auto& entry = card ? (*card)[key] : Value::null();
        return entry.isString() ? entry.string() : std::string();
    };
    // Only a sound or picture on the site itself is played.
    const auto onSite = [](const std::string& path) {
        // The path is appended to the site: "/media/1.mp4" passes, while "media/1.mp4", "//host/a"
        // and "/a//b" do not.
        return !path.empty() && path.front() == '/' && path.find("//") == std::string::npos;
    };
    const std::string audio = text("audio"), video = text("video");
    const auto& site = embeddedVideoSite();
    // The site and the maker are read again here, as either may have been cleared while the card
    // was on its way.
    const bool playable = card && (onSite(audio) || onSite(video)) && site.site && site.soundMaker;
    if (!playable) {
        // The site does not know the video: an error, and the player reads not started. Never
        // an end, which moves the queue on and so would load the video again, and again.
        if (auto d = delegate()) d->playerViewReceivedError(*this, status);
        reportState(EmbeddedVideoPlayerState::Unstarted);
        return;
    }
    // The sound is made when the video first plays: a video loaded and never played opens no output.
    soundHasPicture_ = onSite(video);
    // A card that names both is played from its video; the audio path is then unused.
    soundURL_ = *site.site + (soundHasPicture_ ? video : audio);
    title_ = text("title");
    const auto& duration = (*card)["duration"];
    // A missing, non-numeric or negative duration becomes 0, which the other methods treat as
    // unknown.
    duration_ = duration.isNumber() ? std::max(0.0, duration.doubleValue()) : 0;
    frameView_->setHidden(false);
    cardLabel_->setHidden(false);
    // The card is filled in before the view becomes ready, so a delegate that reads the title or
    // starts playing from its ready call finds it all set. The delegate also hears time 0 first.
    updateCard();
    becomeReady();
}

// Makes the sound from the URL the card left. False when there is no maker or it returns nothing;
// the caller then treats the play as failed.
bool EmbeddedVideoPlayerView::makeSound() {
    const auto& maker = embeddedVideoSite().soundMaker;
    if (!maker) return false;
    const unsigned generation = generation_;
    std::weak_ptr<EmbeddedVideoPlayerView> weak = std::static_pointer_cast<EmbeddedVideoPlayerView>(shared_from_this());
    sound_ = maker(soundURL_, soundHasPicture_, [weak, generation](bool failed) {
        if (auto view = weak.lock()) view->soundEnded(generation, failed);
    });
    if (!sound_) return false;
    // Each new frame is a redraw of the picture and of the time beside it.
    sound_->observePicture([weak, generation] {
        auto view = weak.lock();
        // A notice may come after a new load or after the sound was released, and then there is no
        // picture to take.
        if (!view || generation != view->generation_ || !view->sound_) return;
        view->frameView_->setPicture(view->sound_->picture());
        view->updateCard();
    });
    // A seek made before there was a sound waited in currentTime_; it is applied here, before
    // play.
    if (currentTime_ > 0) sound_->seek(currentTime_);
    return true;
}

// Takes effect once per load, and not for a page that finishes before a video was asked for. The
// state is set directly, so the delegate hears the ready call and no state change.
void EmbeddedVideoPlayerView::becomeReady() {
    if (ready_ || videoId_.empty()) return;
    ready_ = true;
    state_ = EmbeddedVideoPlayerState::Unstarted;
    if (auto d = delegate()) d->playerViewDidBecomeReady(*this);
}

void EmbeddedVideoPlayerView::soundEnded(unsigned generation, bool failed) {
    if (generation != generation_) return;
    if (failed) {
        // A sound that fails stops the video where it is, with an error; not an end, which
        // would play it again at once.
        releaseSound();
        if (auto d = delegate()) d->playerViewReceivedError(*this, 0);
        reportState(EmbeddedVideoPlayerState::Unstarted);
    } else {
        // Puts the clock at the full length and the progress bar at its end, whatever time the
        // last frame showed.
        currentTime_ = static_cast<float>(duration_);
        reportState(EmbeddedVideoPlayerState::Ended);
    }
    updateCard();
}

void EmbeddedVideoPlayerView::releaseSound() {
    if (sound_) sound_->stop();
    sound_.reset();
    // Without this the last frame would stay on show; the view goes back to its dark shade.
    frameView_->setPicture(nullptr);
}

float EmbeddedVideoPlayerView::currentTime() const {
    if (sound_ && state_ == EmbeddedVideoPlayerState::Playing) return static_cast<float>(sound_->currentTime());
    return currentTime_;
}

void EmbeddedVideoPlayerView::updateCard() {
    // The label is hidden until a playable card arrives, so until then no time is reported from
    // here.
    if (cardLabel_->isHidden()) return;
    if (sound_ && state_ == EmbeddedVideoPlayerState::Playing) currentTime_ = static_cast<float>(sound_->currentTime());
    cardLabel_->setText(title_ + "\n" + embeddedVideoClock(currentTime_) + " / " + embeddedVideoClock(duration_));
    frameView_->setState(state_ == EmbeddedVideoPlayerState::Playing, duration_ > 0 ? currentTime_ / duration_ : 0);
    // An empty toldTime_ equals no time, so the first update after a load is told even at 0. Later
    // updates are told only when the time moved.
    if (toldTime_ == currentTime_) return;
    toldTime_ = currentTime_;
    if (auto d = delegate()) d->playerViewDidPlayTime(*this, currentTime_);
}

// With a site, the card makes the view ready, not the page.
void EmbeddedVideoPlayerView::webViewDidFinishLoad(WebView&) {
    if (!usesSite_) becomeReady();
}

// The script call is made even when the view is not ready, but the state then stays. Without a
// site there is no sound, so the rest only reports the state.
void EmbeddedVideoPlayerView::call(const std::string& function, EmbeddedVideoPlayerState state) {
    webView_->stringByEvaluatingJavaScriptFromString("player." + function + "();");
    // A video the site does not know has nothing to play.
    if (!ready_ || (usesSite_ && soundURL_.empty())) return;
    // Only a play makes the sound, and one that exists is used again, so play after pause goes on
    // from the same place.
    if (state == EmbeddedVideoPlayerState::Playing && !soundURL_.empty() && !sound_ && !makeSound()) {
        soundEnded(generation_, true);
        return;
    }
    if (sound_) {
        if (state == EmbeddedVideoPlayerState::Playing) sound_->play();
        if (state == EmbeddedVideoPlayerState::Paused) sound_->pause();
        if (state == EmbeddedVideoPlayerState::Unstarted) {
            // A stopped video lets go of its sound (and the output it holds open); the next play
            // makes it afresh from the start.
            releaseSound();
            currentTime_ = 0;
        }
    }
    // Comes before updateCard, which reads state_ to choose the play mark and whether to take the
    // time from the sound.
    reportState(state);
    updateCard();
}

void EmbeddedVideoPlayerView::playVideo() { call("playVideo", EmbeddedVideoPlayerState::Playing); }
void EmbeddedVideoPlayerView::pauseVideo() { call("pauseVideo", EmbeddedVideoPlayerState::Paused); }
void EmbeddedVideoPlayerView::stopVideo() { call("stopVideo", EmbeddedVideoPlayerState::Unstarted); }

void EmbeddedVideoPlayerView::seekToSeconds(float seconds, bool allowSeekAhead) {
    webView_->stringByEvaluatingJavaScriptFromString("player.seekTo(" + std::to_string(seconds) + ", " +
                                                     (allowSeekAhead ? "true" : "false") + ");");
    // With a known duration the target is held within the video: 200 in a video of 185 seconds
    // becomes 185.
    const float end = duration_ > 0 ? static_cast<float>(duration_) : seconds;
    currentTime_ = std::clamp(seconds, 0.0f, end);
    if (sound_) sound_->seek(currentTime_);
    updateCard();
}

// Only stores the values: the card is not redrawn and the delegate is not told.
void EmbeddedVideoPlayerView::reportTime(float seconds, double duration) {
    currentTime_ = seconds;
    duration_ = duration;
}

void EmbeddedVideoPlayerView::reportState(EmbeddedVideoPlayerState state) {
    // A repeated state is not reported, so a second play while playing tells the delegate nothing.
    // The new state is stored first, so playerState() already agrees inside the delegate's call.
    if (state == state_) return;
    state_ = state;
    if (auto d = delegate()) d->playerViewDidChangeToState(*this, state);
}

} // namespace platform
