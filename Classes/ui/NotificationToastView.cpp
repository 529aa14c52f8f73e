/*
 * Presents a banner that slides in from above its parent view and back out. A factory fills a
 * content view, then setUp measures it against the parent, styles the banner and adds a button row
 * if there are actions. Showing also puts a touch interceptor over the parent, beneath the banner.
 * An upward swipe or the second touch reported by the interceptor starts the slide out, which
 * removes both views.
 */
#include "Classes/ui/NotificationToastView.h"

#include "Classes/ui/NotificationToastCenterAlignedMessageIconContentView.h"
#include "Classes/ui/NotificationToastTitleMessageIconContentView.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Font.h"

#include <algorithm>
#include <cctype>

using namespace platform;

namespace {

constexpr double kSeparatorInset = 16;
constexpr double kButtonSpacing = 16;
constexpr double kButtonGap = 5;

std::string upperCased(std::string text) {
    // The cast matters because toupper is undefined for negative values other than EOF.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::shared_ptr<NotificationToastView>
NotificationToastView::initWithCenterAlignedMessage(std::string message, std::shared_ptr<const Image> icon,
                                                    const std::shared_ptr<View>& parentView) {
    auto content = NotificationToastCenterAlignedMessageIconContentView::create();
    content->setMessage(std::move(message));
    content->setIcon(std::move(icon));
    auto banner = std::make_shared<NotificationToastView>(Private{});
    // Comes after the content is filled, because setUp measures it once and the banner keeps that
    // size. It is also separate from the constructor, since shared_from_this needs a shared_ptr to
    // own the banner already.
    banner->setUp(content, std::nullopt, parentView);
    return banner;
}

std::shared_ptr<NotificationToastView> NotificationToastView::initWithTitle(std::optional<std::string> title, std::string message,
                                                                            std::shared_ptr<const Image> icon,
                                                                            std::optional<NotificationToastViewActions> actions,
                                                                            const std::shared_ptr<View>& parentView) {
    auto content = NotificationToastTitleMessageIconContentView::create();
    content->setTitle(std::move(title));
    content->setMessage(std::move(message));
    content->setIcon(std::move(icon));
    auto banner = std::make_shared<NotificationToastView>(Private{});
    banner->setUp(content, std::move(actions), parentView);
    return banner;
}

NotificationToastView::NotificationToastView(Private)
    : View(Rect{}), touchInterceptorView_(std::make_shared<VQUTouchesInterceptorView>()) {}

Size NotificationToastView::measureContent(const View& content, const View& parent) {
    return content.sizeThatFits({std::max(0.0, parent.bounds().width() - 2 * kHorizontalMargin), 0});
}

void NotificationToastView::setUp(ViewPtr contentView, std::optional<NotificationToastViewActions> actions,
                                  const std::shared_ptr<View>& parentView) {
    contentView_ = std::move(contentView);
    actions_ = std::move(actions);
    parentView_ = parentView;
    // Without a parent there is no width to measure against, so the content gets an empty size.
    const Size content = parentView ? measureContent(*contentView_, *parentView) : Size{};
    contentView_->setFrame({0, 0, content.width, content.height});
    // The banner holds the gesture, so a strong pointer in its action would form a cycle and keep
    // the banner alive.
    std::weak_ptr<NotificationToastView> weak = std::static_pointer_cast<NotificationToastView>(shared_from_this());
    touchInterceptorView_->setDelegate(weak);
    swipeGesture_->setDirection(SwipeDirectionUp);
    addGestureRecognizer(swipeGesture_);
    swipeGesture_->setAction([weak](GestureRecognizer& gesture) {
        if (auto banner = weak.lock()) banner->swipedUpWithSwipeGesture(gesture);
    });

    setBackgroundColor(Color::colorWithRed(89 / 255.0, 89 / 255.0, 89 / 255.0, 1));
    setCornerRadius(8);
    // The shadow falls outside the bounds, where clipping would cut it off.
    setClipsToBounds(false);
    layerShadow().shadowColor = Color::blackColor();
    layerShadow().shadowOpacity = 0.4;
    layerShadow().shadowOffset = {0, 4};
    layerShadow().shadowRadius = 8;
    addSubview(contentView_);
    if (actions_) addActionButtons();
    // Comes after actions_ is set, because sizeThatFits adds the button row's height when there
    // are actions.
    setFrame({0, 0, content.width, sizeThatFits({content.width, 0}).height});
}

void NotificationToastView::addActionButtons() {
    separator_ = std::make_shared<View>();
    separator_->setBackgroundColor(Color::colorWithWhite(1, 0.1));
    addSubview(separator_);
    for (std::size_t i = 0; i < actions_->size(); ++i) {
        auto button = std::make_shared<Button>();
        button->titleLabel()->setFont(Font::fontWithName("HelveticaNeue-Medium", 14));
        button->setTitleColor(appearanceColorCache()->colorWithRGBAHex("fb9a34"), ControlStateNormal);
        if (const auto& text = (*actions_)[i]->text()) button->setTitle(upperCased(*text), ControlStateNormal);
        // The tag is the action's index, which actionButtonTapped uses to find the action again.
        button->setTag(static_cast<long>(i));
        button->addTarget(
            this, [this](Control& sender) { actionButtonTapped(static_cast<Button&>(sender)); }, ControlEventTouchUpInside);
        actionButtons_.push_back(button);
        addSubview(button);
    }
}

// Ignores the size offered: the width and height come from the content's bounds as fixed in setUp.
Size NotificationToastView::sizeThatFits(Size) const {
    const Size content = contentView_ ? contentView_->bounds().size : Size{};
    // One point for the separator, then the button with a 5-point gap above and below. The layout
    // uses the same figures to place the row.
    const double buttons = actions_ ? 1 + kButtonGap + kButtonHeight + kButtonGap : 0;
    return {content.width, content.height + buttons};
}

void NotificationToastView::layoutSubviews() {
    View::layoutSubviews();
    const Rect content = contentView_->frame();
    if (!separator_) return;
    separator_->setFrame({kSeparatorInset, content.height(), bounds().width() - 2 * kSeparatorInset, 1});
    // Buttons run from right to left, so the first action stands rightmost. In a 343-point banner
    // an 80-point first button covers 247 to 327, and the next one ends at 231, 16 points before
    // it.
    double right = bounds().width() - kButtonSpacing;
    for (const auto& button : actionButtons_) {
        // A short title still gets a button at least as wide as it is high.
        const double width = std::max(button->sizeThatFits({0, 0}).width, kButtonHeight);
        button->setFrame({right - width, content.height() + 1 + kButtonGap, width, kButtonHeight});
        right -= width + kButtonSpacing;
    }
}

void NotificationToastView::showWithSlideDownAnimation(double topInset, std::function<void()> completion) {
    auto parent = parentView();
    // If the parent is gone nothing is shown and the completion is not called.
    if (!parent) return;
    touchInterceptorView_->setFrame(parent->bounds());
    // Added before the banner, so the banner lies on top and its buttons get their touches first.
    parent->addSubview(touchInterceptorView_);
    parent->addSubview(shared_from_this());
    const Size size = sizeThatFits({contentView_->bounds().width(), 0});
    // Starts centred and just above the parent's top edge, so the animation only has to change y
    // to topInset.
    setFrame({(parent->bounds().width() - size.width) / 2, -size.height, size.width, size.height});
    // The closures hold the banner, so it outlives the animation even if the caller lets go of it.
    auto self = shared_from_this();
    View::animateWithDuration(
        kSlideDownDuration,
        [self, topInset] {
            Rect frame = self->frame();
            self->setFrame({frame.x(), topInset, frame.width(), frame.height()});
        },
        [completion](bool) {
            if (completion) completion();
        });
}

void NotificationToastView::removeFromSuperviewWithSlideUpAnimationWithDelayBy(double delay, std::function<void()> completion) {
    auto self = std::static_pointer_cast<NotificationToastView>(shared_from_this());
    // Holds the banner and the completion through any delay. The frame is read when the slide
    // runs, not when it is scheduled, so a move in between is respected.
    auto slideUp = [self, completion] {
        View::animateWithDuration(
            kSlideUpDuration,
            [self] {
                Rect frame = self->frame();
                self->setFrame({frame.x(), -frame.height(), frame.width(), frame.height()});
            },
            [self, completion](bool) {
                self->removeFromSuperview();
                // Must leave together with the banner; otherwise it would stay over the parent and
                // keep receiving touches.
                self->touchInterceptorView_->removeFromSuperview();
                if (completion) completion();
            });
    };
    // Without a delay the slide starts within this call instead of waiting for the run loop.
    if (delay <= 0) return slideUp();
    RunLoop::main().schedule(delay, slideUp);
}

void NotificationToastView::actionButtonTapped(Button& button) {
    if (!actions_ || button.tag() < 0 || static_cast<std::size_t>(button.tag()) >= actions_->size()) return;
    auto action = (*actions_)[static_cast<std::size_t>(button.tag())];
    auto keep = shared_from_this(); // the handler may slide the banner away
    if (action->handler()) action->handler()(*this, *action);
}

void NotificationToastView::dismissButtonTapped() { removeFromSuperviewWithSlideUpAnimationWithDelayBy(0); }

void NotificationToastView::swipedUpWithSwipeGesture(GestureRecognizer& gesture) {
    // Other gesture states are ignored, so a swipe still in progress does not dismiss the banner.
    if (gesture.state() == GestureState::Ended) dismissButtonTapped();
}

bool NotificationToastView::allowTouchToPassThrough(Point, VQUTouchesInterceptorView&) {
    // Tests for exactly two: the first touch leaves the banner up, the second dismisses it, and
    // later ones during the slide do not start it again.
    if (++touchCount_ == 2) dismissButtonTapped();
    return true;
}
