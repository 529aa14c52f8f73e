/*
 * Declares a one-line field built on TextInputView, together with the delegate it consults. The
 * base class holds the text and selection and handles keys and taps; it calls back through the
 * protected overrides, which pass the questions on to the delegate. The public rect methods feed
 * layout, drawing and hit testing alike, so overriding one of them moves a part everywhere it is
 * used.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextInputView.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class TextField;

// Every answer is optional: by default everything is allowed and nothing is told.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Asked from canBecomeFirstResponder while the field has no focus, so it can be asked without
    // editing starting afterwards.
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    // Asked as the field resigns; the field resigns whatever the answer.
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // Comes before the edit: the field still holds the old text, and the range refers to that
    // text. Answering false leaves text and caret as they were.
    virtual bool textFieldShouldChangeCharactersInRange(TextField&, TextRange, const std::string&) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// One line of editable text with a placeholder, an optional clear button and views at its
// left and right edges. Subclasses move the text by overriding the rect methods. The
// text-did-change notification (object: the field) follows every user edit.
class TextField : public TextInputView {
public:
    explicit TextField(Rect frame = {});
    std::string className() const override { return "UITextField"; }

    const std::string& placeholder() const { return placeholder_; }
    // The placeholder takes part in no subview's frame, so a redraw is enough and no layout is
    // requested.
    void setPlaceholder(std::string placeholder) {
        placeholder_ = std::move(placeholder);
        setNeedsDisplay();
    }
    const ColorPtr& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(ColorPtr color) {
        placeholderColor_ = std::move(color);
        setNeedsDisplay();
    }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    const ViewPtr& leftView() const { return leftView_; }
    void setLeftView(ViewPtr view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    const ViewPtr& rightView() const { return rightView_; }
    void setRightView(ViewPtr view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    ViewPtr inputAccessoryView() const override { return inputAccessoryView_; }
    void setInputAccessoryView(ViewPtr view) { inputAccessoryView_ = std::move(view); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    // Gives a strong pointer, so a caller that keeps it in a local holds the delegate alive during
    // the callback. It is null once the delegate is gone, and the field then behaves as if none
    // had been set.
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    // Editing means having the focus, whether or not the text has changed.
    bool isEditing() const { return isFirstResponder(); }
    // The button exists from construction but has no superview until the first layout.
    const std::shared_ptr<Button>& clearButton() const { return clearButton_; }

    // The rects of the parts, in the field's bounds.
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const;
    virtual Rect placeholderRectForBounds(const Rect& bounds) const;
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;

    bool canBecomeFirstResponder() const override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void layoutSubviews() override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

protected:
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void textDidChange() override;
    void returnPressed() override;
    // This makes Tab type nothing, sends Up and Down to the ends of the text, and lays the text
    // out as one clipped line.
    bool isMultiline() const override { return false; }
    Rect textRect() const override;

private:
    bool shows(TextFieldViewMode mode) const;
    Rect areaBetweenEdgeViews(const Rect& bounds) const;
    void clearTapped();

    std::string placeholder_;
    ColorPtr placeholderColor_;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    ViewPtr leftView_;
    ViewPtr rightView_;
    // An edge view stays hidden after setLeftView or setRightView until its mode is changed from
    // Never.
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    ViewPtr inputAccessoryView_;
    // Weak, so a delegate that owns the field does not form a cycle with it.
    std::weak_ptr<TextFieldDelegate> delegate_;
    std::shared_ptr<Button> clearButton_;
};

} // namespace platform
