/*
 * Gives pages their common behaviour: a toast banner, orientation tracking, navigation bar setup
 * and event logging. Tracking starts in viewWillAppear and stops in viewWillDisappear or, failing
 * that, in the destructor. Events go out through the hooks of VQUPageLogging::current(), each
 * tested first, so a page also works with none set. Display events pass through sets of string
 * keys that let each key through once until resetLoggingGuards empties them. The free functions at
 * the end find the controller on top or visible within a container.
 */
#include "Classes/ui/VQViewController.h"

#include "Classes/ui/VQUPageLogging.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUNavigationTabBar.h"

#include "library/VQFoundation/UIDevice+VQF.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

using namespace platform;

namespace {
constexpr double kToastPadding = 14;
constexpr double kToastSlide = 0.3;
constexpr double kToastShown = 2.0;
enum : unsigned { CurveEaseIn = 1u << 16, CurveEaseOut = 2u << 16 };
} // namespace

VQViewController::VQViewController() : isPad_(userInterfaceIdiomPad()) {}

// A sync onto the main queue from the main thread would wait for itself, hence the thread test.
// The block may use this because the destructor doesn't return before it has run. Subclass parts
// are already destroyed by now, so no virtual call made from cleanUp can reach a subclass's
// override.
VQViewController::~VQViewController() {
    // Observers and the toast belong to the main thread: taken down there, the destroying
    // thread waiting.
    if (RunLoop::isMainThread())
        cleanUp();
    else
        DispatchQueue::main()->sync([this] { cleanUp(); });
}

void VQViewController::cleanUp() {
    removeObservers();
    removeOrientationObservers();
    internalRowGuards_.clear();
    externalRowGuards_.clear();
    genericGuards_.clear();
    removeToastMessage();
}

double VQViewController::navigationViewReservedSpaceFromBottom() const {
    const double reserved = contentViewReservedSpaceFromBottom();
    // -1 is a marker, not a distance, and is passed on unchanged. Any other value is added to: a
    // reserve of 10 gives 26 plus the tab bar's height.
    if (reserved == -1) return -1;
    return reserved + 16 + VQUNavigationTabBar::tabBarHeight();
}

void VQViewController::addOrientationObservers() {
    // viewWillAppear can run twice without a disappearance between. A second pass would overwrite
    // the only token for the first observer, which could then not be removed, and would begin
    // tracking twice for one end.
    if (trackingOrientation_) return;
    trackingOrientation_ = true;
    // Needs a page already owned by a shared_ptr, so this can't be called from a constructor. The
    // weak pointer keeps the notification center from holding the page alive.
    std::weak_ptr<VQViewController> weak = std::static_pointer_cast<VQViewController>(shared_from_this());
    orientationObserver_ = NotificationCenter::defaultCenter().addObserver(kVQFDeviceOrientationTrackerOrientationChanged,
                                                                           nullptr, [weak](const Notification& n) {
                                                                               if (auto self = weak.lock())
                                                                                   self->handleDeviceOrientationChanged(n);
                                                                           });
    VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker()->beginTrackingOrientation();
}

void VQViewController::removeOrientationObservers() {
    // Makes repeats harmless: the destructor calls this again after viewWillDisappear has done the
    // work.
    if (!trackingOrientation_) return;
    trackingOrientation_ = false;
    VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker()->endTrackingOrientation();
    NotificationCenter::defaultCenter().removeObserver(orientationObserver_);
    orientationObserver_ = {};
}

void VQViewController::showToastMessage(const std::string& message, bool isError) {
    // One banner at a time. The timers of the old one hold a weak pointer to that banner, not to
    // toastView_, so they can't take down its successor.
    removeToastMessage();
    ViewPtr content = contentView();
    if (!content) content = view();
    auto toast = std::make_shared<View>();
    // A passing word: a tap on it reaches what lies under it.
    toast->setUserInteractionEnabled(false);
    toast->setBackgroundColor(isError ? vqf_colorFromString("ch,f4511e") : Color::colorWithRed(0.1, 0.5, 0, 0.85));
    auto label = std::make_shared<Label>();
    label->setBackgroundColor(Color::clearColor());
    label->setTextColor(Color::whiteColor());
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Font::boldSystemFontOfSize(16));
    label->setNumberOfLines(0);
    label->setText(message);

    // In a view 320 wide the text gets 320 - 28 = 292 points. If it then measures 20 high, the
    // banner is 20 + 28 = 48 high.
    const double W = content->bounds().width();
    const double t = label->sizeThatFits({W - 2 * kToastPadding, 10000}).height;
    const double h = t + 2 * kToastPadding;
    // Below the navigation bar, wherever the view lies under it: a view laid out under the
    // bar without saying so would have the banner slide in behind it.
    const double top = std::max((edgesForExtendedLayout() & RectEdgeTop) ? 64.0 : 0.0, topLayoutGuideLength());
    // Starts one banner height above its resting place: with top at 64 and a height of 48 it
    // slides from y 16 to 64.
    toast->setFrame({0, top - h, W, h});
    label->setFrame({kToastPadding, kToastPadding, W - 2 * kToastPadding, t});
    toast->addSubview(label);
    content->addSubview(toast);
    // Kept so that the next message, or cleanUp, can remove the banner before its time is up.
    toastView_ = toast;

    View::animateWithDuration(kToastSlide, 0, CurveEaseOut, [toast, top, W, h] { toast->setFrame({0, top, W, h}); });
    // Its stay and its slide out are timed on the main queue, not by the slides' completions: a
    // window that draws the slides runs their completions at once, and the toast went as it came.
    std::weak_ptr<View> shown = toast;
    (void)DispatchQueue::main()->after(kToastSlide + kToastShown, [shown, top, W, h] {
        // Runs 2.3 seconds after the banner was added: 0.3 for the slide in and 2.0 at rest. By
        // then removeToastMessage may have detached or freed it, and there is nothing left to
        // slide out.
        auto toast = shown.lock();
        if (!toast || !toast->superview()) return;
        View::animateWithDuration(kToastSlide, 0, CurveEaseIn, [toast, top, W, h] { toast->setFrame({0, top - h, W, h}); });
        (void)DispatchQueue::main()->after(kToastSlide, [shown] {
            // The banner leaves the view here, at about 2.6 seconds, but toastView_ still refers
            // to it until the next removeToastMessage.
            if (auto toast = shown.lock()) toast->removeFromSuperview();
        });
    });
}

void VQViewController::removeToastMessage() {
    if (!toastView_) return;
    toastView_->removeFromSuperview();
    toastView_.reset();
}

void VQViewController::resetLoggingGuards() {
    internalRowGuards_.clear();
    externalRowGuards_.clear();
    genericGuards_.clear();
}

bool VQViewController::shouldLogEventDisplay(const std::string& event, const std::optional<std::string>& itemID) {
    // insert reports true only for a new key, so the first call per event and item says yes and
    // repeats say no. An event "open" without an item becomes "open:__NULL__", distinct from
    // "open:" for an empty ID.
    return genericGuards_.insert(event + ":" + itemID.value_or("__NULL__")).second;
}

bool VQViewController::guardInternalRowItemDisplay(const std::string& uiElement, std::optional<long> row) {
    // Element "list" at row 3 is keyed "list:3"; without a row the key is plain "list", so the two
    // are counted apart.
    return internalRowGuards_.insert(row ? uiElement + ":" + std::to_string(*row) : uiElement).second;
}

void VQViewController::backBarButtonTapped() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void VQViewController::viewDidLoad() {
    VQBaseVC::viewDidLoad();
    addObservers();
    if (Device::userInterfaceIdiom() == UserInterfaceIdiom::Phone) {
        // Pages pushed above this one show a back arrow without text.
        auto& item = navigationItem();
        // An item that is already there only loses its title and keeps its action. Otherwise a new
        // one is made that calls backBarButtonTapped.
        if (item.backBarButtonItem)
            item.backBarButtonItem->setTitle("");
        else {
            // This page holds the item through its navigation item, so a strong capture would be a
            // cycle.
            std::weak_ptr<VQViewController> weak = std::static_pointer_cast<VQViewController>(shared_from_this());
            item.backBarButtonItem = std::make_shared<BarButtonItem>("", BarButtonItem::Style::Plain, [weak](BarButtonItem&) {
                if (auto self = weak.lock()) self->backBarButtonTapped();
            });
        }
    }
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setBarTintColor(VQUIAppearanceFactory::homeQuilloBarTintColor());
        navigation->navigationBar()->setTranslucent(false);
    }
    // The bar was just made opaque, and content extends under an opaque bar only when this is set.
    setExtendedLayoutIncludesOpaqueBars(true);
}

void VQViewController::viewWillAppear(bool animated) {
    VQBaseVC::viewWillAppear(animated);
    addOrientationObservers();
    // Pages in one navigation controller share its bar, so each sets the bar's visibility again
    // when it appears.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(hidesNavigationBar(), animated);
}

// Each appearance reports the page; page-flow logging ignores a repeat of the same page.
void VQViewController::viewDidAppear(bool animated) {
    VQBaseVC::viewDidAppear(animated);
    if (auto enter = VQUPageLogging::current().enterPage) enter(logGAEventPageIdentity(), logPageItemID(), logPageItemIDType());
}

namespace {
// Fills an event for a row with no place in a list: both positions are "0", and missing optional
// values become empty strings. Does nothing when no logging hook is set.
void logRowEvent(const VQViewController& page, bool second, const std::string& type, const std::string& impression,
                 const std::optional<std::string>& destination, const std::optional<std::string>& extraParams) {
    auto log = VQUPageLogging::current().logUiEvent;
    if (!log) return;
    VQUPageLogging::UiEvent event;
    event.second = second;
    event.pageName = page.logGAEventPageIdentity().value_or("");
    event.uiElement = type;
    event.impression = impression;
    event.itemIDType = page.logPageItemIDType().value_or("");
    event.itemID = page.logPageItemID().value_or("");
    event.cardName = page.logCardIdentity().value_or("");
    event.positionOnPage = "0";
    event.positionInCard = "0";
    event.destination = destination.value_or("");
    event.extraParams = extraParams.value_or("");
    log(event);
}
} // namespace

void VQViewController::logInternalRowItemTapWithType(const std::string& type, const std::optional<std::string>& destination,
                                                     const std::optional<std::string>& extraParams) {
    logRowEvent(*this, false, type, "tap", destination, extraParams);
}

void VQViewController::logUIEvent2TapWithType(const std::string& type, const std::optional<std::string>& destination) {
    logRowEvent(*this, true, type, "tap", destination, std::nullopt);
}

void VQViewController::logUIEvent2WithType(const std::string& type, const std::string& impression) {
    logRowEvent(*this, true, type, impression, std::nullopt, std::nullopt);
}

void VQViewController::logInternalRowItemDisplayWithType(const std::string& type) {
    // The guard key is the type alone, so each type is reported once until the guards are reset.
    // The event is sent with second set to true, while logInternalRowItemTapWithType sends false.
    if (guardInternalRowItemDisplay(type, std::nullopt)) logRowEvent(*this, true, type, "display", std::nullopt, std::nullopt);
}

namespace {
// Does nothing with ads, so that adTrackingManager can return a reference even when no real
// tracker is available.
class VQUNoAdTracker : public VQUAdTracker {
public:
    void trackAdForDisplay(const std::shared_ptr<VQFAdTracking>&) override {}
    void trackAdForTap(const std::shared_ptr<VQFAdTracking>&) override {}
};

void logExternalRowEvent(const VQViewController& page, const VQUExternalRowLink& link, const std::string& uiElement,
                         const std::string& impression, long section, long row) {
    auto log = VQUPageLogging::current().logUiEvent;
    if (!log) return;
    VQUPageLogging::UiEvent event;
    event.pageName = page.logGAEventPageIdentity().value_or("");
    event.uiElement = uiElement;
    event.impression = impression;
    event.itemIDType = page.logPageItemIDType().value_or("");
    event.itemID = page.logPageItemID().value_or("");
    // Positions are reported counting from 1: section 0, row 2 goes out as "1" and "3".
    event.positionOnPage = std::to_string(section + 1);
    event.positionInCard = std::to_string(row + 1);
    event.destination = link.actionURLString.value_or("");
    event.campaignName = link.campaignName.value_or("");
    event.campaignID = link.campaignID.value_or("");
    event.adID = link.adID.value_or("");
    event.adPosition = link.adPosition.value_or("");
    log(event);
}
} // namespace

void VQViewController::logExternalRowItemDisplay(const VQUExternalRowLink& link, const std::string& uiElement, long section,
                                                 long row) {
    // The link is part of the key: row 2 of section 0 with action "a" gives "(0,2):a", and without
    // one "(0,2)". A row that is given another link is therefore reported again.
    std::string key = "(" + std::to_string(section) + "," + std::to_string(row) + ")";
    if (link.actionURLString) key += ":" + *link.actionURLString;
    if (externalRowGuards_.insert(key).second) logExternalRowEvent(*this, link, uiElement, "display", section, row);
    // Outside the guard, so the tracker is told of repeated displays too.
    adTrackingManager().trackAdForDisplay(link.ad);
}

void VQViewController::logExternalRowItemTap(const VQUExternalRowLink& link, const std::string& uiElement, long section,
                                             long row) {
    // Taps have no guard: each one is logged.
    logExternalRowEvent(*this, link, uiElement, "tap", section, row);
    adTrackingManager().trackAdForTap(link.ad);
}

VQUAdTracker& VQViewController::adTrackingManager() {
    // The tracker is made on first use and kept. When the factory yields none, the one that does
    // nothing takes its place for good, so the factory isn't asked again.
    if (!adTracker_) adTracker_ = makeAdTracker();
    if (!adTracker_) adTracker_ = std::make_unique<VQUNoAdTracker>();
    return *adTracker_;
}

std::unique_ptr<VQUAdTracker> VQViewController::makeAdTracker() const {
    auto make = VQUPageLogging::current().makeAdTracker;
    // An unset hook gives null, which adTrackingManager handles.
    return make ? make() : nullptr;
}

void VQViewController::viewWillDisappear(bool animated) {
    removeOrientationObservers();
    VQBaseVC::viewWillDisappear(animated);
}

ViewControllerPtr vq_topViewController(const ViewControllerPtr& controller) {
    if (!controller) return nullptr;
    // Asked before the NavigationController test, so a container that is both gives its own
    // answer.
    if (auto answering = std::dynamic_pointer_cast<VQUNavigationAnswering>(controller)) return answering->vq_topViewController();
    // Goes one level down only: if the top controller is itself a container, that container is
    // returned.
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller)) return navigation->topViewController();
    return controller;
}

ViewControllerPtr vq_visibleViewController(const ViewControllerPtr& controller) {
    if (!controller) return nullptr;
    if (auto answering = std::dynamic_pointer_cast<VQUNavigationAnswering>(controller))
        return answering->vq_visibleViewController();
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller)) return navigation->visibleViewController();
    // A presented controller covers this one, so the search moves to it. If it is a navigation
    // controller with page B on top, the result is B. Anything B presents in turn is not followed.
    if (auto presented = controller->presentedViewController()) return vq_topViewController(presented);
    return controller;
}

bool canShowGDPRConsent(const ViewControllerPtr& controller) {
    auto page = std::dynamic_pointer_cast<VQViewController>(controller);
    // Only a VQViewController can refuse. Null and controllers of other types fail the cast and
    // count as allowing it.
    return !page || page->canShowGDPRConsent();
}
