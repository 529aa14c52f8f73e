/*
 * Declares a screen controller that takes six optional texts and the screen it was opened over,
 * and keeps them beside the views it shows. Callers get it as a shared pointer from the static
 * factory. The platform then drives it through the lifecycle overrides, and button actions come in
 * through the public tapped methods. Read accessors hand out views, while the texts and the event
 * logging stay private.
 */
#pragma once

#include "Classes/ui/VQViewController.h"
#include "platform/ui/LayoutConstraint.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
// Forward declarations are enough because the header only holds and returns pointers to these
// types. Code that calls into a view it got from an accessor has to include that view's own
// header.
class Button;
class GradientView;
class ImageView;
class Label;
class View;
} // namespace platform

// The sheet that teaches what to ask the assistant: a header, two example queries, an
// animation, a footer link, a voice button and a close button, all texts from the command.
// Presented from the central navigation controller. Main thread.
class VQUQuilloSuggestedContentViewController : public VQViewController {
public:
    static constexpr const char* kPageIdentity = "suggested_content_modal";
    static constexpr const char* kAnimationResource = "suggested_content_animation";

    // Needs the central navigation controller with a top screen, whose content types the events carry.
    static std::shared_ptr<VQUQuilloSuggestedContentViewController>
    initWithHeaderTitle(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                        const std::optional<std::string>& firstTip, const std::optional<std::string>& secondTip,
                        const std::optional<std::string>& footer, const std::optional<std::string>& footerAction);

    std::string className() const override { return "VQUQuilloSuggestedContentViewController"; }
    bool prefersStatusBarHidden() const override { return true; }
    bool reserveSpaceForTabBar() const override { return false; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    // The tap handlers take no arguments, so an action closure or a direct caller can run them
    // without having the tapped control at hand.
    void closeButtonTapped();
    void moreTipsTapped();
    void quilloListeningTapped();
    void firstTipTapped();
    void secondTipTapped();
    void imageButtonTappedWithButton();

    // The accessors return a reference to the member pointer: callers can change the view but not
    // replace it. Copy the pointer to keep a view beyond the controller's life.
    const std::shared_ptr<platform::Label>& headerTitle() const { return headerTitle_; }
    const std::shared_ptr<platform::Label>& headerSubtitle() const { return headerSubtitle_; }
    const std::shared_ptr<platform::Button>& firstTip() const { return firstTip_; }
    const std::shared_ptr<platform::Button>& secondTip() const { return secondTip_; }
    const std::shared_ptr<platform::Button>& moreTips() const { return moreTips_; }
    const std::shared_ptr<platform::Button>& quilloListening() const { return quilloListening_; }
    const std::shared_ptr<platform::Button>& close() const { return close_; }
    const std::shared_ptr<platform::View>& webViewContainer() const { return webViewContainer_; }
    const std::shared_ptr<platform::LayoutConstraint>& subtitleHeightConstraint() const { return subtitleHeightConstraint_; }
    const std::shared_ptr<platform::ImageView>& animationView() const { return animationView_; }
    const std::shared_ptr<platform::GradientView>& gradient() const { return gradient_; }

    // Public, as std::make_shared requires. The six texts share one type, so two swapped arguments
    // still compile and only show up on screen.
    VQUQuilloSuggestedContentViewController(std::optional<std::string> title, std::optional<std::string> subtitle,
                                            std::optional<std::string> firstTip, std::optional<std::string> secondTip,
                                            std::optional<std::string> footer, std::optional<std::string> footerURL,
                                            platform::ViewControllerPtr topViewController);

private:
    void buildViews();
    // An element without a place in a sequence passes no position. The extra values default to an
    // empty dictionary.
    void logEvent(const std::string& element, const std::string& impression, std::optional<long> position,
                  const platform::Dictionary& extra = {});

    std::shared_ptr<platform::View> topViewContainer_;
    std::shared_ptr<platform::Label> headerTitle_;
    std::shared_ptr<platform::Label> headerSubtitle_;
    std::shared_ptr<platform::Button> firstTip_;
    std::shared_ptr<platform::Button> secondTip_;
    std::shared_ptr<platform::Button> moreTips_;
    std::shared_ptr<platform::View> vSquiggleImageView_;
    std::shared_ptr<platform::Button> quilloListening_;
    std::shared_ptr<platform::Button> close_;
    std::shared_ptr<platform::View> webViewContainer_;
    std::shared_ptr<platform::LayoutConstraint> subtitleHeightConstraint_;
    std::shared_ptr<platform::ImageView> animationView_;
    std::shared_ptr<platform::Button> imageButton_;

    // Optional keeps a text that was not sent apart from one that was sent empty.
    std::optional<std::string> titleString_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> firstTipQuery_;
    std::optional<std::string> secondTipQuery_;
    std::optional<std::string> footer_;
    std::optional<std::string> footerURL_;
    std::shared_ptr<platform::GradientView> gradient_;
    // Handed over at construction, so it stays the screen that was on top then, whatever is on top
    // later.
    platform::ViewControllerPtr topViewController_;
};
