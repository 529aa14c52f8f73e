#pragma once

#include "Classes/ui/NotificationToastViewAction.h"
#include "Classes/ui/VQUTouchesInterceptorView.h"

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A banner that slides down from the top of a parent view and up again: a message (centred, or
// under an optional title) with an optional icon, and optionally a row of action buttons under
// a separator. An upward swipe, or a second touch beside it, sends it up. Main thread only.
class NotificationToastView : public platform::View, public VQUTouchesInterceptorViewDelegate {
public:
    static constexpr double kHorizontalMargin = 8;
    static constexpr double kButtonHeight = 44;
    static constexpr double kSlideDownDuration = 0.35;
    static constexpr double kSlideUpDuration = 0.25;

    static std::shared_ptr<NotificationToastView> initWithCenterAlignedMessage(std::string message,
                                                                               std::shared_ptr<const platform::Image> icon,
                                                                               const std::shared_ptr<platform::View>& parentView);
    // Without actions the content closes the banner; with actions (also none) a separator and
    // the buttons, from the right edge leftwards, follow it.
    static std::shared_ptr<NotificationToastView> initWithTitle(std::optional<std::string> title, std::string message,
                                                                std::shared_ptr<const platform::Image> icon,
                                                                std::optional<NotificationToastViewActions> actions,
                                                                const std::shared_ptr<platform::View>& parentView);
    struct Private {};
    explicit NotificationToastView(Private);
    std::string className() const override { return "NotificationToastView"; }

    void showWithSlideDownAnimation(double topInset, std::function<void()> completion = {});
    void removeFromSuperviewWithSlideUpAnimationWithDelayBy(double delay, std::function<void()> completion = {});
    void actionButtonTapped(platform::Button& button);
    void dismissButtonTapped();
    void swipedUpWithSwipeGesture(platform::GestureRecognizer& gesture);
    bool allowTouchToPassThrough(platform::Point point, VQUTouchesInterceptorView& view) override;

    const std::optional<NotificationToastViewActions>& actions() const { return actions_; }
    const platform::ViewPtr& contentView() const { return contentView_; }
    std::shared_ptr<platform::View> parentView() const { return parentView_.lock(); }
    const std::shared_ptr<VQUTouchesInterceptorView>& touchInterceptorView() const { return touchInterceptorView_; }
    platform::GestureRecognizer& swipeGesture() { return *swipeGesture_; }
    const platform::ViewPtr& separator() const { return separator_; }
    const std::vector<std::shared_ptr<platform::Button>>& actionButtons() const { return actionButtons_; }
    long touchCount() const { return touchCount_; }

    platform::Size sizeThatFits(platform::Size size) const override;
    void layoutSubviews() override;

private:
    void setUp(platform::ViewPtr contentView, std::optional<NotificationToastViewActions> actions,
               const std::shared_ptr<platform::View>& parentView);
    void addActionButtons();
    // The content's size for the parent's width less the margins.
    static platform::Size measureContent(const platform::View& content, const platform::View& parent);

    std::optional<NotificationToastViewActions> actions_;
    platform::ViewPtr contentView_;
    std::weak_ptr<platform::View> parentView_;
    std::shared_ptr<platform::GestureRecognizer> swipeGesture_ =
        std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Swipe);
    std::shared_ptr<VQUTouchesInterceptorView> touchInterceptorView_;
    platform::ViewPtr separator_;
    std::vector<std::shared_ptr<platform::Button>> actionButtons_;
    long touchCount_ = 0;
};
