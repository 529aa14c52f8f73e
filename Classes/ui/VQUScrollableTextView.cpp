/*
 * Shows text that slides by itself when it is too wide for the view. Two labels hold the same
 * text, the second a gap behind the first; after a pause the content slides until the second
 * stands where the first began, then jumps back unseen. setText() starts this,
 * animationDelegateDidStop() moves it from pause to slide to rest, and only at rest can the user
 * scroll by hand. Text that fits is just aligned.
 */
#include "Classes/ui/VQUScrollableTextView.h"

using namespace platform;

std::shared_ptr<VQUScrollableTextView> VQUScrollableTextView::create(Rect frame) {
    auto view = std::make_shared<VQUScrollableTextView>(Private{}, frame);
    // Subviews link to their superview weakly, so they are added once a shared_ptr owns the view.
    view->addSubview(view->scrollView_);
    view->scrollView_->addSubview(view->label_);
    view->scrollView_->addSubview(view->tailLabel_);
    view->animationDelegate_->delegate = view;
    return view;
}

VQUScrollableTextView::VQUScrollableTextView(Private, Rect frame)
    : View(frame), scrollView_(std::make_shared<ScrollView>(Rect{0, 0, frame.width(), frame.height()})),
      label_(std::make_shared<Label>(Rect{0, 0, 5, 5})), tailLabel_(std::make_shared<Label>(Rect{0, 0, 5, 5})),
      animationDelegate_(std::make_shared<VQUScrollableTextViewAnimationDelegate>()) {
    scrollView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    scrollView_->setClipsToBounds(true);
    tailLabel_->setHidden(true);
}

void VQUScrollableTextView::setText(const std::string& text) {
    // Setting the same text again must not restart a pass that is running.
    if (text == label_->text()) return;
    stopAutoScrolling();
    label_->setText(text);
    tailLabel_->setText(text);
    label_->sizeToFit();
    const Size size = label_->bounds().size;
    // Back to x 0, as layout may have centred the previous text; the tail's place is measured from
    // there.
    label_->setFrame({0, 0, size.width, size.height});
    tailLabel_->setFrame({size.width + kTailGap, 0, size.width, size.height});
    showOrHideTailLabelIfNeccessary();
    if (textNeedsScrolling())
        startAutoScrolling();
    else
        setNeedsLayout();
}

void VQUScrollableTextView::setFont(FontPtr font) {
    // Both copies must look alike, or the jump at the end of a pass would show.
    label_->setFont(font);
    tailLabel_->setFont(std::move(font));
}

void VQUScrollableTextView::setTextColor(ColorPtr color) {
    label_->setTextColor(color);
    tailLabel_->setTextColor(std::move(color));
}

void VQUScrollableTextView::setContentInsets(EdgeInsets insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

bool VQUScrollableTextView::textNeedsScrolling() const {
    // Uses the insets the scroll view has now, not contentInsets_: a width of 100 with 10 on each
    // side leaves 80, so text 90 wide needs scrolling and text 80 wide fits.
    const EdgeInsets inset = scrollView_->contentInset();
    return label_->bounds().width() > scrollView_->bounds().width() - inset.left - inset.right;
}

EdgeInsets VQUScrollableTextView::effectiveContentInsets() const { return textNeedsScrolling() ? contentInsets_ : EdgeInsets{}; }

void VQUScrollableTextView::layoutSubviews() {
    View::layoutSubviews();
    showOrHideTailLabelIfNeccessary();
    // A running scroll only gets its content size refreshed, or is stopped when the text has come
    // to fit; layout never starts one.
    if (isAutoScrolling()) {
        if (textNeedsScrolling())
            adjustScrollViewContentSizeForAutoScrolling();
        else
            stopAutoScrolling();
    } else {
        adjustScrollViewContentSizeForManualScrolling();
    }
    if (!textNeedsScrolling()) {
        const Rect frame = label_->frame();
        // Centred text 120 wide in a view 200 wide starts at 40; other alignments start at 0.
        const double x = textAlignment_ == TextAlignment::Center ? (scrollView_->bounds().width() - frame.width()) / 2 : 0;
        label_->setFrame({x, frame.y(), frame.width(), frame.height()});
    }
}

void VQUScrollableTextView::showOrHideTailLabelIfNeccessary() { tailLabel_->setHidden(!textNeedsScrolling()); }

void VQUScrollableTextView::adjustScrollView(double contentWidth) {
    scrollView_->setContentInset(effectiveContentInsets());
    if (textNeedsScrolling())
        scrollView_->setContentSize({contentWidth, scrollView_->bounds().height()});
    else
        scrollView_->setContentSize(scrollView_->frame().size);
}

void VQUScrollableTextView::adjustScrollViewContentSizeForAutoScrolling() {
    // Content reaches the end of the tail copy, so the slide can bring it into view; for manual
    // scrolling it ends with the first copy.
    const Rect tail = tailLabel_->frame();
    adjustScrollView(tail.x() + tail.width());
}

void VQUScrollableTextView::adjustScrollViewContentSizeForManualScrolling() {
    const Rect label = label_->frame();
    adjustScrollView(label.x() + label.width());
}

void VQUScrollableTextView::startAutoScrolling() {
    if (!textNeedsScrolling()) return stopAutoScrolling();
    adjustScrollViewContentSizeForAutoScrolling();
    animationState_ = 1;
    disableUserScrolling();
    performDelayAnimation();
}

void VQUScrollableTextView::stopAutoScrolling() {
    // The removals tell the forwarder, which sets the same idle state.
    scrollView_->removeAnimationForKey(kScrollAnimationKey);
    scrollView_->removeAnimationForKey(kDelayAnimationKey);
    // Repeated here because with no animation attached there is no removal to report.
    animationState_ = 0;
    enableUserScrolling();
}

// A pause that changes nothing visible: opacity from 1 to 1.
void VQUScrollableTextView::performDelayAnimation() {
    LayerAnimation wait;
    wait.keyPath = "opacity";
    wait.values = {1, 1};
    wait.duration = kDelay;
    wait.timingFunction = "linear";
    wait.delegate = animationDelegate_;
    // One delegate hears both animations; the kind stored here tells it which one stopped.
    wait.keyedValues[kAnimationKindKey] = Waiting;
    scrollView_->addAnimation(wait, kDelayAnimationKey);
}

// One pass from where the text stands to where the tail copy stands; the model offset is the
// start, so when the pass is removed the first copy shows where the second stood.
void VQUScrollableTextView::performScrollAnimation() {
    const double from = scrollView_->bounds().x();
    const double left = effectiveContentInsets().left;
    // With a left inset of 10 and the tail at 340, the slide runs from -10 to 330: the tail then
    // shows 10 from the edge, where the first copy was.
    const double to = tailLabel_->frame().x() - left;
    if (to <= from) { // nothing to pass over
        animationState_ = 0;
        return enableUserScrolling();
    }
    LayerAnimation slide;
    slide.keyPath = "bounds.origin.x";
    slide.values = {from, to};
    // The time grows with the distance, so long and short texts move at the same speed.
    slide.duration = (to - from) * kSecondsPerPoint;
    slide.timingFunction = "linear";
    LayerAnimation group;
    group.keyPath = "group";
    group.duration = slide.duration;
    group.repeatCount = 1;
    group.delegate = animationDelegate_;
    group.keyedValues[kAnimationKindKey] = Scrolling;
    group.group.push_back(std::move(slide));
    scrollView_->setContentOffset({-left, 0});
    scrollView_->addAnimation(group, kScrollAnimationKey);
}

void VQUScrollableTextView::enableUserScrolling() {
    scrollView_->setScrollEnabled(true);
    adjustScrollViewContentSizeForManualScrolling();
    scrollView_->setContentOffset({-effectiveContentInsets().left, 0});
}

void VQUScrollableTextView::disableUserScrolling() { scrollView_->setScrollEnabled(false); }

void VQUScrollableTextView::animationDelegateDidStop(const LayerAnimation& animation, bool finished) {
    // Only a pause that ran its full time leads to the slide. A finished slide, or either
    // animation cut short, returns to rest, so each start gives one pass.
    if (finished && animation.valueForKey(kAnimationKindKey) == Waiting) return performScrollAnimation();
    animationState_ = 0;
    enableUserScrolling();
}

std::string VQUScrollableTextView::dumpState() const {
    std::string state = "text='" + text() + "'";
    if (isAutoScrolling()) state += scrollView_->animationForKey(kScrollAnimationKey) ? " scrolling" : " waiting";
    return state;
}
