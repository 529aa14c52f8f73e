/*
 * Ties a text view's height, placeholder and right-hand view to its text. Content size changes
 * arrive through an observer, become the bounds height and are passed to the delegate. Text
 * changes arrive from the notification or from setText, and both lead to textChanged, which
 * updates the placeholder and the right view.
 */
#include "Classes/ui/VQUAutoResizingTextView.h"

using platform::Rect;

std::shared_ptr<VQUAutoResizingTextView> VQUAutoResizingTextView::create(Rect frame) {
    auto view = std::make_shared<VQUAutoResizingTextView>(Private{}, frame);
    view->addSubview(view->placeholderLabel_);
    // The view stores both callbacks' registrations, so they hold it weakly rather than keep it
    // alive.
    std::weak_ptr<VQUAutoResizingTextView> weak = view;
    view->setContentSizeObserver([weak](platform::Size size) {
        if (auto self = weak.lock()) self->contentSizeChanged(size);
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    view->textObserver_ = platform::ScopedObserver(center, center.addObserver(platform::UITextViewTextDidChangeNotification,
                                                                              view.get(), [weak](const platform::Notification&) {
                                                                                  if (auto self = weak.lock())
                                                                                      self->textChanged();
                                                                              }));
    view->setTextContainerInset({});
    return view;
}

VQUAutoResizingTextView::VQUAutoResizingTextView(Private, Rect frame)
    : TextView(frame), placeholderLabel_(std::make_shared<platform::Label>()) {}

void VQUAutoResizingTextView::setAutoResizingDelegate(std::weak_ptr<VQUAutoResizingTextViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    if (auto d = delegate_.lock()) d->autoResizingTextViewHeightChanged();
}

void VQUAutoResizingTextView::setRightView(platform::ViewPtr view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    // The text never runs under the right view.
    platform::EdgeInsets inset = textContainerInset();
    // A right view 30 wide reserves 30 points; passing null gives the space back.
    inset.right = rightView_ ? rightView_->bounds().width() : 0;
    setTextContainerInset(inset);
    if (!rightView_) return;
    addSubview(rightView_);
    updateRightViewVisibility();
    setNeedsLayout();
}

void VQUAutoResizingTextView::setText(const std::string& text) {
    TextView::setText(text);
    // Text set by code updates the placeholder and right view here, without waiting for a
    // notification.
    textChanged();
}

void VQUAutoResizingTextView::textChanged() {
    placeholderLabel_->setHidden(!text().empty());
    updateRightViewVisibility();
}

void VQUAutoResizingTextView::updateRightViewVisibility() {
    if (!rightView_) return;
    const bool wasHidden = rightView_->isHidden();
    rightView_->setHidden(showRightViewOnlyWhenText_ && text().empty());
    // The delegate hears only of real changes, not of each keystroke.
    if (rightView_->isHidden() == wasHidden) return;
    if (auto d = delegate_.lock()) d->rightViewVisibilityChangedWithVisible(!rightView_->isHidden());
}

// Only the height changes; origin and width stay. The delegate is called last so that it can read
// the new height.
void VQUAutoResizingTextView::contentSizeChanged(platform::Size size) {
    Rect b = bounds();
    b.size.height = size.height;
    setBounds(b);
    if (auto d = delegate_.lock()) d->autoResizingTextViewHeightChanged();
}

void VQUAutoResizingTextView::layoutSubviews() {
    const Rect frame = this->frame();
    if (rightView_) {
        const platform::Size s = rightView_->bounds().size;
        // Right edge, centred vertically: a 20 by 20 view in a 200 by 40 frame lands at 180, 10.
        rightView_->setFrame({frame.width() - s.width, (frame.height() - s.height) / 2, s.width, s.height});
    }
    const Rect b = bounds();
    // Taking the bounds' y keeps the placeholder at the visible top when the content is scrolled.
    placeholderLabel_->setFrame({3, b.y(), b.width() - 3, b.height()});
}
