/*
 * Makes the floating player and keeps the controls view inside it in step with the item now
 * playing. Each index notification leads to nowPlayingIndexChanged, which keeps the present
 * controls view if it still fits, or else asks the coordinator for another and moves the one pan
 * recognizer to it. currentControlsView_ is the shared state: without it the player takes no
 * touches, and with it presentFullScreenPlayer hands the transition to the animator that view
 * makes.
 */
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"

#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/ui/VQViewController.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/system/Device.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

double VQDPlayerUIFloatyPlayer::defaultWidth() {
    if (platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad) return 220;
    const auto screen = platform::Screen::bounds();
    // Taken from the shorter side, so turning the device does not change the size: 390 by 844
    // gives 214.5 either way, and a height of about 120.7.
    return 0.55 * std::min(screen.width(), screen.height());
}

double VQDPlayerUIFloatyPlayer::defaultHeight() { return defaultWidth() / (16.0 / 9.0); }

platform::Rect VQDPlayerUIFloatyPlayer::defaultFrame(platform::NavigationController& navigation) {
    auto page = std::dynamic_pointer_cast<VQViewController>(navigation.topViewController());
    // A page of another type cannot say how much room it reserves at the bottom, so the answer is
    // an empty frame.
    if (!page) return {};
    const auto bounds = navigation.view()->bounds();
    return {bounds.width() - defaultWidth(), bounds.height() - page->navigationViewReservedSpaceFromBottom() - defaultHeight(),
            defaultWidth(), defaultHeight()};
}

std::shared_ptr<VQDPlayerUIFloatyPlayer> VQDPlayerUIFloatyPlayer::initWithFrame(platform::Rect frame) {
    // Two steps, because setUp calls shared_from_this, which works only once a shared pointer owns
    // the object.
    auto player = std::make_shared<VQDPlayerUIFloatyPlayer>(frame);
    player->setUp();
    return player;
}

VQDPlayerUIFloatyPlayer::VQDPlayerUIFloatyPlayer(platform::Rect frame)
    : platform::View({frame.origin, {defaultWidth(), defaultHeight()}}) {
    setUserInteractionEnabled(false);
}

void VQDPlayerUIFloatyPlayer::setUp() {
    std::weak_ptr<VQDPlayerUIFloatyPlayer> weak = std::static_pointer_cast<VQDPlayerUIFloatyPlayer>(shared_from_this());
    panGesture_ = std::make_shared<UIDirectionalPanGestureRecognizer>();
    // The player owns the recognizer and the recognizer its action, so a strong pointer here would
    // keep the player alive for good.
    panGesture_->setAction([weak](platform::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->panGestureFired(static_cast<UIDirectionalPanGestureRecognizer&>(recognizer));
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    indexObserver_ = platform::ScopedObserver(
        center, center.addObserver(kVQDNowPlayingIndexChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->nowPlayingIndexChanged();
        }));
}

void VQDPlayerUIFloatyPlayer::nowPlayingIndexChanged() {
    mainSequence_.checkCalledOnValidSequence();
    setBorderWidth(0);
    auto delegate = floatyPlayerConfigurationDelegate();
    uiConfig_ = delegate ? delegate->uiConfiguration(*this) : nullptr;
    if (!uiConfig_) uiConfig_ = std::make_shared<VQDPlayerUIFloatyPlayerUIConfiguration>();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto index = coordinator->nowPlayingIndex();
    setAlpha(index == VQDPlayerCoordinator::nowPlayingIndexUndefined ? 0 : 1);
    if (currentControlsView_) {
        auto nowPlaying = coordinator->nowPlayingItem();
        const auto& shown = currentControlsView_->item();
        // Two missing items count as the same. The view is kept only if index and player type
        // agree too, since it was made for one position and one type of player.
        const bool sameItem = nowPlaying ? (shown && VQDPlayerItemIsSame(*shown, nowPlaying->item())) : !shown;
        const auto& player = coordinator->activePlayer();
        if (sameItem && currentControlsView_->playlistIndex() == index && player &&
            player->type() == currentControlsView_->playerType())
            return;
        currentControlsView_->removeGestureRecognizer(panGesture_.get());
        currentControlsView_->removeFromSuperview();
    }
    currentControlsView_.reset();
    setUserInteractionEnabled(false);
    auto controls = coordinator->controlsViewForItemAtIndex(index, nullptr);
    // Nothing to show at this index: the player stays without controls and touches, and the coach
    // marks over it are taken away.
    if (!controls) {
        dismissCoachMarksOverEmptyPlayer();
        return;
    }
    controls->setFrame(bounds());
    addSubview(controls);
    currentControlsView_ = controls;
    controls->addGestureRecognizer(panGesture_);
    setUserInteractionEnabled(true);
    applyBorderStyle();
    if (!playerShouldGoFullScreen_) {
        showCalloutTutorial();
        return;
    }
    // Cleared before the delay, so an index change in the meantime does not ask for the
    // full-screen player twice.
    playerShouldGoFullScreen_ = false;
    std::weak_ptr<VQDPlayerUIFloatyPlayer> weak = std::static_pointer_cast<VQDPlayerUIFloatyPlayer>(shared_from_this());
    (void)platform::DispatchQueue::main()->after(kFullScreenDelay, [weak] {
        if (auto self = weak.lock()) self->presentFullScreenPlayer();
    });
}

void VQDPlayerUIFloatyPlayer::applyBorderStyle() {
    setBorderWidth(0.5);
    auto config = VQDPlayerUI::sharedInstance()->floatyPlayer()->uiConfig();
    setBorderColor(config ? config->borderColor : nullptr);
    // The shadow is drawn outside the bounds, so clipping would remove it.
    setClipsToBounds(false);
    auto& shadow = layerShadow();
    shadow.shadowColor = platform::Color::blackColor();
    shadow.shadowRadius = 4;
    shadow.shadowOffset = {0, 0};
    shadow.shadowOpacity = 0.5;
}

void VQDPlayerUIFloatyPlayer::presentFullScreenPlayer() {
    auto presenter = presenter_.lock();
    // The presenter is held weakly and must be alive here; a missing one ends the program, while a
    // missing factory or a null screen only makes the call do nothing.
    if (!presenter) {
        std::cerr << "vcForFullScreenPlayerVCPresentation property needs to be set to a UIViewController instance\n";
        std::abort();
    }
    auto fullScreen = fullscreenPlayerViewControllerClass_ ? fullscreenPlayerViewControllerClass_() : nullptr;
    if (!fullScreen) return;
    if (currentControlsView_) {
        // The controls view's animator runs the presentation; without one the platform's own does.
        fullScreen->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
        fullScreen->setTransitioningDelegate(std::static_pointer_cast<VQDPlayerUIFloatyPlayer>(shared_from_this()));
    }
    // The border is hidden for the presentation and put back by its completion.
    setBorderWidth(0);
    std::weak_ptr<VQDPlayerUIFloatyPlayer> weak = std::static_pointer_cast<VQDPlayerUIFloatyPlayer>(shared_from_this());
    presenter->presentViewController(fullScreen, true, [weak] {
        if (auto self = weak.lock()) self->applyBorderStyle();
    });
}

std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
VQDPlayerUIFloatyPlayer::animationControllerForPresentedController(platform::ViewController&, platform::ViewController&,
                                                                   platform::ViewController&) {
    return currentControlsView_ ? currentControlsView_->makeTransitionAnimator() : nullptr;
}

std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
VQDPlayerUIFloatyPlayer::animationControllerForDismissedController(platform::ViewController&) {
    // The controls view is read anew here, so after an item change the dismissal runs with the
    // animator of the view now shown.
    return currentControlsView_ ? currentControlsView_->makeTransitionAnimator() : nullptr;
}
