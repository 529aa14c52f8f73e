#pragma once

#include "Classes/ui/VQBaseVC.h"
#include "Classes/ui/VQUAdTracker.h"
#include "Classes/ui/VQUExternalRowLink.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

// The base of the application's page controllers: the page's identity and ad zone, the
// navigation-bar policy and empty back button, transient toasts, once-per-page logging guards
// and orientation tracking while the page shows. Main thread only.
class VQViewController : public VQBaseVC {
public:
    VQViewController();
    ~VQViewController() override;
    std::string className() const override { return "VQViewController"; }

    bool isPad() const { return isPad_; }
    const std::optional<std::string>& pageName() const { return pageName_; }
    void setPageName(std::optional<std::string> name) { pageName_ = std::move(name); }
    const std::optional<std::string>& pageNameExtraArgs() const { return pageNameExtraArgs_; }
    void setPageNameExtraArgs(std::optional<std::string> args) { pageNameExtraArgs_ = std::move(args); }
    const platform::ViewPtr& toastView() const { return toastView_; }

    // Overridable policy.
    std::optional<std::string> adZone() const override { return pageName_.value_or(""); }
    virtual bool hidesNavigationBar() const { return false; }
    // Points kept free at the bottom of the content view; -1: the mini player stays where it is.
    virtual double contentViewReservedSpaceFromBottom() const { return 0; }
    virtual void addObservers() {}
    virtual void removeObservers() {}
    virtual void handleDeviceOrientationChanged(const platform::Notification&) {}
    virtual int preferredStatusBarStyle() const { return 1; }              // light content
    unsigned supportedInterfaceOrientations() const override { return 6; } // portrait, upside down
    // The home page answers NO: the privacy-consent screen is not shown over it.
    virtual bool canShowGDPRConsent() const { return true; }

    // -1 when the content reserves -1; otherwise that space, 16 and the bottom bar.
    double navigationViewReservedSpaceFromBottom() const;

    void addOrientationObservers();
    void removeOrientationObservers();
    bool isTrackingOrientation() const { return trackingOrientation_; }

    // A toast slides in from the top of the content view, stays 2 s and slides back.
    void showToastMessage(const std::string& message, bool isError);
    void removeToastMessage();

    void resetLoggingGuards();
    bool shouldLogEventDisplay(const std::string& event) { return shouldLogEventDisplay(event, std::nullopt); }
    // True the first time this page sees the pair, false afterwards.
    bool shouldLogEventDisplay(const std::string& event, const std::optional<std::string>& itemID);
    // The internal-row guard: true when the display of the element (at the row) is new here.
    bool guardInternalRowItemDisplay(const std::string& uiElement, std::optional<long> row);

    // The page's identity for analytics; the page name unless a page says otherwise.
    virtual std::optional<std::string> logGAEventPageIdentity() const { return pageName_; }
    virtual std::optional<std::string> logPageItemID() const { return std::nullopt; }
    virtual std::optional<std::string> logPageItemIDType() const { return std::nullopt; }
    virtual std::optional<std::string> logCardIdentity() const { return std::nullopt; }

    // A tap on an internal row, logged every time, as a UI event of either vocabulary.
    void logInternalRowItemTapWithType(const std::string& type, const std::optional<std::string>& destination,
                                       const std::optional<std::string>& extraParams = std::nullopt);
    void logUIEvent2TapWithType(const std::string& type, const std::optional<std::string>& destination);
    // A UI event of the second vocabulary with the given impression ("display", "tap").
    void logUIEvent2WithType(const std::string& type, const std::string& impression);
    // The display of an internal row, logged once per type on this page.
    void logInternalRowItemDisplayWithType(const std::string& type);
    // An external link row (section and row -1 when the link is not in a table): the display is
    // logged once per position and action address on this page, the tap every time; either way
    // the link's ad goes to the page's ad tracker.
    void logExternalRowItemDisplay(const VQUExternalRowLink& link, const std::string& uiElement, long section, long row);
    void logExternalRowItemTap(const VQUExternalRowLink& link, const std::string& uiElement, long section, long row);
    // Fires the ad pixels of this page's rows; made on first use.
    VQUAdTracker& adTrackingManager();

    void backBarButtonTapped();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    // The tracker the page makes on first use: the installed one, else one that reports nothing.
    virtual std::unique_ptr<VQUAdTracker> makeAdTracker() const;

private:
    void cleanUp();

    bool isPad_ = false;
    std::optional<std::string> pageName_;
    std::optional<std::string> pageNameExtraArgs_;
    std::set<std::string> internalRowGuards_;
    std::set<std::string> externalRowGuards_;
    std::set<std::string> genericGuards_;
    std::unique_ptr<VQUAdTracker> adTracker_;
    platform::ViewPtr toastView_;
    bool trackingOrientation_ = false;
    platform::ObserverToken orientationObserver_;
};

// Navigation operations of every controller. Containers that answer in their own way implement
// VQUNavigationAnswering.
class VQUNavigationAnswering {
public:
    virtual ~VQUNavigationAnswering() = default;
    virtual platform::ViewControllerPtr vq_topViewController() = 0;
    virtual platform::ViewControllerPtr vq_visibleViewController() = 0;
};

platform::ViewControllerPtr vq_topViewController(const platform::ViewControllerPtr& controller);
platform::ViewControllerPtr vq_visibleViewController(const platform::ViewControllerPtr& controller);
// The nearest ancestor of the given kind, nothing when there is none.
template <typename WindowController>
std::shared_ptr<WindowController> vq_parentWindowViewController(const platform::ViewControllerPtr& controller) {
    for (auto c = controller ? controller->parentViewController() : nullptr; c; c = c->parentViewController())
        if (auto found = std::dynamic_pointer_cast<WindowController>(c)) return found;
    return nullptr;
}
bool canShowGDPRConsent(const platform::ViewControllerPtr& controller);
