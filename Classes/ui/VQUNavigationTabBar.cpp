/*
 * Lays out three tabs, turns touches on them into page changes on the main navigation controller,
 * and keeps each tab's notification dot in the user defaults. A tap runs from touchesEnded through
 * the bar's own recognizer to tapped and handleTabSelection, which scrolls the page, starts
 * listening or hands over to selectTabAtIndex. Navigation, landing pages and event logging are
 * reached through one shared set of hooks, and each hook is tested before it is called. The lists
 * of tab views and tab identifiers run in parallel, so one index serves both.
 */
#include "Classes/ui/VQUNavigationTabBar.h"

#include "Classes/ui/DebugLog.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTrace.h"
#include "platform/ui/Window.h"

#include "Classes/ui/UIViewController+AdditionalProperties.h"

#include <mutex>

using platform::Rect;

namespace {

// What sets one tab apart. The names point to string literals and need no owner; the title is a
// string because it is looked up in the localized texts.
struct TabConfiguration {
    std::string title;
    const char* image;
    const char* selectedImage;
    const char* background;
    const char* landingPage;
    const char* element;
};

// Built anew on every call, so the title is looked up each time. Home has an empty title, and the
// tab's layout then skips measuring its label.
TabConfiguration tabConfiguration(VQUTabIdentifier identifier) {
    switch (identifier) {
    case VQUTabIdentifier::history:
        return {VQULocalizedString::localizedStringForKey("historyPageTitleStringKey"),
                "icNavHistoryOff",
                "icNavHistoryOn",
                "navBgBar",
                "history_landing_page",
                "navHistory"};
    case VQUTabIdentifier::home: return {"", "icNavHomeOff", "icNavHomeOn", "navBarArc", "home_simple", "navHome"};
    case VQUTabIdentifier::play:
        return {VQULocalizedString::localizedStringForKey("searchChartsButtonAccessibilityLabelStringKey"),
                "icNavChartsOff",
                "icNavChartsOn",
                "navBgBar",
                "play_landing_page",
                "navPlayer"};
    }
    // Reached only by a value outside the enumeration; the names in this empty answer are null
    // pointers.
    return {};
}

// A static inside a function is made on first use, so the hooks can be set from another file's
// start-up code whatever the order of initialization.
VQUNavigationTabBarHooks& tabBarHooksSlot() {
    static VQUNavigationTabBarHooks hooks;
    return hooks;
}

// The heights keep the inset of their first use.
struct BarHeights {
    std::once_flag once;
    double inset = 0;
};
BarHeights& barHeights() {
    static BarHeights heights;
    return heights;
}
double bottomInset() {
    BarHeights& heights = barHeights();
    // The first call counts even when there is no key window: the inset then stays 0, and the
    // bar's height 56, until resetBarHeights runs.
    std::call_once(heights.once, [&heights] {
        if (auto window = platform::Window::keyWindow()) heights.inset = window->safeAreaInsets().bottom;
    });
    return heights.inset;
}
// A once_flag can be neither copied nor assigned, so the object is destroyed and built again in
// its place; after that the next call measures the window afresh.
void resetBarHeights() {
    barHeights().~BarHeights();
    new (&barHeights()) BarHeights();
}

// The constant exists for its side effect: initializing it adds the reset function to the registry
// before any bar is made.
[[maybe_unused]] const bool kTabBarResetRegistered = platform::ResetRegistry::add(&VQUNavigationTabBar::resetForTesting);

constexpr const char* kHomePageName = "home_simple";

} // namespace

std::optional<VQUTabIdentifier> VQUTabIdentifierFromRawValue(long raw) {
    // The range is checked before the cast, so -1 or 3 gives none and not a value that the
    // switches here do not know.
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<VQUTabIdentifier>(raw);
}

// These names are part of the key under which a tab's dot is saved, so changing one loses the
// saved state for that tab. They also go to the screen trace when a tab is selected.
const char* description(VQUTabIdentifier identifier) {
    switch (identifier) {
    case VQUTabIdentifier::home: return "Home";
    case VQUTabIdentifier::history: return "History";
    case VQUTabIdentifier::play: return "Play";
    }
    return "";
}

// --- tab view

VQUNavigationTabBar::VQUTabView::VQUTabView(std::optional<VQUTabIdentifier> identifier, const std::string& title,
                                            std::shared_ptr<const platform::Image> image,
                                            std::shared_ptr<const platform::Image> selectedImage,
                                            std::shared_ptr<const platform::Image> backgroundImage, Rect frame)
    : View(frame), tabIdentifier_(identifier), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {
    backgroundImageView_ = std::make_shared<platform::ImageView>();
    backgroundImageView_->setImage(std::move(backgroundImage));
    imageView_ = std::make_shared<platform::ImageView>();
    // Centred content keeps the icon at its own size inside the frame instead of stretching it.
    imageView_->setContentMode(platform::ContentMode::Center);
    imageView_->setImage(image_);
    dotView_ = std::make_shared<platform::ImageView>();
    dotView_->setImage(platform::Image::imageNamed("notificationDot"));
    label_ = std::make_shared<platform::Label>();
    label_->setFont(VQUIAppearanceFontColorClass::font(0, 9));
    label_->setText(title);
}

// Subviews join once the tab is owned: they keep a link to it.
void VQUNavigationTabBar::VQUTabView::addParts() {
    addSubview(backgroundImageView_);
    addSubview(imageView_);
    addSubview(dotView_);
    addSubview(label_);
    updateSelectionAppearance();
    // The saved state goes back in through the setter, which sets the dot's alpha and writes the
    // same value again. A tab with nothing saved is therefore stored as not shown.
    setTabNotificationIndicatorShown(storedNotificationIndicatorShown());
}

std::string VQUNavigationTabBar::VQUTabView::storageKey(std::optional<VQUTabIdentifier> identifier) {
    // For the history tab this gives "VQUNavigationTabBar.VQUTabIdentifier.Optional(History)". The
    // text has to stay exactly as it is, brackets included, or values already saved are no longer
    // found.
    return std::string("VQUNavigationTabBar.VQUTabIdentifier.") +
           (identifier ? std::string("Optional(") + description(*identifier) + ")" : std::string("nil"));
}

void VQUNavigationTabBar::VQUTabView::setTabNotificationIndicatorShown(bool shown) {
    // Alpha, unlike the hidden flag, can be animated, which the animated form of
    // setNotificationIndicatorIsShown relies on.
    dotView_->setAlpha(shown ? 1 : 0);
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(shown, storageKey(tabIdentifier_));
    defaults.synchronizeSoon();
}

bool VQUNavigationTabBar::VQUTabView::storedNotificationIndicatorShown() const {
    const platform::Value stored = platform::UserDefaults::standardUserDefaults().objectForKey(storageKey(tabIdentifier_));
    // A missing value, or one of another type, counts as not shown.
    return stored.isBool() && stored.boolValue();
}

// Selecting a tab takes two calls in this file: setSelected changes the state, and this one brings
// icon and title colour into line with it.
void VQUNavigationTabBar::VQUTabView::updateSelectionAppearance() {
    imageView_->setImage(isSelected_ ? selectedImage_ : image_);
    label_->setTextColor(appearanceColorCache()->colorWithRGBAHex(isSelected_ ? "fb9a34" : "bababa"));
}

void VQUNavigationTabBar::VQUTabView::layoutSubviews() {
    // During the bounce the icon and dot carry transforms, and a frame set on a transformed view
    // comes out wrong. The flag goes up in the first keyframe and down in the animation's
    // completion.
    if (isAnimating_) return;
    const double w = bounds().width();
    // In a tab 90 wide the icon starts at x = 31; it ends at y = 40, so the title's top is at 42.
    imageView_->setFrame({(w - 28) / 2, 12, 28, 28});
    // The title is measured when the tab is first laid out: a launch that shows no window
    // measures no text.
    if (!label_->text().empty()) label_->sizeToFit();
    const platform::Size labelSize = label_->bounds().size;
    const Rect icon = imageView_->frame();
    label_->setFrame({(w - labelSize.width) / 2, icon.y() + icon.height() + 2, labelSize.width, labelSize.height});
    backgroundImageView_->setFrame(bounds());
    const platform::Size dot = dotView_->image() ? dotView_->image()->size() : platform::Size{};
    dotView_->setFrame({icon.x() + icon.width() + 1, 13, dot.width, dot.height});
}

void VQUNavigationTabBar::VQUHomeTabView::layoutSubviews() {
    // The common layout runs first, because it places the background, title and dot and also sets
    // an icon frame that is replaced below. The dot keeps its place beside the 28-point icon.
    VQUTabView::layoutSubviews();
    const platform::Size natural = imageView()->image() ? imageView()->image()->size() : platform::Size{};
    imageView()->setFrame({(bounds().width() - natural.width) / 2, 21, natural.width, natural.height});
}

// --- bar

VQUNavigationTabBar::VQUNavigationTabBar(Private, Rect frame) : View(frame) {}

// Two steps, because setUp calls shared_from_this, which works only once a shared pointer owns the
// bar; in the constructor it would throw.
std::shared_ptr<VQUNavigationTabBar> VQUNavigationTabBar::create(Rect frame) {
    auto bar = std::make_shared<VQUNavigationTabBar>(Private{}, frame);
    bar->setUp();
    return bar;
}

void VQUNavigationTabBar::setUp() {
    setHidden(true);
    setTintColor(platform::Color::colorWithRed(152 / 255.0, 153 / 255.0, 154 / 255.0, 1));
    // This order is the order on screen from left to right, and the index used throughout the bar
    // is a position in it.
    tabIdentifiers_ = {VQUTabIdentifier::history, VQUTabIdentifier::home, VQUTabIdentifier::play};
    for (VQUTabIdentifier identifier : tabIdentifiers_) {
        const TabConfiguration c = tabConfiguration(identifier);
        auto image = platform::Image::imageNamed(c.image);
        auto selected = platform::Image::imageNamed(c.selectedImage);
        auto background = platform::Image::imageNamed(c.background);
        std::shared_ptr<VQUTabView> tab =
            identifier == VQUTabIdentifier::home
                ? std::make_shared<VQUHomeTabView>(identifier, c.title, image, selected, background, Rect{})
                : std::make_shared<VQUTabView>(identifier, c.title, image, selected, background, Rect{});
        tab->addParts();
        addSubview(tab);
        tabViews_.push_back(tab);
    }
    // Index 1 is home in the list above; a change to that order has to be followed here.
    tabViews_[1]->setSelected(true);
    tabViews_[1]->updateSelectionAppearance();
    // The actions capture a plain pointer because the bar itself holds both recognizers; a shared
    // pointer in them would keep the bar alive for good.
    tap_.setAction([this](platform::GestureRecognizer& r) { tapped(r); });
    longPress_->setAction([this](platform::GestureRecognizer& r) { homeButtonLongPressed(r); });
    auto self = std::static_pointer_cast<VQUNavigationTabBar>(shared_from_this());
    // The tap recognizer is not added to the view like the long press. It gets its view by hand,
    // and touchesEnded drives it.
    tap_.setView(self);
    addGestureRecognizer(longPress_);
    // As delegate, the bar can refuse a long press that starts outside the home tab.
    longPress_->setDelegate(std::static_pointer_cast<platform::GestureRecognizerDelegate>(self));
    // Logged once, while the bar is being built and still hidden. The hooks have to be installed
    // before that, since logUiEvent drops events when there is no hook.
    for (const char* element : {"navHome", "navPlayer", "navHistory"}) logUiEvent(kHomePageName, element, "display");
}

VQUNavigationTabBar::~VQUNavigationTabBar() = default;

std::shared_ptr<VQUNavigationTabBar> VQUNavigationTabBar::sharedInstance() {
    return platform::SharedInstance<VQUNavigationTabBar>::get([] { return create(); });
}

// Clears the shared bar, the hooks and the measured inset together, so the next use builds and
// measures anew. Dots saved in the user defaults stay.
void VQUNavigationTabBar::resetForTesting() {
    platform::SharedInstance<VQUNavigationTabBar>::reset();
    tabBarHooksSlot() = {};
    resetBarHeights();
}

void VQUNavigationTabBar::setHooks(VQUNavigationTabBarHooks hooks) { tabBarHooksSlot() = std::move(hooks); }
const VQUNavigationTabBarHooks& VQUNavigationTabBar::hooks() { return tabBarHooksSlot(); }

// With a bottom inset of 34 the three heights are 90, 83 and 104. The home tab is always 14 points
// taller than the bar.
double VQUNavigationTabBar::tabBarHeight() { return bottomInset() + 56; }
double VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow() { return bottomInset() + 49; }
double VQUNavigationTabBar::homeTabHeight() { return bottomInset() + 70; }

std::shared_ptr<VQUNavigationTabBar::VQUTabView> VQUNavigationTabBar::tabView(VQUTabIdentifier identifier) const {
    auto index = indexOfTab(identifier);
    return index ? tabViews_[static_cast<std::size_t>(*index)] : nullptr;
}

std::optional<long> VQUNavigationTabBar::indexOfTab(VQUTabIdentifier identifier) const {
    for (std::size_t i = 0; i < tabViews_.size(); ++i)
        if (tabViews_[i]->tabIdentifier() == identifier) return static_cast<long>(i);
    return std::nullopt;
}

// Home has a fixed width and the other tabs share the rest equally. If home took 100 points of a
// 400-point bar, the other two would get 150 each.
void VQUNavigationTabBar::layoutSubviews() {
    const double w = bounds().width();
    const double h = bounds().height();
    const std::size_t n = tabViews_.size();
    bool hasHome = false;
    for (const auto& tab : tabViews_) hasHome = hasHome || dynamic_cast<VQUHomeTabView*>(tab.get());
    const double homeWidth = hasHome ? kHomeTabWidth : 0;
    const double others = static_cast<double>(n) - (hasHome ? 1 : 0);
    double x = 0;
    for (const auto& tab : tabViews_) {
        Rect frame;
        // Aligned to the bar's bottom edge, so in a bar of tabBarHeight the tab starts at y = 56 -
        // 70 = -14 and rises above the bar's top.
        if (dynamic_cast<VQUHomeTabView*>(tab.get()))
            frame = {x, h - homeTabHeight(), homeWidth, homeTabHeight()};
        else
            frame = {x, 0, others > 0 ? (w - homeWidth) / others : 0, h};
        tab->setFrame(frame);
        x += frame.width();
    }
}

// The part of the home tab above the bar lies outside the bar's bounds. Without this test a touch
// there would not count as inside the bar and would pass to what is behind it.
bool VQUNavigationTabBar::pointInside(platform::Point point) const {
    for (const auto& tab : tabViews_)
        if (tab->frame().contains(point)) return true;
    return View::pointInside(point);
}

// The bar stands in for its tap recognizer: a touch that ends on it is a recognised tap.
void VQUNavigationTabBar::touchesEnded(const std::vector<platform::Touch>& touches) {
    if (touches.empty()) return;
    // The location goes in before the state, because tapped reads it as soon as it sees Ended.
    // Going back to Possible readies the recognizer for the next touch.
    tap_.setLocation(touches.front().locationInView(*this));
    tap_.setState(platform::GestureState::Ended);
    tap_.setState(platform::GestureState::Possible);
}

void VQUNavigationTabBar::tapped(platform::GestureRecognizer& recognizer) {
    if (recognizer.state() != platform::GestureState::Ended) return;
    const platform::Point location = recognizer.locationInView();
    for (std::size_t i = 0; i < tabViews_.size(); ++i) {
        if (!tabViews_[i]->frame().contains(location)) continue;
        // Logged before the selection is handled: the event names the page on top at the time of
        // the tap, and handling may replace that page.
        logTabTap(static_cast<long>(i));
        handleTabSelection(static_cast<long>(i), true);
        return;
    }
}

bool VQUNavigationTabBar::gestureRecognizerShouldBegin(platform::GestureRecognizer& recognizer) {
    // Only the long press is tied to the home tab; other kinds of recognizer may begin anywhere.
    if (recognizer.kind() != platform::GestureKind::LongPress) return true;
    auto home = tabView(VQUTabIdentifier::home);
    return home && home->frame().contains(recognizer.locationInView());
}

void VQUNavigationTabBar::homeButtonLongPressed(platform::GestureRecognizer& recognizer) {
    if (recognizer.state() != platform::GestureState::Began) return;
    // One press acts once, however long it is held.
    recognizer.setEnabled(false);
    recognizer.setEnabled(true);
    logUiEvent(kHomePageName, "navHome", "tap", platform::Dictionary{{"interaction", platform::Value("longPress")}});
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, kVQLDefaultKeyOMRButtonTappedOnce);
    (void)defaults.synchronize();
    submitAutolistenLink();
}

void VQUNavigationTabBar::logTabTap(long index) {
    const char* element = "";
    switch (tabIdentifiers_[static_cast<std::size_t>(index)]) {
    case VQUTabIdentifier::home: element = "navHome"; break;
    case VQUTabIdentifier::play: element = "navPlayer"; break;
    case VQUTabIdentifier::history: element = "navHistory"; break;
    }
    auto navigation = hooks().navigationController ? hooks().navigationController() : nullptr;
    auto top = navigation ? navigation->topViewController() : nullptr;
    // An event needs the page it happened on. With no navigation controller, top page or page
    // identity it is left out, and the tap is still handled.
    if (!top) return;
    auto page = logGAEventPageIdentity(*top);
    if (!page) return;
    logUiEvent(*page, element, "tap");
}

// Three outcomes. A user's tap on the selected home tab at its root scrolls up and then listens;
// another tab, or a stack deeper than one page, goes to selectTabAtIndex; the selected tab at its
// root otherwise just scrolls to the top. With history selected and three pages open, a tap on
// history therefore brings back a fresh landing page.
void VQUNavigationTabBar::handleTabSelection(long index, bool userTap) {
    auto navigation = hooks().navigationController ? hooks().navigationController() : nullptr;
    if (!navigation) return cannotNavigate("there is no main navigation controller");
    const std::size_t pages = navigation->viewControllers().size();
    auto top = navigation->topViewController();
    // Answers whether the scroll was taken on, which is false when there is no top page or no
    // hook. The caller then has to do the follow-up work itself.
    auto scroll = [&](std::function<void()> completion) {
        return top && hooks().scrollPageToTop && hooks().scrollPageToTop(*top, std::move(completion));
    };
    // Selection from code passes userTap as false, so selectTabWithIdentifier on home at its root
    // scrolls and does not start listening.
    if (userTap && index == selectedIndex_ && pages == 1 &&
        tabIdentifiers_[static_cast<std::size_t>(index)] == VQUTabIdentifier::home) {
        // The completion may come after the bar is gone, so it holds a weak pointer and does
        // nothing if the bar has been released.
        std::weak_ptr<View> weak = weak_from_this();
        // A home screen that does not scroll (the launch's stand-in) listens at once.
        if (!scroll([weak] {
                if (auto self = std::static_pointer_cast<VQUNavigationTabBar>(weak.lock())) self->submitAutolistenLink();
            }))
            submitAutolistenLink();
        return;
    }
    if (index != selectedIndex_ || pages > 1) return selectTabAtIndex(index);
    scroll({});
}

// Whatever can fail is checked before anything changes: a bad index, no navigation controller or
// no page leaves selection and stack as they were. Keep new checks above the first setSelected.
void VQUNavigationTabBar::selectTabAtIndex(long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tabViews_.size()) return;
    auto navigation = hooks().navigationController ? hooks().navigationController() : nullptr;
    if (!navigation) return cannotNavigate("there is no main navigation controller");
    const TabConfiguration c = tabConfiguration(tabIdentifiers_[static_cast<std::size_t>(index)]);
    auto page = hooks().landingPage ? hooks().landingPage(c.landingPage) : nullptr;
    // The current page stays rather than leaving the user on nothing.
    if (!page) return cannotNavigate(std::string("the landing page \"") + c.landingPage + "\" cannot be built");
    // The old index is checked too, so a selection that points at no tab is passed over and the
    // new tab is still selected.
    if (selectedIndex_ >= 0 && static_cast<std::size_t>(selectedIndex_) < tabViews_.size()) {
        tabViews_[static_cast<std::size_t>(selectedIndex_)]->setSelected(false);
        tabViews_[static_cast<std::size_t>(selectedIndex_)]->updateSelectionAppearance();
    }
    tabViews_[static_cast<std::size_t>(index)]->setSelected(true);
    tabViews_[static_cast<std::size_t>(index)]->updateSelectionAppearance();
    selectedIndex_ = index;
    logUiEvent(c.landingPage, "navPlayer", "display");
    // The whole stack is replaced by this one page without animation, so the page count in
    // handleTabSelection is 1 until something is pushed.
    navigation->setViewControllers({page}, false);
    platform::ScreenTrace::screenShown(platform::ScreenTrace::Way::TabSelected, *page,
                                       description(tabIdentifiers_[static_cast<std::size_t>(index)]));
}

void VQUNavigationTabBar::cannotNavigate(const std::string& why) {
    // Just the first failure of a bar is reported, whatever its reason; later ones pass silently,
    // so repeated taps do not fill the log.
    if (reportedNavigationFailure_) return;
    reportedNavigationFailure_ = true;
    DebugLog::userLog("VQUNavigationTabBar: %@; the current page stays", why);
}

void VQUNavigationTabBar::selectTabWithIdentifier(VQUTabIdentifier identifier) {
    if (auto index = indexOfTab(identifier)) handleTabSelection(*index, false);
}

void VQUNavigationTabBar::setNotificationIndicatorIsShown(bool shown, VQUTabIdentifier identifier, bool animated) {
    auto tab = tabView(identifier);
    if (!tab) return;
    // A duration of 0 applies the change at once. The block also saves the new state, so the dot
    // comes back the same when the tab is next built.
    View::animateWithDuration(animated ? 0.5 : 0, [&] { tab->setTabNotificationIndicatorShown(shown); });
}

std::optional<Rect> VQUNavigationTabBar::tabFrameInWindow(VQUTabIdentifier identifier) const {
    auto tab = tabView(identifier);
    if (!tab) return std::nullopt;
    // The app-wide window controller's view spans the window from its origin.
    return convertRectToView(tab->frame(), nullptr);
}

// The steps last 0.25, 0.25, 0.5, 0.25 and 0.25 s, 1.5 s in all: the icon swells and shrinks back,
// an empty step makes a pause, then the dot does the same. The blocks hold the views by shared
// pointer, so these outlive the wait.
std::vector<VQUNavigationTabBar::AnimationDescriptor>
VQUNavigationTabBar::historyBounceKeyframes(const std::shared_ptr<VQUTabView>& tab) {
    using platform::AffineTransform;
    auto icon = tab->imageView();
    auto dot = tab->notificationIndicatorImageView();
    return {
        {0.25,
         [tab, icon] {
             tab->setAnimating(true);
             icon->setTransform(AffineTransform::scale(1.25, 1.25));
         }},
        {0.25, [icon] { icon->setTransform(AffineTransform::identity()); }},
        {0.5, [] {}},
        {0.25,
         [tab, dot] {
             // A dot not yet shown is made visible without animation and shrunk to nothing, so
             // that it grows from zero to 1.5. One already shown swells from its normal size.
             // Either way the indicator is stored as shown afterwards.
             if (!tab->storedNotificationIndicatorShown()) {
                 View::animateWithDuration(0, [&] { tab->setTabNotificationIndicatorShown(true); });
                 dot->setTransform(AffineTransform::scale(0, 0));
             }
             dot->setTransform(AffineTransform::scale(1.5, 1.5));
         }},
        {0.25, [dot] { dot->setTransform(AffineTransform::identity()); }},
    };
}

void VQUNavigationTabBar::bounceHistoryTab(double delay) {
    auto tab = tabView(VQUTabIdentifier::history);
    if (!tab) return;
    const std::vector<AnimationDescriptor> keyframes = historyBounceKeyframes(tab);
    double total = 0;
    // Summed from the steps, so a step can be added or retimed without changing a total elsewhere.
    for (const auto& keyframe : keyframes) total += keyframe.duration;
    platform::KeyframeAnimation::animateKeyframesWithDuration(
        total, delay, 0,
        [&] {
            double start = 0;
            for (const auto& keyframe : keyframes) {
                // Keyframe times are fractions of the whole: the fourth step starts at 1.0 / 1.5,
                // about 0.67, and lasts 0.25 / 1.5, about 0.17.
                platform::KeyframeAnimation::addKeyframeWithRelativeStartTime(start / total, keyframe.duration / total,
                                                                              keyframe.animationBlock);
                start += keyframe.duration;
            }
        },
        [tab](bool) { tab->setAnimating(false); });
}

void VQUNavigationTabBar::submitAutolistenLink() {
    if (hooks().submitAutolistenLink) hooks().submitAutolistenLink();
}

void VQUNavigationTabBar::logUiEvent(const std::string& page, const std::string& element, const std::string& impression,
                                     const platform::Dictionary& extra) {
    // Without a hook the event is dropped, not kept for later.
    if (hooks().logUiEvent) hooks().logUiEvent(page, element, impression, extra);
}
