#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"

#include <memory>

class ProfileHeaderView;
class VQAccountUpdater;
class VQVarnelloAccountController;

// Owns the history page's header and follows the own account while the page is on screen: it
// refreshes the account each time the page appears and logs the signed-in state when first seen
// and when it changes. Main thread.
class ProfileHeaderViewManager : public VQVarnelloAccountControllerDelegate,
                                 public std::enable_shared_from_this<ProfileHeaderViewManager> {
public:
    static std::shared_ptr<ProfileHeaderViewManager> initShowPUSView(bool showPUSView);
    explicit ProfileHeaderViewManager(bool showPUSView);
    ~ProfileHeaderViewManager() override;

    const std::shared_ptr<ProfileHeaderView>& view() const { return view_; }
    bool showPUSView() const { return showPUSView_; }
    double headerHeight() const { return headerHeight_; }
    const std::shared_ptr<VQVarnelloAccountController>& varnelloController() const { return varnelloController_; }

    void viewWillAppear(bool animated);
    void viewWillDisappear(bool animated);
    void viewDidAppear(bool) {}
    void viewDidDisappear(bool) {}
    void doViewRefresh();

    void accountControllerIsAuthorizedChanged(VQAccountController& controller) override;
    void accountControllerAccountDidChange(VQAccountController& controller) override;
    void accountControllerIsLoggedInChanged(VQAccountController& controller) override;

private:
    bool showPUSView_;
    std::shared_ptr<ProfileHeaderView> view_;
    double headerHeight_ = 0;
    std::shared_ptr<VQVarnelloAccountController> varnelloController_;
    // Keeps the own account's profile in step with the social sign-in while the page lives.
    std::shared_ptr<VQAccountUpdater> accountUpdater_;
    bool loggedInWasChecked_ = false;
    bool wasLoggedIn_ = false;
};
