/*
 * Lays out and draws a one-line editing field and turns its events into questions and news for a
 * delegate. The view modes, resolved by shows() from the focus, decide both which edge views
 * layoutSubviews unhides and how much room areaBetweenEdgeViews leaves for the text, so the two
 * agree. Key edits arrive from the base class's replaceRange through shouldChangeText and
 * textDidChange, while the clear button takes its own path through clearTapped. Because focus and
 * an empty text change what shows, the focus callbacks and textDidChange ask for a new layout.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

namespace {
constexpr double kClearButtonSide = 19;
constexpr double kEdgePadding = 7;
} // namespace

TextField::TextField(Rect frame) : TextInputView(frame), placeholderColor_(Color::colorWithWhite(0.7, 1)) {
    clearButton_ = std::make_shared<Button>(Rect{0, 0, kClearButtonSide, kClearButtonSide});
    clearButton_->setTitle("\u2715", ControlStateNormal);
    clearButton_->setTitleColor(Color::colorWithWhite(0.55, 1), ControlStateNormal);
    clearButton_->addTarget(
        this, [this](Control&) { clearTapped(); }, ControlEventTouchUpInside);
}

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::Always: return true;
    case TextFieldViewMode::WhileEditing: return isEditing();
    case TextFieldViewMode::UnlessEditing: return !isEditing();
    }
    return false;
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    setNeedsLayout();
}

// The old view leaves the field before the pointer is replaced, otherwise it would stay on screen
// with nothing here to remove it. Null just takes the view away.
void TextField::setLeftView(ViewPtr view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(ViewPtr view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
}

Rect TextField::leftViewRectForBounds(const Rect& b) const {
    if (!leftView_) return {};
    const Size s = leftView_->bounds().size;
    // Keeps the view's own size and centres it vertically: 20 high in a field 30 high starts 5
    // down, and 40 high starts 5 above the field's top.
    return {b.x(), b.y() + (b.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(const Rect& b) const {
    if (!rightView_) return {};
    const Size s = rightView_->bounds().size;
    return {b.x() + b.width() - s.width, b.y() + (b.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::clearButtonRectForBounds(const Rect& b) const {
    // In a field 200 wide and 30 high at the origin this gives x = 200 - 19 - 7 = 174 and y = 5.5.
    return {b.x() + b.width() - kClearButtonSide - kEdgePadding, b.y() + (b.height() - kClearButtonSide) / 2, kClearButtonSide,
            kClearButtonSide};
}

Rect TextField::textRectForBounds(const Rect& b) const { return areaBetweenEdgeViews(b); }
Rect TextField::editingRectForBounds(const Rect& b) const { return areaBetweenEdgeViews(b); }
Rect TextField::placeholderRectForBounds(const Rect& b) const { return areaBetweenEdgeViews(b); }

// The text lies between the views shown at the edges (and the clear button while it shows).
Rect TextField::areaBetweenEdgeViews(const Rect& b) const {
    double left = b.x(), right = b.x() + b.width();
    // The rects come from the virtual methods, so a subclass that moves an edge view moves the
    // text with it. With a left view 20 wide and the clear button showing in a field 200 wide, the
    // text gets 20 to 174.
    if (leftView_ && shows(leftViewMode_)) left = leftViewRectForBounds(b).x() + leftViewRectForBounds(b).width();
    if (rightView_ && shows(rightViewMode_)) right = rightViewRectForBounds(b).x();
    // A right view and the clear button share the same edge, so the one that starts further left
    // limits the text.
    if (shows(clearButtonMode_) && !text().empty()) right = std::min(right, clearButtonRectForBounds(b).x());
    // Edge views wider than the field would give a negative width; it becomes zero.
    return {left, b.y(), std::max(0.0, right - left), b.height()};
}

Rect TextField::textRect() const { return isEditing() ? editingRectForBounds(bounds()) : textRectForBounds(bounds()); }

bool TextField::canBecomeFirstResponder() const {
    // The base class is asked first, so a field that is not editable refuses without troubling the
    // delegate.
    if (!TextInputView::canBecomeFirstResponder()) return false;
    auto d = delegate();
    // Asked only when focus would move here.
    return isFirstResponder() || !d || d->textFieldShouldBeginEditing(const_cast<TextField&>(*this));
}

void TextField::didBecomeFirstResponder() {
    setNeedsLayout();
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
}

void TextField::didResignFirstResponder() {
    setNeedsLayout();
    auto d = delegate();
    if (d) (void)d->textFieldShouldEndEditing(*this);
    if (d) d->textFieldDidEndEditing(*this);
}

void TextField::layoutSubviews() {
    const Rect b = bounds();
    if (leftView_) {
        // Frames are set for hidden views too, so a view is already in place when its mode lets it
        // show.
        leftView_->setFrame(leftViewRectForBounds(b));
        leftView_->setHidden(!shows(leftViewMode_));
    }
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(b));
        rightView_->setHidden(!shows(rightViewMode_));
    }
    // Joins once the field is owned: it keeps a link to the field.
    if (!clearButton_->superview()) addSubview(clearButton_);
    clearButton_->setFrame(clearButtonRectForBounds(b));
    clearButton_->setHidden(!shows(clearButtonMode_) || text().empty());
}

void TextField::drawRect(cairo_t* cr, const Rect&) {
    if (text().empty() && !placeholder_.empty()) {
        TextLayoutOptions options = layoutOptions(placeholderRectForBounds(bounds()));
        options.color = placeholderColor_;
        const Rect r = placeholderRectForBounds(bounds());
        // The placeholder is measured with the options it is drawn with, then centred by that
        // height.
        const double height = TextLayout::measure(AttributedString(placeholder_), options).size.height;
        TextLayout::draw(cr, AttributedString(placeholder_), {r.x(), r.y() + (r.height() - height) / 2, r.width(), height},
                         options);
    }
    const Rect r = textRect();
    // The caret's height stands for the height of the line. It also works for an empty text, where
    // a measured size would be zero and the caret would have no room.
    const double height = TextLayout::caretRect(AttributedString(displayText()), layoutOptions(r), 0).height();
    drawTextIn(cr, {r.x(), r.y() + (r.height() - height) / 2, r.width(), height});
}

std::string TextField::dumpState() const {
    // A secure field reports a count of clusters, not its text: each cluster shows as one bullet
    // of three bytes, so three letters give 9 / 3 = 3.
    std::string out = isSecureTextEntry() ? "secure length=" + std::to_string(displayText().size() / 3) : "text='" + text() + "'";
    if (!placeholder_.empty()) out += " placeholder='" + placeholder_ + "'";
    if (isEditing()) out += " editing";
    return out;
}

bool TextField::shouldChangeText(TextRange range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textFieldShouldChangeCharactersInRange(*this, range, replacement);
}

void TextField::textDidChange() {
    // The clear button depends on whether the text is empty, so the first character typed and the
    // last one deleted both change the layout.
    setNeedsLayout();
    NotificationCenter::defaultCenter().post(UITextFieldTextDidChangeNotification, this);
}

void TextField::returnPressed() {
    if (auto d = delegate()) d->textFieldShouldReturn(*this);
}

void TextField::clearTapped() {
    auto d = delegate();
    if (d && !d->textFieldShouldClear(*this)) return;
    // setText tells nobody, so textDidChange must follow to hide the button and post the
    // notification. The delegate is asked through textFieldShouldClear here and not about a range
    // of characters.
    setText("");
    textDidChange();
}

} // namespace platform
