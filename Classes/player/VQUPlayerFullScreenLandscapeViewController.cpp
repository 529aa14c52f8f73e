/*
 * Runs the landscape full-screen player as a container with one child screen, picked by the active
 * player's type, and a pause overlay built on demand above it. Coordinator notifications drive it:
 * a change of item swaps the child and shows the overlay for a while, and a change of player state
 * updates the play button and the overlay. Taps and swipes send commands to the coordinator or
 * player and leave the overlay to the notifications that follow. The flag
 * showingPauseOverlayFor3Sec_ and the timer delayedHide_ are shared by these paths, and
 * showHidePauseOverlay() weighs the flag against the paused state.
 */
#include "Classes/player/VQUPlayerFullScreenLandscapeViewController.h"

#include "Classes/player/VQUPlayerLyricsLandscapeViewController.h"
#include "Classes/player/VQUPlayerYTLandscapeViewController.h"
#include "Classes/playerscreens/controls/VQDPlayerUIScrubBar.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "Classes/ui/VQUSegmentedLabelAttributes.h"
#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutConstraint.h"

namespace {

using Attribute = platform::LayoutConstraint::Attribute;

// With no active player the answer is false, so a missing player counts as not paused.
bool activePlayerPaused() {
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    return player && player->state() == VQDAudioPlayerStatePaused;
}

// A text of the now-playing information; none for a missing key or a value that is no text.
std::string nowPlayingText(const VQDPlaylistItem& item, const char* key) {
    if (!item.nowPlayingInfo()) return {};
    auto found = item.nowPlayingInfo()->find(key);
    if (found == item.nowPlayingInfo()->end()) return {};
    auto text = std::get_if<std::string>(&found->second);
    return text ? *text : std::string();
}

} // namespace

// Just the directions are set here. The actions need shared_from_this(), which works only once a
// shared_ptr owns the object, so viewDidLoad() attaches them.
VQUPlayerFullScreenLandscapeViewController::VQUPlayerFullScreenLandscapeViewController() {
    swipeLeft_->setDirection(platform::SwipeDirectionLeft);
    swipeRight_->setDirection(platform::SwipeDirectionRight);
}

// Drops pending run loop work: the timer through its handle, then what was scheduled with this as
// its tag. The timer callback also holds a weak pointer, so it does not depend on this cleanup to
// avoid a dead controller.
VQUPlayerFullScreenLandscapeViewController::~VQUPlayerFullScreenLandscapeViewController() {
    if (delayedHide_) delayedHide_->cancel();
    platform::RunLoop::main().cancelPerforms(this);
}

void VQUPlayerFullScreenLandscapeViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The observers and recognizers are members of this controller, so their callbacks capture it
    // weakly; a strong capture would be a cycle that keeps the controller alive.
    std::weak_ptr<VQUPlayerFullScreenLandscapeViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenLandscapeViewController>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (VQUPlayerFullScreenLandscapeViewController::*handler)()) {
        observers_.emplace_back(center, center.addObserver(name, nullptr, [weak, handler](const platform::Notification&) {
            if (auto self = weak.lock()) ((*self).*handler)();
        }));
    };
    observe(kVQDNowPlayingIndexChangedNotification, &VQUPlayerFullScreenLandscapeViewController::nowPlayingIndexChanged);
    observe(kVQDPlayerStateChangedNotification, &VQUPlayerFullScreenLandscapeViewController::playerStateChanged);
    // Runs the handler when the gesture has ended and ignores its other states, so one swipe or
    // tap gives one call.
    auto onEnded = [weak](void (VQUPlayerFullScreenLandscapeViewController::*handler)()) {
        return [weak, handler](platform::GestureRecognizer& gesture) {
            auto self = weak.lock();
            if (self && gesture.state() == platform::GestureState::Ended) ((*self).*handler)();
        };
    };
    swipeLeft_->setAction(onEnded(&VQUPlayerFullScreenLandscapeViewController::leftSwiped));
    swipeRight_->setAction(onEnded(&VQUPlayerFullScreenLandscapeViewController::rightSwiped));
    // The tap gets its action here but no view yet; buildPauseOverlay() ties it to the overlay,
    // which may not exist at this point.
    overlayTap_->setAction(onEnded(&VQUPlayerFullScreenLandscapeViewController::pauseOverlayTapped));
    view()->addGestureRecognizer(swipeLeft_);
    view()->addGestureRecognizer(swipeRight_);
    view()->setBackgroundColor(platform::Color::blackColor());
}

void VQUPlayerFullScreenLandscapeViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // The child is made anew on every appearance, since viewWillDisappear() marked the previous
    // one as leaving and the active player may have another type by now.
    refreshChildViewController();
    // A pause from before this screen appeared sends no new notification, so the overlay is
    // brought up by hand.
    if (activePlayerPaused()) showHidePauseOverlay();
}

void VQUPlayerFullScreenLandscapeViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<VQUPlayerFullScreenLandscapeViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenLandscapeViewController>(shared_from_this());
    // Held in a single member, so a second appearance replaces the registration instead of adding
    // another. It starts here rather than in viewDidLoad() because the handler dismisses the
    // screen, which needs it to be presented.
    listeningObserver_ = platform::ScopedObserver(
        center, center.addObserver(kQuilloListeningScreenShownNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->handleQuilloNotification();
        }));
}

void VQUPlayerFullScreenLandscapeViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // The child leaves with this screen: the video goes back to the portrait player.
    if (currentChild_) currentChild_->setMovingFromParentViewController(true);
}

// Replaces the child even if the new one would be of the same type. The old child is marked as
// moving away before its view is removed, so that it can tell a removal by the parent from other
// disappearances.
void VQUPlayerFullScreenLandscapeViewController::refreshChildViewController() {
    if (currentChild_) {
        currentChild_->setMovingFromParentViewController(true);
        // Asking for view() would load it, so a child whose view was never loaded is left alone.
        if (currentChild_->isViewLoaded()) currentChild_->view()->removeFromSuperview();
        currentChild_->removeFromParentViewController();
        currentChild_.reset();
    }
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    std::shared_ptr<VQUPlayerLandscapeViewController> child;
    // YouTube gets the video child; other player types, and no player at all, get the lyrics
    // child.
    if (player && player->type() == VQDPlayerServiceTypeYouTube)
        child = std::make_shared<VQUPlayerYTLandscapeViewController>();
    else
        child = std::make_shared<VQUPlayerLyricsLandscapeViewController>();
    // The parent link is made before child->view() loads the view, because the child reaches this
    // controller through parentViewController() to dismiss it.
    addChildViewController(child);
    // Under the overlay, when there is one.
    if (pauseOverlay_ && pauseOverlay_->superview() == view())
        view()->insertSubviewBelow(child->view(), pauseOverlay_);
    else
        view()->addSubview(child->view());
    currentChild_ = child;
    // The new child view has no frame of its own yet; viewWillLayoutSubviews() gives it one in the
    // layout pass requested here.
    view()->setNeedsLayout();
}

void VQUPlayerFullScreenLandscapeViewController::dismissIfPresented() {
    // A screen already gone must not take its presenter down with it.
    auto presenter = presentingViewController();
    if (!presenter || presenter->presentedViewController().get() != this) return;
    dismissViewControllerAnimated(true);
}

// With no current item the screen starts to close, yet the rest still runs, so the child and
// overlay stay consistent while the dismissal animates.
void VQUPlayerFullScreenLandscapeViewController::nowPlayingIndexChanged() {
    mainSequence_.checkCalledOnValidSequence();
    auto item = VQDPlayerCoordinator::sharedInstance()->nowPlayingItem();
    if (!item) dismissIfPresented();
    // Must come before refreshChildViewController(), which detaches the old child and drops
    // currentChild_; set later, the mark would land on the new child.
    if (currentChild_) currentChild_->setRemovedByNowPlayingIndexChange(true);
    refreshChildViewController();
    if (item) updateTitles();
    // The flag goes up before the call that reads it. For a playing item the overlay then shows at
    // once and is hidden after 3 seconds; for a paused one it stays.
    showingPauseOverlayFor3Sec_ = true;
    showHidePauseOverlay();
}

// Does nothing until the overlay has made the labels; buildPauseOverlay() calls it again once they
// exist. A missing title or artist becomes empty text, which clears what the previous item left.
void VQUPlayerFullScreenLandscapeViewController::updateTitles() {
    auto item = VQDPlayerCoordinator::sharedInstance()->nowPlayingItem();
    if (!item || !titleSubtitleLabels_) return;
    titleSubtitleLabels_->labelAtIndex(0)->setText(nowPlayingText(*item, VQDNowPlayingPropertyTitle));
    titleSubtitleLabels_->labelAtIndex(1)->setText(nowPlayingText(*item, VQDNowPlayingPropertyArtist));
}

void VQUPlayerFullScreenLandscapeViewController::playerStateChanged() {
    mainSequence_.checkCalledOnValidSequence();
    // The button exists only after the overlay is built. The image shows what a tap will do: play
    // while paused, pause otherwise.
    if (playPauseButton_)
        playPauseButton_->setImage(
            platform::Image::imageNamed(activePlayerPaused() ? "ic_btn_player_play_big" : "ic_btn_player_pause_big"),
            platform::ControlStateNormal);
    showHidePauseOverlay();
}

void VQUPlayerFullScreenLandscapeViewController::cancelDelayedHide() {
    if (delayedHide_) delayedHide_->cancel();
    delayedHide_.reset();
}

// Decides the overlay from two inputs, the paused state and the 3-second flag. Neither set: alpha
// 0, without building an overlay that was never needed. Paused alone: shown with no timer. Flag
// set: shown with a fresh timer, so a state change 2 seconds after a new item restarts the wait
// and the overlay goes 5 seconds after that item began.
void VQUPlayerFullScreenLandscapeViewController::showHidePauseOverlay() {
    mainSequence_.checkCalledOnValidSequence();
    // Cancelled first on every path, so at most one hide is pending and an old timer cannot cut a
    // newer showing short.
    cancelDelayedHide();
    if (!activePlayerPaused() && !showingPauseOverlayFor3Sec_) {
        if (pauseOverlay_) pauseOverlay_->setAlpha(0);
        return;
    }
    const auto& overlay = pauseOverlay();
    // Adding a view that is already a subview moves it to the front, so the overlay ends up above
    // the child however often this runs.
    view()->addSubview(overlay);
    overlay->setAlpha(1);
    if (!showingPauseOverlayFor3Sec_) return;
    std::weak_ptr<VQUPlayerFullScreenLandscapeViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenLandscapeViewController>(shared_from_this());
    // Scheduled with this as its tag, which the destructor hands to cancelPerforms().
    delayedHide_ = platform::RunLoop::main().schedule(
        kPauseOverlayDuration,
        [weak] {
            if (auto self = weak.lock()) self->hide3SecPauseOverlay();
        },
        0, this);
}

// Clears the flag before asking again: with it still set, showHidePauseOverlay() would show the
// overlay and start another 3 seconds. If the player is paused by now, the overlay stays up.
void VQUPlayerFullScreenLandscapeViewController::hide3SecPauseOverlay() {
    delayedHide_.reset();
    showingPauseOverlayFor3Sec_ = false;
    showHidePauseOverlay();
}

void VQUPlayerFullScreenLandscapeViewController::handleQuilloNotification() {
    std::weak_ptr<VQUPlayerFullScreenLandscapeViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenLandscapeViewController>(shared_from_this());
    // The dismissal waits for a later turn of the main queue, so it does not run inside the
    // notification's delivery.
    platform::DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) self->dismissIfPresented();
    });
}

// Both swipes are off while the change of item is under way, so a quick second swipe cannot start
// another. The completion turns them on again whatever its result, as it ignores the bool.
void VQUPlayerFullScreenLandscapeViewController::swipeToAdjacentItem(bool next) {
    swipeLeft_->setEnabled(false);
    swipeRight_->setEnabled(false);
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto index = coordinator->adjacentItemIndex(next);
    std::weak_ptr<VQUPlayerFullScreenLandscapeViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenLandscapeViewController>(shared_from_this());
    auto enable = [weak](bool) {
        if (auto self = weak.lock()) {
            self->swipeLeft_->setEnabled(true);
            self->swipeRight_->setEnabled(true);
        }
    };
    // At the end of the queue no playback starts and no completion would come, so the swipes are
    // enabled here at once.
    if (!index) return enable(false);
    coordinator->playItemAtIndex(*index, enable);
}

// Ends the timed showing before the change; a resulting index notification starts a new one. The
// tap is logged even when there is no adjacent item to play.
void VQUPlayerFullScreenLandscapeViewController::skipToAdjacentItem(bool next, const char* element) {
    showingPauseOverlayFor3Sec_ = false;
    cancelDelayedHide();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (auto index = coordinator->adjacentItemIndex(next)) coordinator->playItemAtIndex(*index, nullptr);
    VQUPlayerLandscapeViewController::logLandscapePlayerTap(element);
}

// Tries three cases in order: a paused player resumes, an ended item is played again, and what
// remains is paused. The ended case must come before the pause, since an ended player is not in
// the paused state and would otherwise fall through to pause().
void VQUPlayerFullScreenLandscapeViewController::playPauseButtonTapped() {
    showingPauseOverlayFor3Sec_ = false;
    cancelDelayedHide();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (activePlayerPaused()) {
        coordinator->resume(nullptr);
        VQUPlayerLandscapeViewController::logLandscapePlayerTap("play");
        return;
    }
    if (VQUPlayerFullScreenViewController::playEndedItemAgain()) {
        VQUPlayerLandscapeViewController::logLandscapePlayerTap("play");
        return;
    }
    if (const auto& player = coordinator->activePlayer()) player->pause(nullptr);
    VQUPlayerLandscapeViewController::logLandscapePlayerTap("pause");
}

void VQUPlayerFullScreenLandscapeViewController::pauseOverlayTapped() {
    // With the flag still set, the state change that follows the resume would keep the overlay up;
    // cleared, it lets the overlay hide.
    showingPauseOverlayFor3Sec_ = false;
    cancelDelayedHide();
    VQDPlayerCoordinator::sharedInstance()->resume(nullptr);
    VQUPlayerLandscapeViewController::logLandscapePlayerTap("pause");
}

void VQUPlayerFullScreenLandscapeViewController::collapseButtonTapped() {
    dismissIfPresented();
    VQUPlayerLandscapeViewController::logLandscapePlayerTap("collapseButton");
}

const std::shared_ptr<VQDPlayerUIScrubBar>& VQUPlayerFullScreenLandscapeViewController::scrubBar() {
    if (!scrubBar_) scrubBar_ = VQDPlayerUIScrubBar::initWithFrame({});
    return scrubBar_;
}

const std::shared_ptr<platform::GradientView>& VQUPlayerFullScreenLandscapeViewController::gradientLayer() {
    // May be made by the first layout pass, before the overlay exists; buildPauseOverlay() then
    // takes the same view in.
    if (!gradientLayer_) {
        gradientLayer_ = std::make_shared<platform::GradientView>(platform::Rect{});
        // Runs from clear black at the top centre to opaque black at the bottom centre.
        gradientLayer_->setGradient({platform::Color::colorWithWhite(0, 0), platform::Color::colorWithWhite(0, 1)}, {}, {0.5, 0},
                                    {0.5, 1});
        // Decoration only: touches on the gradient should reach what lies behind it.
        gradientLayer_->setUserInteractionEnabled(false);
    }
    return gradientLayer_;
}

const std::shared_ptr<platform::View>& VQUPlayerFullScreenLandscapeViewController::pauseOverlay() {
    if (!pauseOverlay_) buildPauseOverlay();
    return pauseOverlay_;
}

std::shared_ptr<platform::Button>
VQUPlayerFullScreenLandscapeViewController::overlayButton(const char* image,
                                                          void (VQUPlayerFullScreenLandscapeViewController::*action)()) {
    auto button = platform::Button::buttonWithType(platform::ButtonType::Custom);
    button->setFrame({0, 0, 44, 44});
    button->setImage(platform::Image::imageNamed(image), platform::ControlStateNormal);
    std::weak_ptr<VQUPlayerFullScreenLandscapeViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenLandscapeViewController>(shared_from_this());
    // The action is a member function pointer called through a weak pointer, because the button is
    // itself owned by this controller.
    button->addTarget(
        this,
        [weak, action](platform::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        },
        platform::ControlEventTouchUpInside);
    return button;
}

// Builds the overlay hidden and does not add it to the root view; showHidePauseOverlay() does both
// the adding and the showing. The subviews are made first, because the constraint formats below
// refer to them by name.
void VQUPlayerFullScreenLandscapeViewController::buildPauseOverlay() {
    using platform::LayoutConstraint;
    auto root = view();
    pauseOverlay_ = std::make_shared<platform::View>(root->bounds());
    pauseOverlay_->setBackgroundColor(platform::Color::colorWithWhite(0, 0.8));
    pauseOverlay_->setAlpha(0);
    overlayTap_->setView(pauseOverlay_);

    const auto& bar = scrubBar();
    bar->setLayoutMode(VQDPlayerUIScrubBar::LayoutMode::labelsBelowScrubBar);
    auto colours = appearanceColorCache();
    for (const auto& label : {bar->timeElapsedLabel(), bar->timeRemainingLabel()}) {
        label->setFont(VQUIAppearanceFontColorClass::font(1, 7));
        label->setTextColor(colours->colorWithRGBAHex("cccccc"));
    }
    bar->scrubBar()->setThumbImage(platform::Image::imageNamed("ic_btn_player_handle"), platform::ControlStateNormal);
    pauseOverlay_->addSubview(bar);

    playPauseButton_ =
        overlayButton("ic_btn_player_play_big", &VQUPlayerFullScreenLandscapeViewController::playPauseButtonTapped);
    previousButton_ = overlayButton("ic_btn_player_previous", &VQUPlayerFullScreenLandscapeViewController::previousButtonTapped);
    nextButton_ = overlayButton("ic_btn_player_next", &VQUPlayerFullScreenLandscapeViewController::nextButtonTapped);
    for (const auto& button : {playPauseButton_, previousButton_, nextButton_}) pauseOverlay_->addSubview(button);

    auto attributes = [](long sizeClass, double gap) {
        return std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(1, sizeClass),
                                                             platform::EdgeInsets{}, 1u, 1L, true, gap);
    };
    titleSubtitleLabels_ = VQUSegmentedLabel::create(
        {},
        std::make_shared<const VQUSegmentedLabel::Attributes>(VQUSegmentedLabel::Attributes{attributes(4, 0), attributes(1, 9)}),
        1);
    titleSubtitleLabels_->labelAtIndex(0)->setTextColor(colours->colorWithRGBAHex("cccccc"));
    titleSubtitleLabels_->labelAtIndex(1)->setTextColor(colours->colorWithRGBAHex("999999"));
    pauseOverlay_->addSubview(titleSubtitleLabels_);
    // Fills the new labels now, since the item change that brought the overlay up may have come
    // before they existed.
    updateTitles();

    collapseButton_ = overlayButton("ic_btn_player_expand_in", &VQUPlayerFullScreenLandscapeViewController::collapseButtonTapped);
    pauseOverlay_->addSubview(collapseButton_);
    // The scrub bar was the first subview added, so the gradient goes behind it and, with it,
    // behind the buttons and labels.
    pauseOverlay_->insertSubviewBelow(gradientLayer(), bar);

    const LayoutConstraint::Views views{
        {"scrubBar", bar},           {"playButton", playPauseButton_}, {"previousButton", previousButton_},
        {"nextButton", nextButton_}, {"labels", titleSubtitleLabels_}, {"collapseButton", collapseButton_}};
    // Read once, when the overlay is built. With a bottom inset of 21 the padding is 33, so the
    // 38-point bar starts 71 points above the bottom edge, inside the 122-point gradient.
    const LayoutConstraint::Metrics metrics{{"padding", root->safeAreaInsets().bottom + 12}};
    LayoutConstraint::List list;
    // The play button is centred below, which places its neighbours: their centres lie 44 + 58 =
    // 102 points to either side. The labels stop 53 points from the right edge, clear of the
    // 44-point collapse button by 9.
    for (const char* format : {"V:[scrubBar(==38)]-padding-|", "H:|[scrubBar]|",
                               "H:[previousButton(==44)]-58-[playButton(==44)]-58-[nextButton(==44)]", "H:|-9-[labels]-53-|",
                               "V:|-9-[labels(==100)]", "H:[collapseButton(==44)]|", "V:|[collapseButton(==44)]"}) {
        auto made = LayoutConstraint::constraintsWithVisualFormat(format, views, metrics);
        list.insert(list.end(), made.begin(), made.end());
    }
    for (const auto& button : {previousButton_, playPauseButton_, nextButton_}) {
        list.push_back(
            LayoutConstraint::constraintWithItem(button, Attribute::Height, nullptr, Attribute::NotAnAttribute, 1, 44));
        list.push_back(LayoutConstraint::constraintWithItem(button, Attribute::CenterY, pauseOverlay_, Attribute::CenterY, 1, 0));
    }
    list.push_back(
        LayoutConstraint::constraintWithItem(playPauseButton_, Attribute::CenterX, pauseOverlay_, Attribute::CenterX, 1, 0));
    platform::addConstraints(*pauseOverlay_, list);
    root->setNeedsLayout();
}

void VQUPlayerFullScreenLandscapeViewController::viewWillLayoutSubviews() {
    platform::ViewController::viewWillLayoutSubviews();
    const auto bounds = view()->bounds();
    const auto insets = view()->safeAreaInsets();
    // The child keeps clear of the side insets but uses the full height: 812 points wide with 44
    // on both sides gives x 44 and width 724.
    if (currentChild_)
        currentChild_->view()->setFrame({insets.left, bounds.y(), bounds.width() - insets.left - insets.right, bounds.height()});
    if (pauseOverlay_) {
        pauseOverlay_->setFrame(bounds);
        // The constraints are solved here by hand, after the overlay has its new frame, because
        // they are measured from its edges.
        platform::layoutWithConstraints(*pauseOverlay_);
    }
    gradientLayer()->setFrame({bounds.x(), bounds.height() - kGradientHeight, bounds.width(), kGradientHeight});
}
