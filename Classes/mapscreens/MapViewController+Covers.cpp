// The covers of the user's map: the sign-in prompt and the cover shown until the first sync.
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/mapscreens/MapViewController.h"
#include "Classes/pages/VQUPlaceholderView.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncVarnelloUserController.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

// Made on first use and then kept. The screen becomes its delegate at that moment, which is how
// accountControllerIsLoggedInChanged comes to be called on it.
const std::shared_ptr<VQVarnelloAccountController>& MapViewController::varnelloAccountController() {
    if (!varnelloAccountController_) {
        varnelloAccountController_ = std::make_shared<VQVarnelloAccountController>();
        varnelloAccountController_->setDelegate(std::static_pointer_cast<VQAccountControllerDelegate>(self()));
    }
    return varnelloAccountController_;
}

bool MapViewController::shouldShowRegistrationBlockScreenView() const {
    // Asks the account service of now (a handle holds no state of its own).
    return !VQVarnelloAccountController().isLoggedIn();
}

// Puts up a fresh panel in place of any earlier one, so the content holds one at most. The frame
// starts below the top guide and leaves the bars uncovered.
void MapViewController::showRegistrationBlockScreenView() {
    if (registrationBlockView_) registrationBlockView_->removeFromSuperview();
    const platform::ViewPtr content = contentView() ? contentView() : view();
    const double top = topLayoutGuideLength();
    const platform::Size size = content->bounds().size;
    registrationBlockView_ = VQUMapRequestRegistrationBlockScreenView::make({0, top, size.width, size.height - top});
    registrationBlockView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    registrationBlockView_->setDelegate(std::static_pointer_cast<VQUMapRequestRegistrationBlockScreenViewDelegate>(self()));
    content->addSubview(registrationBlockView_);
}

void MapViewController::hideRegistrationBlockScreenView() {
    if (registrationBlockView_) registrationBlockView_->removeFromSuperview();
    registrationBlockView_.reset();
}

// Brings the prompt in line with the account and the selected map. Signed out on the user's map,
// the prompt is up and the buttons are off. In every other case the buttons are on and a prompt
// still showing is taken away, after a reload if the user's map is selected.
void MapViewController::reloadOrBlockUserMapIfNecessaryBasedOnRegistrationStatus() {
    sequence_.checkCalledOnValidSequence();
    if (shouldShowRegistrationBlockScreenView() && selectedMapType_ == VQUMapTypeUser) {
        // This can run again while the prompt is up, and the panel already there is then kept.
        if (!registrationBlockView_) showRegistrationBlockScreenView();
        setSearchAndFilterButtonsEnabled(false);
        return;
    }
    setSearchAndFilterButtonsEnabled(true);
    if (!registrationBlockView_) return;
    // Just signed in: the user's searches load at once.
    if (selectedMapType_ == VQUMapTypeUser) {
        // The old annotations go before the screen is prepared and the new request starts, so the
        // answer fills an empty map.
        removeAllAnnotations();
        prepareViewControllerForMapType(VQUMapTypeUser);
        startApiHit();
    }
    hideRegistrationBlockScreenView();
}

// The completion ignores the flow's result and asks for the current state instead, so a cancelled
// flow leaves the prompt up. The weak handle lets the screen go away while the flow is open.
void MapViewController::presentCreateSignInViewController(bool createAccount) {
    std::weak_ptr<MapViewController> weak = self();
    VQUAccountCreationSignInManager::sharedInstance()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(
        createAccount, [weak](bool) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->reloadOrBlockUserMapIfNecessaryBasedOnRegistrationStatus();
            screen->showOrHideSyncingAnimationOverlayIfNecessaryBasedOnRegistrationAndSyncingStatus();
        });
}

void MapViewController::mapRequestRegistrationBlockScreenUserChoseCreateAccount(VQUMapRequestRegistrationBlockScreenView&) {
    presentCreateSignInViewController(true);
    logAction("accountCreate", std::nullopt, std::nullopt, std::string("accountRegister"));
}

void MapViewController::mapRequestRegistrationBlockScreenUserChoseSignIn(VQUMapRequestRegistrationBlockScreenView&) {
    presentCreateSignInViewController(false);
    logAction("accountSignIn", std::nullopt, std::nullopt, std::string("accountSignIn"));
}

void MapViewController::accountControllerIsLoggedInChanged(VQAccountController&) {
    // Signed out on the user's map: the searches go now, the prompt comes at the next appearance.
    if (shouldShowRegistrationBlockScreenView() && selectedMapType_ == VQUMapTypeUser) removeAllAnnotations();
}

// The cover is wanted while no sync has succeeded and the history is empty. With 0 syncs and 3
// stored searches there is no cover, nor with 1 sync and an empty history. If the user controller
// is of another type the cast gives null, and the history alone decides.
bool MapViewController::shouldShowSyncingAnimationOverlay() const {
    auto user = std::dynamic_pointer_cast<VQDSyncVarnelloUserController>(VQDSyncCenter::sharedVQDSyncCenter()->userController());
    if (user && user->successfulSyncCount() > 0) return false;
    return VQDSearchHistorySyncRepresentative().countOfItems() == 0;
}

void MapViewController::showOrHideSyncingAnimationOverlayIfNecessaryBasedOnRegistrationAndSyncingStatus() {
    sequence_.checkCalledOnValidSequence();
    // While signed out the registration prompt decides about the buttons, so this leaves them and
    // any placeholder alone.
    if (shouldShowRegistrationBlockScreenView()) return;
    if (selectedMapType_ == VQUMapTypeUser && shouldShowSyncingAnimationOverlay()) {
        setSearchAndFilterButtonsEnabled(false);
        if (!placeholderView_) showSyncingAnimationOverlay();
        placeholderView_->setShowSpinner(true);
        return;
    }
    // The first sync has brought searches: they load at once.
    if (placeholderView_ && selectedMapType_ == VQUMapTypeUser) {
        removeAllAnnotations();
        prepareViewControllerForMapType(VQUMapTypeUser);
        startApiHit();
    }
    setSearchAndFilterButtonsEnabled(true);
    hideSyncingAnimationOverlay();
}

// Removes an earlier placeholder first, as the member can keep track of just one.
void MapViewController::showSyncingAnimationOverlay() {
    hideSyncingAnimationOverlay();
    const platform::ViewPtr content = contentView() ? contentView() : view();
    placeholderView_ =
        std::make_shared<VQUPlaceholderView>(content->bounds(), 1, 1, platform::Color::colorWithRed(0.521, 0.521, 0.521, 1));
    placeholderView_->setBackgroundColor(platform::Color::colorWithWhite(0.05, 0.95));
    placeholderView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    content->addSubview(placeholderView_);
    placeholderView_->mainLabel()->setTextColor(platform::Color::colorWithWhite(0.7, 1));
    placeholderView_->mainLabel()->setFont(platform::Font::boldSystemFontOfSize(20));
    placeholderView_->setMainLabelFadeInDelay(0.1);
    placeholderView_->setMainText(VQULocalizedString::accountMsgSyncingTitleStringKey());
    placeholderView_->setSpin(true);
    placeholderView_->setShowSpinner(true);
}

// The reset matters as much as the removal: a null placeholderView_ tells the other methods that
// no cover is up.
void MapViewController::hideSyncingAnimationOverlay() {
    if (placeholderView_) placeholderView_->removeFromSuperview();
    placeholderView_.reset();
}

// A sync change carries no details here, so the whole decision is made again from the current
// state.
void MapViewController::syncStateChanged() { showOrHideSyncingAnimationOverlayIfNecessaryBasedOnRegistrationAndSyncingStatus(); }
