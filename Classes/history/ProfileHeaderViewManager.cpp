/*
 * Follows one account controller and logs whether the user is signed in. viewWillAppear makes the
 * manager its delegate and viewWillDisappear ends that; in between, each callback about this
 * controller leads to doViewRefresh, which compares the state with the last one seen. The manager
 * must be owned by a shared_ptr, since the delegate is a weak pointer to itself.
 */
#include "Classes/history/ProfileHeaderViewManager.h"

#include "Classes/account/VQAccount.h"
#include "Classes/account/VQAccountUpdater.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/history/ProfileHeaderView.h"

namespace {

void logHistoryAccountState(const char* element) {
    LOG_GAEvent_UiEvent::logPageName(platform::Value("history"), platform::Value(element), platform::Value("display"),
                                     platform::Value("none"), {}, {}, {}, {}, {}, platform::Value(0), platform::Value(0), {}, {},
                                     platform::Value(0));
}

} // namespace

std::shared_ptr<ProfileHeaderViewManager> ProfileHeaderViewManager::initShowPUSView(bool showPUSView) {
    return std::make_shared<ProfileHeaderViewManager>(showPUSView);
}

// The height is read from view_ once, so view_ must stay declared before headerHeight_.
ProfileHeaderViewManager::ProfileHeaderViewManager(bool showPUSView)
    : showPUSView_(showPUSView), view_(ProfileHeaderView::initWithFrame({}, showPUSView)),
      headerHeight_(view_->preferredHeight()), varnelloController_(std::make_shared<VQVarnelloAccountController>()),
      accountUpdater_(VQAccountUpdater::create()) {}

ProfileHeaderViewManager::~ProfileHeaderViewManager() { varnelloController_->setDelegate({}); }

void ProfileHeaderViewManager::viewWillAppear(bool) {
    varnelloController_->setDelegate(weak_from_this());
    doViewRefresh();
    // Comes after the delegate is set, so that changes this refresh brings can reach the manager.
    if (varnelloController_->isLoggedIn()) (void)varnelloController_->refresh();
}

void ProfileHeaderViewManager::viewWillDisappear(bool) { varnelloController_->setDelegate({}); }

void ProfileHeaderViewManager::doViewRefresh() {
    const bool loggedIn = varnelloController_->isLoggedIn();
    // The first call logs whatever the state is, later ones only a change: out, out, in logs at
    // the first and third calls.
    if (!loggedInWasChecked_ || loggedIn != wasLoggedIn_) {
        if (loggedIn) {
            logHistoryAccountState("historyAccountLoggedIn");
        } else {
            logHistoryAccountState("historyAccountLoggedOut");
            logHistoryAccountState("createAcctOrSignIn");
        }
    }
    loggedInWasChecked_ = true;
    wasLoggedIn_ = loggedIn;
    view_->setNeedsLayout();
}

void ProfileHeaderViewManager::accountControllerIsAuthorizedChanged(VQAccountController& controller) {
    // Callbacks about any other controller are ignored, here and in the two methods below.
    if (&controller == varnelloController_.get()) doViewRefresh();
}

void ProfileHeaderViewManager::accountControllerAccountDidChange(VQAccountController& controller) {
    if (&controller == varnelloController_.get()) doViewRefresh();
}

void ProfileHeaderViewManager::accountControllerIsLoggedInChanged(VQAccountController& controller) {
    if (&controller == varnelloController_.get()) doViewRefresh();
}
