/*
 * Keeps a multi-line text view's content size in step with its text, width and insets. Setting the
 * text, edits, inset changes and width changes lead to updateContentSize, which measures the text
 * with the layout options lineFragments also uses and tells the observer of a new size. An edit is
 * put to the delegate in shouldChangeText and announced in textDidChange; the delegate is held
 * weakly and looked up anew for each call.
 */
#include "platform/ui/TextView.h"

#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace platform {

TextView::TextView(Rect frame) : TextInputView(frame) { updateContentSize(); }

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    inset_ = inset;
    updateContentSize();
}

void TextView::setText(const std::string& text) {
    TextInputView::setText(text);
    updateContentSize();
}

void TextView::setFrame(const Rect& frame) {
    // Line breaks depend on the width, so a change of height alone needs no new measurement.
    const double oldWidth = bounds().width();
    TextInputView::setFrame(frame);
    if (bounds().width() != oldWidth) updateContentSize();
}

std::vector<TextLineFragment> TextView::lineFragments() const {
    return TextLayout::lineFragments(AttributedString(displayText()), layoutOptions(textRect()));
}

Rect TextView::textRect() const {
    const Rect b = bounds();
    return {b.x() + inset_.left, b.y() + inset_.top, std::max(0.0, b.width() - inset_.left - inset_.right),
            std::max(0.0, b.height() - inset_.top - inset_.bottom)};
}

// An empty text is as high as one line; a text ending in a line feed has an empty last line.
void TextView::updateContentSize() {
    const Rect r = textRect();
    const std::string& shown = text();
    const bool openLine = shown.empty() || shown.back() == '\n';
    const TextLayoutOptions options = layoutOptions(r);
    double height = shown.empty() ? 0 : TextLayout::measure(AttributedString(displayText()), options).size.height;
    // The caret height of an empty layout stands for the open line. With a caret of 17.2 points
    // and the default insets of 8 above and below, an empty text gives ceil(33.2) = 34.
    if (openLine) height += TextLayout::caretRect(AttributedString(), options, 0).height();
    const Size size{bounds().width(), std::ceil(height + inset_.top + inset_.bottom)};
    if (size == contentSize_) return;
    // Stored before the call, so an observer that reads contentSize() gets the new value.
    contentSize_ = size;
    if (contentSizeObserver_) contentSizeObserver_(size);
}

void TextView::didBecomeFirstResponder() {
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder() {
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
}

bool TextView::shouldChangeText(TextRange range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textViewShouldChangeTextInRange(*this, range, replacement);
}

void TextView::textDidChange() {
    // The size comes first, so notification observers and the delegate find it already updated.
    updateContentSize();
    NotificationCenter::defaultCenter().post(UITextViewTextDidChangeNotification, this);
    if (auto d = delegate()) d->textViewDidChange(*this);
}

void TextView::returnPressed() { replaceRange(selectedRange(), "\n"); }

void TextView::drawRect(cairo_t* cr, const Rect&) { drawTextIn(cr, textRect()); }

std::string TextView::dumpState() const {
    std::string out = isSecureTextEntry() ? "secure" : "text='" + text() + "'";
    if (isFirstResponder()) out += " editing";
    return out;
}

} // namespace platform
