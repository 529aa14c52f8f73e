/*
 * Plays one embedded video, either as an ordinary page or attached almost invisibly to the page
 * currently on top. Both ways lead to loadVideoOnce, and playback starts when the player reports
 * that it is ready, unless a stop came first. A stop notification halts the player and informs the
 * delegate. Flags shared by these paths keep loading and each kind of log entry to one time per
 * object, however often the page appears.
 */
#include "Classes/itempages/VQFullVideoViewController.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

#include <cmath>
#include <iostream>

using namespace platform;

// Observing is set up here because a weak pointer to the page exists only once a shared_ptr owns
// it. The weak capture keeps the notification centre from prolonging the page's life, and
// page.get() is the key by which the destructor removes the observer.
std::shared_ptr<VQFullVideoViewController> VQFullVideoViewController::initWithVideoIdAndProvider(const std::string& videoId,
                                                                                                 const std::string& provider) {
    auto page = std::make_shared<VQFullVideoViewController>(videoId, provider);
    std::weak_ptr<ViewController> weak = page;
    NotificationCenter::defaultCenter().addObserver(
        VQUVideoShouldStopNotification, nullptr,
        [weak](const Notification&) {
            if (auto self = std::static_pointer_cast<VQFullVideoViewController>(weak.lock())) self->handleVideoShouldStop();
        },
        nullptr, page.get());
    return page;
}

VQFullVideoViewController::VQFullVideoViewController(std::string videoId, std::string provider)
    : videoId_(std::move(videoId)), videoProvider_(std::move(provider)) {
    setPageName(std::string("video_player_page"));
    setTitle(VQULocalizedString::videoPlayerPageTitle());
}

VQFullVideoViewController::~VQFullVideoViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (playerView_) {
        // The delegate is detached before the stop, so that a state change caused by stopping is
        // not reported to an object being destroyed.
        playerView_->setDelegate({});
        playerView_->stopVideo();
    }
}

void VQFullVideoViewController::handleVideoShouldStop() {
    if (playerView_) {
        playerView_->pauseVideo();
        playerView_->stopVideo();
    }
    // Set even when there is no player yet: a player that becomes ready later then stays silent
    // until presentSilently clears the flag.
    didStopVideo_ = true;
    if (auto d = delegate()) d->fullVideoViewControllerDidCancelPlaying(*this);
}

unsigned VQFullVideoViewController::supportedInterfaceOrientations() const { return isPad() ? 30 : 2; }

// The orientation argument is ignored, which lets playerViewDidBecomeReady reuse this with 0 just
// to fit the player. Sizes are cut to whole numbers, so a width of 1024.5 is sent as 1024.
void VQFullVideoViewController::didRotateFromInterfaceOrientation(long) {
    if (!playerView_) return;
    const auto size = view()->bounds().size;
    playerView_->webView()->stringByEvaluatingJavaScriptFromString(
        "document.getElementById('player').width=" + std::to_string(long(size.width)) +
        "; document.getElementById('player').height=" + std::to_string(long(size.height)) + ";");
}

void VQFullVideoViewController::viewDidLoad() {
    VQViewController::viewDidLoad();
    view()->setBackgroundColor(Color::blackColor());
    playerView_ = EmbeddedVideoPlayerView::initWithFrame(view()->bounds());
    playerView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    playerView_->setDelegate(std::dynamic_pointer_cast<EmbeddedVideoPlayerViewDelegate>(shared_from_this()));
    auto web = playerView_->webView();
    // Playback is started from code through playVideo, so the web view must not wait for a tap.
    web->setMediaPlaybackRequiresUserAction(false);
    web->setScrollEnabled(false);
    web->setAllowsInlineMediaPlayback(false);
    web->setBackgroundColor(Color::blackColor());
    playerView_->setBackgroundColor(Color::blackColor());
    view()->addSubview(playerView_);
}

// Attaches the page to the top controller or, if it is already attached there, just starts
// playback again. It returns false when there is no host, when this page is itself on top, or when
// it belongs to another parent.
bool VQFullVideoViewController::presentSilently() {
    didStopVideo_ = false;
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    auto host = navigation ? navigation->topViewController() : nullptr;
    if (!host || host.get() == this) return false;
    if (parentViewController().get() != host.get()) {
        if (parentViewController()) return false; // shown elsewhere already
        host->addChildViewController(shared_from_this());
        const platform::Rect bounds = host->view()->bounds();
        if (isPad()) {
            view()->setFrame({});
        } else {
            // A 2 by 2 frame at the host's centre, fully transparent: bounds of 320 by 480 at the
            // origin give a frame at 159, 239.
            view()->setFrame({bounds.midX() - 1, bounds.midY() - 1, 2, 2});
            view()->setAlpha(0);
        }
        // On screen, the page's view appears with it and loads the video.
        host->view()->addSubview(view());
        didMoveToParentViewController(host.get());
    }
    // If the host is on screen, viewWillAppear has already loaded the video and this does nothing;
    // otherwise the load happens here. The player exists by now because attaching the view has
    // loaded it.
    loadVideoOnce();
    // Supplies the appearance step when the host did not deliver it, so that entering the page is
    // still logged.
    if (appearanceState() != AppearanceState::Appeared) viewDidAppear(false);
    // A player that is ready already was stopped: it plays again.
    if (playerView_ && playerView_->isReady()) playerView_->playVideo();
    return true;
}

void VQFullVideoViewController::viewWillAppear(bool animated) {
    VQViewController::viewWillAppear(animated);
    loadVideoOnce();
}

void VQFullVideoViewController::loadVideoOnce() {
    // viewWillAppear runs on every return to the page, and loading again would start the video
    // over. The code below uses playerView_ unchecked, so the view must be loaded before the first
    // call.
    if (htmlLoaded_) return;
    htmlLoaded_ = true;
    playerView_->loadWithVideoId(videoId_, Dictionary{{"controls", Value(isPad() ? 1 : 0)},
                                                      {"playsinline", Value(0)},
                                                      {"iv_load_policy", Value(3)},
                                                      {"showinfo", Value(0)},
                                                      {"rel", Value(0)},
                                                      {"origin", Value(std::string(kMakerWebSite))}});
}

void VQFullVideoViewController::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    if (loggedEnterPage_) return;
    loggedEnterPage_ = true;
    VQDLogHelper::sharedVQDLogHelper()->enterPage(logGAEventPageIdentity(), logPageItemID(), logPageItemIDType());
}

void VQFullVideoViewController::viewWillDisappear(bool animated) {
    VQViewController::viewWillDisappear(animated);
    // Only a pause: unlike handleVideoShouldStop it neither sets didStopVideo_ nor tells the
    // delegate.
    if (playerView_) playerView_->pauseVideo();
}

void VQFullVideoViewController::playerViewDidBecomeReady(EmbeddedVideoPlayerView& view) {
    if (isPad()) didRotateFromInterfaceOrientation(0);
    if (!didStopVideo_) view.playVideo();
}

void VQFullVideoViewController::playerViewDidChangeToState(EmbeddedVideoPlayerView&, EmbeddedVideoPlayerState state) {
    if (state == EmbeddedVideoPlayerState::Playing) {
        // Playing is reported again after a pause, so the log entry is guarded while the delegate
        // hears of each start.
        if (!loggedVideoStarted_) {
            loggedVideoStarted_ = true;
            logVideoAction("videoStarted");
        }
        if (auto d = delegate()) d->fullVideoViewControllerDidStartPlaying(*this);
    } else if (state == EmbeddedVideoPlayerState::Ended && !loggedVideoComplete_) {
        loggedVideoComplete_ = true;
        logVideoAction("videoComplete");
        if (auto navigation = navigationController())
            navigation->popViewControllerAnimated(true);
        else
            std::clog << "VQFullVideoViewController: the video ended outside a navigation controller; the page stays\n";
    }
}

void VQFullVideoViewController::logVideoAction(const std::string& action) {
    const Dictionary extra{{"videoAction", Value(action)}, {"videoSource", Value(videoProvider_)}, {"videoID", Value(videoId_)}};
    // A missing text becomes an empty Value, which keeps it distinct from an empty string. The
    // extra dictionary is a local passed by address, so the pointer is valid only during the
    // logging call.
    auto optionalValue = [](const std::optional<std::string>& text) { return text ? Value(*text) : Value(); };
    LOG_GAEvent_UiEvent::logPageName(optionalValue(logGAEventPageIdentity()), Value("videoItem"), Value("display"),
                                     optionalValue(logPageItemIDType()), optionalValue(logPageItemID()), {}, {}, {}, {}, Value(0),
                                     Value(0), {}, {}, Value(0), {}, &extra);
}
