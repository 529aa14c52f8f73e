/*
 * Lays out a text field by its own paddings: textArea computes the room for text, editing and
 * placeholder alike, and the three rect overrides place the side views and the clear button. The
 * rectangles use the field's current bounds, taking little or nothing from the one passed in.
 * textArea relies on the clear button width that clearButtonRectForBounds last stored.
 */
#include "Classes/ui/VQUCustomLeftRightIconPaddingTextField.h"

#include "platform/ui/Font.h"

VQUCustomLeftRightIconPaddingTextField::VQUCustomLeftRightIconPaddingTextField() : TextField(platform::Rect{}) {
    padding_ = {16, 16, 0, 0};
    setBorderWidth(1);
    setClipsToBounds(true);
    setCornerRadius(4);
    setTextColor(platform::Color::colorWithRed(0.8, 0.8, 0.8, 1));
    setFont(platform::Font::fontWithName("HelveticaNeue", 15));
}

void VQUCustomLeftRightIconPaddingTextField::setText(const std::string& text) {
    TextField::setText(text);
    // A copy: the observer may replace itself.
    if (auto observer = textObserver_) observer();
}

bool VQUCustomLeftRightIconPaddingTextField::modeShows(platform::TextFieldViewMode mode) const {
    switch (mode) {
    case platform::TextFieldViewMode::Never: return false;
    case platform::TextFieldViewMode::WhileEditing: return isFirstResponder();
    case platform::TextFieldViewMode::UnlessEditing: return !isFirstResponder();
    // Always counts as showing only while there is text. textArea tests the left view's Always
    // separately, so an icon there keeps its room in an empty field.
    case platform::TextFieldViewMode::Always: return !text().empty();
    }
    return false;
}

// Only the height of the given rectangle is used, to centre the text. With the default paddings, a
// shown left view 20 wide and nothing on the right, a 300-point field gives x = 20 + 16 + 16 = 52
// and width 248.
platform::Rect VQUCustomLeftRightIconPaddingTextField::textArea(const platform::Rect& given) const {
    const platform::Rect own = bounds();
    double left = 12;
    if (leftViewMode() == platform::TextFieldViewMode::Always || modeShows(leftViewMode()))
        left = leftView() ? leftView()->bounds().width() + padding_.leftIconLeftPadding + padding_.leftIconRightPadding : 12;
    double right = 0;
    // A showing right view takes precedence, so room is reserved for it or for the clear button,
    // not for both.
    if (modeShows(rightViewMode()))
        right =
            padding_.rightIconLeftPadding + padding_.rightIconRightPadding + (rightView() ? rightView()->bounds().width() : 0);
    else if (modeShows(clearButtonMode()))
        right = padding_.rightIconLeftPadding + padding_.rightIconRightPadding + clearButtonWidth_;
    return {left, (own.height() - given.height()) / 2, own.width() - left - right, given.height()};
}

platform::Rect VQUCustomLeftRightIconPaddingTextField::leftViewRectForBounds(const platform::Rect& given) const {
    if (!leftView()) return TextField::leftViewRectForBounds(given);
    const platform::Size size = leftView()->bounds().size;
    return {padding_.leftIconLeftPadding, (bounds().height() - size.height) / 2, size.width, size.height};
}

platform::Rect VQUCustomLeftRightIconPaddingTextField::rightViewRectForBounds(const platform::Rect& given) const {
    if (!rightView()) return TextField::rightViewRectForBounds(given);
    const platform::Size size = rightView()->bounds().size;
    return {bounds().width() - padding_.rightIconRightPadding - size.width, (bounds().height() - size.height) / 2, size.width,
            size.height};
}

platform::Rect VQUCustomLeftRightIconPaddingTextField::clearButtonRectForBounds(const platform::Rect& given) const {
    const platform::Rect system = TextField::clearButtonRectForBounds(given);
    // Stored from a const method, hence the mutable field; until this first runs, textArea works
    // with the initial 19.
    clearButtonWidth_ = system.width();
    return {bounds().width() - system.width() - padding_.rightIconRightPadding, system.y(), system.width(), system.height()};
}
