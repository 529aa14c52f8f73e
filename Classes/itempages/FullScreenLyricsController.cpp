/*
 * Builds a black page with a lyrics view and a two-line title, and keeps both in step with one
 * media container. The container may be set before or after the view loads: the setter updates
 * whatever exists, and viewDidLoad picks up the rest. A timer hides the navigation bar once the
 * page has appeared, and a tap takes that over by hand. The ways out meet in dismissController,
 * which stops the timer and the observers before it dismisses.
 */
#include "Classes/itempages/FullScreenLyricsController.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr std::int64_t kLyricsOnlineVideoPlayerType = 3;
constexpr std::int64_t kLyricsPlayingState = 4;
constexpr std::int64_t kLyricsPausedState = 5;

} // namespace

std::shared_ptr<FullScreenLyricsController> FullScreenLyricsController::init() {
    return std::make_shared<FullScreenLyricsController>();
}

FullScreenLyricsController::FullScreenLyricsController() { setPageName(std::string("fs-lyrics")); }

FullScreenLyricsController::~FullScreenLyricsController() {
    // Covers a page that is released without passing through dismissController; the timer and the
    // observers registered under this pointer must not outlive it.
    if (autohideTimer_) autohideTimer_->cancel();
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::optional<std::string> FullScreenLyricsController::logPageItemID() const {
    return container_ && container_->track() ? container_->track()->itemId() : std::nullopt;
}

void FullScreenLyricsController::setContainer(std::shared_ptr<VQDMediaContainer> container) {
    // Setting the same container again does nothing, so the lyrics view is not handed it twice.
    if (container == container_) return;
    container_ = std::move(container);
    // Before viewDidLoad there is no lyrics view; the container is then just kept, and viewDidLoad
    // passes it on.
    if (lyricsScroller_) lyricsScroller_->setContainer(container_);
    updateTrackInfoText();
}

std::string FullScreenLyricsController::artistLine(const std::optional<std::string>& artist,
                                                   const std::optional<std::string>& album) {
    // A missing value and an empty one are treated alike, so no stray dash appears: "A" with "B"
    // gives "A - B", and no artist with "B" gives "B".
    const std::string a = artist.value_or(""), b = album.value_or("");
    if (!a.empty() && !b.empty()) return a + " - " + b;
    return !a.empty() ? a : b;
}

void FullScreenLyricsController::updateTrackInfoText() {
    // Both labels are made together in viewDidLoad, so the check on one covers the other. Without
    // a container both lines are emptied.
    if (!titleLabel_) return;
    titleLabel_->setText(container_ ? container_->title().value_or("") : "");
    artistLabel_->setText(container_ ? artistLine(container_->artist(), container_->album()) : "");
}

void FullScreenLyricsController::removeAllObservers() {
    NotificationCenter::defaultCenter().removeObserver(this);
    removeOrientationObservers();
}

void FullScreenLyricsController::dismissController() {
    if (autohideTimer_) autohideTimer_->cancel();
    autohideTimer_.reset();
    removeAllObservers();
    // Done, a turn to portrait and the listening screen can follow one another. The clean-up above
    // may run again without harm, but the page is dismissed once.
    if (dismissed_) return;
    dismissed_ = true;
    dismissViewControllerAnimated(true);
}

void FullScreenLyricsController::didTap(VQULyricsView&) {
    // A tap ends the automatic hiding for this appearance; otherwise the timer could hide a bar
    // that the user has just brought back.
    if (autohideTimer_) autohideTimer_->cancel();
    autohideTimer_.reset();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(!navigation->isNavigationBarHidden(), true);
}

void FullScreenLyricsController::handleDeviceOrientationChanged(const Notification& notification) {
    // A notification without the new orientation is ignored. Of the values it can carry, 1 and 2,
    // the portrait pair, close the page.
    const auto it = notification.userInfo.find(kVQFDeviceOrientationTrackerToOrientationKey);
    if (it == notification.userInfo.end()) return;
    const auto orientation = it->second.integerValue();
    if (orientation == 1 || orientation == 2) dismissController();
}

void FullScreenLyricsController::viewDidLoad() {
    VQViewController::viewDidLoad();
    // The callbacks below hold the page weakly, so neither the notification centre nor the button
    // keeps it alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    NotificationCenter::defaultCenter().addObserver(
        kQuilloListeningScreenShownNotification, nullptr,
        [weak](const Notification&) {
            if (auto self = std::static_pointer_cast<FullScreenLyricsController>(weak.lock())) self->dismissFullscreenPlayer();
        },
        nullptr, this);
    view()->setBackgroundColor(Color::blackColor());

    EdgeInsets insets;
    if (auto window = Window::keyWindow()) insets = window->safeAreaInsets();
    // The lyrics start below the bar, which would cover the first lines.
    if (auto navigation = navigationController(); navigation && !navigation->isNavigationBarHidden())
        insets.top = std::max(insets.top, navigation->navigationBar()->frame().maxY());
    const auto b = view()->bounds();
    // The insets come off both sides. A view of 800 by 400 with 40 left and right, 44 on top and
    // 20 below leaves 720 by 336.
    lyricsScroller_ = VQULyricsView::create(
        {insets.left, insets.top, b.width() - insets.left - insets.right, b.height() - insets.top - insets.bottom});
    lyricsScroller_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // shared_from_this gives a pointer to a base class that does not lead to the delegate
    // interface, so a dynamic cast is needed to cross over to it.
    lyricsScroller_->setDelegate(std::dynamic_pointer_cast<VQULyricsViewDelegate>(shared_from_this()));
    lyricsScroller_->setContainer(container_);
    view()->addSubview(lyricsScroller_);

    navigationItem().leftBarButtonItem =
        std::make_shared<BarButtonItem>("Done", BarButtonItem::Style::Done, [weak](BarButtonItem&) {
            if (auto self = std::static_pointer_cast<FullScreenLyricsController>(weak.lock())) self->dismissController();
        });

    const bool pad = isPad();
    auto titleView = std::make_shared<View>(Rect{0, 0, 350, pad ? 44.0 : 32.0});
    titleView->setAutoresizingMask(AutoresizingFlexibleWidth);
    titleView->setClipsToBounds(true);
    titleLabel_ = std::make_shared<Label>(Rect{0, 0, 350, pad ? 22.0 : 17.0});
    titleLabel_->setBackgroundColor(Color::clearColor());
    titleLabel_->setTextColor(Color::whiteColor());
    titleLabel_->setFont(Font::boldSystemFontOfSize(pad ? 15 : 14));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
    // On a pad the two lines stack without overlap, 22 + 22 = 44. On a phone the artist line
    // starts at 14, three points inside the 17-point title box, and ends at 30, within the 32 of
    // the title view.
    artistLabel_ = std::make_shared<Label>(pad ? Rect{0, 22, 350, 22} : Rect{0, 14, 350, 16});
    artistLabel_->setBackgroundColor(Color::clearColor());
    artistLabel_->setTextColor(Color::colorWithWhite(0.9, 1));
    artistLabel_->setFont(Font::boldSystemFontOfSize(13));
    artistLabel_->setTextAlignment(TextAlignment::Center);
    artistLabel_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    titleView->addSubview(titleLabel_);
    titleView->addSubview(artistLabel_);
    navigationItem().titleView = titleView;
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setBarStyle(static_cast<BarStyle>(VQUIAppearanceFactory::navigationBarStyle()));
        navigation->navigationBar()->setTranslucent(true);
    }
}

void FullScreenLyricsController::viewWillAppear(bool animated) {
    // Set before the base call, so that whatever the base does with the page name on appearing
    // already has the item's id.
    if (container_ && container_->item()) setPageNameExtraArgs(VQDPeravoData::shortLogIdOfItem(container_->item().get()));
    VQViewController::viewWillAppear(animated);
    updateTrackInfoText();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto player = coordinator->activePlayer();
    // The rest concerns a video that is playing at this moment; with another player, another state
    // or no player there is nothing to resume.
    if (!player || player->type() != kLyricsOnlineVideoPlayerType || coordinator->playerState() != kLyricsPlayingState) return;
    // Presenting the page pauses the video player: it resumes at the next change.
    auto token = std::make_shared<std::optional<ObserverToken>>();
    *token = NotificationCenter::defaultCenter().addObserver(
        kVQDPlayerStateChangedNotification, nullptr,
        [token](const Notification&) {
            // The first state change uses up the observer, whatever the new state is; the video
            // resumes if that state is the paused one. If no change comes, dismissController
            // removes the observer, as it is registered under this page.
            if (*token) NotificationCenter::defaultCenter().removeObserver(**token);
            auto coordinator = VQDPlayerCoordinator::sharedInstance();
            auto player = coordinator->activePlayer();
            if (player && player->type() == kLyricsOnlineVideoPlayerType && coordinator->playerState() == kLyricsPausedState)
                coordinator->resume(nullptr);
        },
        nullptr, this);
}

void FullScreenLyricsController::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    // The page can appear more than once, so an earlier timer is stopped first and the delay
    // starts afresh.
    if (autohideTimer_) autohideTimer_->cancel();
    std::weak_ptr<ViewController> weak = weak_from_this();
    autohideTimer_ = DispatchQueue::main()->after(kAutoHideDelay, [weak] {
        auto self = std::static_pointer_cast<FullScreenLyricsController>(weak.lock());
        if (!self) return;
        // The timer has fired, so it is dropped and later cancels find nothing to stop.
        self->autohideTimer_.reset();
        if (auto navigation = self->navigationController()) navigation->setNavigationBarHidden(true, true);
    });
}
