/*
 * Shows a spinner beside or above a one-line text, centred as a group, with an optional longer
 * text below it. The setters for text and spinner visibility mark the layout stale, and
 * layoutSubviews then measures everything afresh and places it. Fading works apart from layout,
 * through the labels' alpha alone. Showing and spinning are separate too: hiding the spinner frees
 * its space but does not stop its animation.
 */
#include "Classes/pages/VQUPlaceholderView.h"

#include "Classes/ui/VQUActivityIndicatorView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// Rounds to the nearest even number, with odd values going up: 6.9 gives 6 and 7 gives 8. Half of
// an even size is whole, which helps centred content stay on whole points.
double placeholderEven(double x) { return 2 * std::floor(x / 2 + 0.5); }

} // namespace

VQUPlaceholderView::VQUPlaceholderView(const Rect& frame) : VQUPlaceholderView(frame, 0, 0, nullptr) {}

VQUPlaceholderView::VQUPlaceholderView(const Rect& frame, unsigned long spinnerStyle, unsigned long spinnerPosition,
                                       ColorPtr spinnerTintColor)
    : View(frame), spinnerStyle_(spinnerStyle), spinnerPosition_(spinnerPosition),
      spinnerTintColor_(std::move(spinnerTintColor)) {
    if (spinnerStyle_ != 0) {
        spinner_ = VQUActivityIndicatorView::activityIndicatorWithStyle(1, spinnerTintColor_);
    } else {
        spinner_ = VQUActivityIndicatorView::activityIndicatorWithStyle(2, spinnerTintColor_);
        if (spinner_ && spinnerTintColor_) spinner_->setIndicatorTintColor(spinnerTintColor_);
    }
    // From here on spinner_ is never null, which the other methods rely on when they use it
    // unchecked.
    if (!spinner_) spinner_ = std::make_shared<VQUActivityIndicatorView>(); // no artwork: an empty spinner
    spinner_->startAnimating();

    mainLabel_ = std::make_shared<Label>();
    mainLabel_->setBackgroundColor(Color::clearColor());
    mainLabel_->setFont(Font::systemFontOfSize(16));
    mainLabel_->setNumberOfLines(1);
    containerView_ = std::make_shared<View>();
    containerView_->setBackgroundColor(Color::clearColor());
    // Flexible margins on all four sides let the group keep its size and relative place when the
    // view is resized, until the next layout sets its frame.
    containerView_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                                        AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);
    containerView_->addSubview(mainLabel_);
    containerView_->addSubview(spinner_);
    addSubview(containerView_);

    secondaryTextLabel_ = std::make_shared<Label>();
    secondaryTextLabel_->setBackgroundColor(Color::clearColor());
    secondaryTextLabel_->setFont(Font::systemFontOfSize(16));
    secondaryTextLabel_->setTextAlignment(TextAlignment::Center);
    secondaryTextLabel_->setNumberOfLines(0);
    addSubview(secondaryTextLabel_);
}

void VQUPlaceholderView::setMainText(const std::string& text) {
    mainLabel_->setText(text);
    setNeedsLayout();
}

void VQUPlaceholderView::setSecondaryText(const std::string& text) {
    secondaryTextLabel_->setText(text);
    setNeedsLayout();
}

bool VQUPlaceholderView::isSpinning() const { return spinner_->isAnimating(); }

void VQUPlaceholderView::setSpin(bool spin) {
    if (spin)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
}

void VQUPlaceholderView::setShowSpinner(bool show) {
    if (show == showSpinner_) return;
    showSpinner_ = show;
    setNeedsLayout();
}

void VQUPlaceholderView::setMainLabelFadeInDelay(double delay) {
    mainLabelFadeInDelay_ = delay;
    updateMainLabel();
}

void VQUPlaceholderView::setSecondaryTextFadeInDelay(double delay) {
    secondaryTextFadeInDelay_ = delay;
    updateSecondaryLabel();
}

void VQUPlaceholderView::updateMainLabel() { fadeIn(mainLabel_, mainLabelFadeInDelay_); }

void VQUPlaceholderView::updateSecondaryLabel() { fadeIn(secondaryTextLabel_, secondaryTextFadeInDelay_); }

// Hidden until the delay has passed on the main queue's clock, then shown over the fade's duration.
void VQUPlaceholderView::fadeIn(const std::shared_ptr<Label>& label, double delay) {
    if (delay <= 0) {
        label->setAlpha(1);
        return;
    }
    label->setAlpha(0);
    // The waiting block holds the label weakly, so a long delay does not keep a removed
    // placeholder's label alive. Once the fade starts, the animation holds it strongly.
    std::weak_ptr<Label> weak = label;
    DispatchQueue::main()->after(delay, [weak] {
        if (auto shown = weak.lock()) View::animateWithDuration(kFadeInDuration, [shown] { shown->setAlpha(1); });
    });
}

void VQUPlaceholderView::layoutSubviews() {
    sequence_.checkCalledOnValidSequence();
    View::layoutSubviews();
    const Rect b = bounds();
    const double available = b.width() - insets_.left - insets_.right;
    const std::string& text = mainLabel_->text();
    // Measured as a single line with no width limit; a text that is too wide is narrowed below. An
    // empty text counts as zero size, so the gap is left out of the total too.
    const Size main = text.empty() ? Size{} : TextLayout::measure(text, mainLabel_->font(), 0, 1).size;
    const Size spin = showSpinner_ ? spinner_->maxSize() : Size{};
    const double gap = showSpinner_ ? 10 : 0;

    double width = 0, height = 0;
    // Position 1 stacks the spinner above the text; other values put it to the left.
    if (spinnerPosition_ == 1) {
        width = std::max(main.width, spin.width);
        height = text.empty() ? spin.height : gap + spin.height + main.height;
    } else {
        width = text.empty() ? spin.width : gap + spin.width + main.width;
        height = std::max(main.height, spin.height);
    }
    // With a spinner 20 wide and a text of 101, the row is 10 + 20 + 101 = 131, rounded up to 132.
    const double contentWidth = placeholderEven(width);
    const double contentHeight = placeholderEven(height);
    double labelWidth = main.width;
    double containerWidth = contentWidth;
    if (contentWidth > available) {
        // The label alone gives up the excess, and the spinner keeps its size. With 280 available,
        // a content width of 330 and a text of 300, the label shrinks to 250 and the container to
        // 280.
        labelWidth = main.width + available - contentWidth;
        containerWidth = available;
    }
    spinner_->setHidden(!showSpinner_);
    if (spinnerPosition_ == 1) {
        spinner_->setFrame({std::floor((containerWidth - spin.width) / 2), 0, spin.width, spin.height});
        mainLabel_->setFrame({std::floor((containerWidth - labelWidth) / 2), gap + spin.height, labelWidth, main.height});
    } else {
        spinner_->setFrame({0, std::floor((contentHeight - spin.height) / 2), spin.width, spin.height});
        mainLabel_->setFrame({gap + spin.width, std::floor((contentHeight - main.height) / 2), labelWidth, main.height});
    }
    Rect container{std::floor((b.width() - containerWidth) / 2), std::floor((b.height() - contentHeight) / 2), containerWidth,
                   contentHeight};
    const std::string& secondary = secondaryTextLabel_->text();
    // A secondary text moves the group from the vertical centre to a quarter of the height, for
    // example y 120 in a view 480 high, to leave room below.
    if (!secondary.empty()) container.origin.y = std::floor(b.height() * 0.25);
    containerView_->setFrame(container);
    // The text wraps within the available width and its height is capped at 1000. Its frame hangs
    // from the container's bottom edge, so the container must be placed first.
    const double secondaryHeight =
        secondary.empty() ? 0
                          : std::min(1000.0, TextLayout::measure(secondary, secondaryTextLabel_->font(), available).size.height);
    secondaryTextLabel_->setFrame({b.x() + insets_.left, container.maxY(), available, secondaryHeight});
}
