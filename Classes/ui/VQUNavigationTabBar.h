#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class NavigationController;
class ViewController;
} // namespace platform

// The tabs of the bottom bar; the raw values are what links and stored state use.
enum class VQUTabIdentifier : long { home = 0, history = 1, play = 2 };
std::optional<VQUTabIdentifier> VQUTabIdentifierFromRawValue(long raw);
// "Home", "History", "Play": part of the dots' stored keys.
const char* description(VQUTabIdentifier identifier);

// What the bar takes from the areas above this one; a hookup installs it at launch. A missing
// function does nothing (answers none or no).
struct VQUNavigationTabBarHooks {
    // The application's main navigation controller.
    std::function<std::shared_ptr<platform::NavigationController>()> navigationController;
    // A tab's landing page from the page map; none when it cannot be built.
    std::function<std::shared_ptr<platform::ViewController>(const std::string& pageName)> landingPage;
    // Scrolls a page to its top and then runs the completion (may be empty); no when the
    // controller is no page that scrolls.
    std::function<bool(platform::ViewController& page, std::function<void()> completion)> scrollPageToTop;
    // Submits the application's own link "varnello://<web host>/?page=home_page&autolisten=1".
    std::function<void()> submitAutolistenLink;
    // One UI event: page name, element, impression, extra parameters.
    std::function<void(const std::string& page, const std::string& element, const std::string& impression,
                       const platform::Dictionary& extra)>
        logUiEvent;
};

// The bottom bar (history, home, charts): choosing a tab replaces the main navigation stack
// with the tab's landing page; the raised Home tab starts a recognition when tapped again on
// the home page or held; each tab has a notification dot kept in the user defaults. One bar
// lives in the global task controller's view, along the bottom edge. Main thread only.
class VQUNavigationTabBar : public platform::View, public platform::GestureRecognizerDelegate {
public:
    // One tab: background, icon, dot and title.
    class VQUTabView : public platform::View {
    public:
        VQUTabView(std::optional<VQUTabIdentifier> identifier, const std::string& title,
                   std::shared_ptr<const platform::Image> image, std::shared_ptr<const platform::Image> selectedImage,
                   std::shared_ptr<const platform::Image> backgroundImage, platform::Rect frame);
        std::string className() const override { return "VQUTabView"; }

        std::optional<VQUTabIdentifier> tabIdentifier() const { return tabIdentifier_; }
        bool isSelected() const { return isSelected_; }
        void setSelected(bool selected) { isSelected_ = selected; }
        bool isAnimating() const { return isAnimating_; }
        void setAnimating(bool animating) { isAnimating_ = animating; }
        const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
        const std::shared_ptr<platform::ImageView>& backgroundImageView() const { return backgroundImageView_; }
        const std::shared_ptr<platform::ImageView>& notificationIndicatorImageView() const { return dotView_; }
        const std::shared_ptr<platform::Label>& label() const { return label_; }

        // Shows or hides the dot and stores the state at once.
        void setTabNotificationIndicatorShown(bool shown);
        bool storedNotificationIndicatorShown() const;
        void updateSelectionAppearance();
        // "VQUNavigationTabBar.VQUTabIdentifier.Optional(History)" ("...nil" without identifier).
        static std::string storageKey(std::optional<VQUTabIdentifier> identifier);
        // Adds the subviews, shows the selection and restores the dot; the bar calls it once
        // the tab is owned.
        void addParts();

    protected:
        void layoutSubviews() override;

    private:
        std::optional<VQUTabIdentifier> tabIdentifier_;
        std::shared_ptr<const platform::Image> image_;
        std::shared_ptr<const platform::Image> selectedImage_;
        std::shared_ptr<platform::ImageView> backgroundImageView_;
        std::shared_ptr<platform::ImageView> imageView_;
        std::shared_ptr<platform::ImageView> dotView_;
        std::shared_ptr<platform::Label> label_;
        bool isSelected_ = false;
        bool isAnimating_ = false;
    };

    // The raised Home tab: its icon at natural size, 21 points from the top.
    class VQUHomeTabView : public VQUTabView {
    public:
        using VQUTabView::VQUTabView;
        std::string className() const override { return "VQUHomeTabView"; }

    protected:
        void layoutSubviews() override;
    };

    // One keyframe of the History bounce.
    struct AnimationDescriptor {
        double duration = 0;
        std::function<void()> animationBlock;
    };

    static constexpr double kHomeTabWidth = 59;
    // The tab bar's user-default set when the user first starts a recognition.
    static constexpr const char* kVQLDefaultKeyOMRButtonTappedOnce = "kVQLDefaultKeyOMRButtonTappedOnce";

    struct Private {};
    VQUNavigationTabBar(Private, platform::Rect frame);
    ~VQUNavigationTabBar() override;
    // A bar of its own; the application uses the shared one.
    static std::shared_ptr<VQUNavigationTabBar> create(platform::Rect frame = {});
    std::string className() const override { return "VQUNavigationTabBar"; }

    // Made on first use (hidden, Home selected, no page installed).
    static std::shared_ptr<VQUNavigationTabBar> sharedInstance();
    static void resetForTesting();
    static void setHooks(VQUNavigationTabBarHooks hooks);
    static const VQUNavigationTabBarHooks& hooks();

    // The key window's bottom inset plus 56, 49 and 70; each fixed on its first use.
    static double tabBarHeight();
    static double tabBarImageHeightWithoutDropShadow();
    static double homeTabHeight();

    long previousSelectedTabBarItemIndex() const { return selectedIndex_; }
    const std::vector<VQUTabIdentifier>& tabIdentifiers() const { return tabIdentifiers_; }
    const std::vector<std::shared_ptr<VQUTabView>>& tabViews() const { return tabViews_; }
    std::shared_ptr<VQUTabView> tabView(VQUTabIdentifier identifier) const;
    platform::GestureRecognizer& tapRecognizer() { return tap_; }
    platform::GestureRecognizer& longPressRecognizer() { return *longPress_; }

    void selectTabWithIdentifier(VQUTabIdentifier identifier);
    void setNotificationIndicatorIsShown(bool shown, VQUTabIdentifier identifier, bool animated);
    // Makes the tab selected and installs a fresh landing page; an index past the tabs, or a
    // page that cannot be built or shown, changes nothing.
    void selectTabAtIndex(long index);
    // In the app-wide window controller's view; none for an identifier no tab has.
    std::optional<platform::Rect> tabFrameInWindow(VQUTabIdentifier identifier) const;
    void bounceHistoryTab(double delay);
    // The keyframes of the bounce, in order (their blocks act on the History tab).
    std::vector<AnimationDescriptor> historyBounceKeyframes(const std::shared_ptr<VQUTabView>& tab);

    bool gestureRecognizerShouldBegin(platform::GestureRecognizer& recognizer) override;
    bool pointInside(platform::Point point) const override;
    void touchesEnded(const std::vector<platform::Touch>& touches) override;

protected:
    void layoutSubviews() override;

private:
    void setUp();
    void tapped(platform::GestureRecognizer& recognizer);
    void homeButtonLongPressed(platform::GestureRecognizer& recognizer);
    void handleTabSelection(long index, bool userTap);
    void logTabTap(long index);
    void submitAutolistenLink();
    void logUiEvent(const std::string& page, const std::string& element, const std::string& impression,
                    const platform::Dictionary& extra = {});
    std::optional<long> indexOfTab(VQUTabIdentifier identifier) const;
    void cannotNavigate(const std::string& why);

    long selectedIndex_ = 1;
    std::vector<VQUTabIdentifier> tabIdentifiers_;
    std::vector<std::shared_ptr<VQUTabView>> tabViews_;
    platform::GestureRecognizer tap_{platform::GestureKind::Tap};
    // On the bar, so a touch held on Home reaches it.
    std::shared_ptr<platform::GestureRecognizer> longPress_ =
        std::make_shared<platform::GestureRecognizer>(platform::GestureKind::LongPress);
    bool reportedNavigationFailure_ = false;
};
