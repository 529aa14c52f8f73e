#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <string>

namespace platform {

// What text fields and text views share: the edited text and selection, keys (typing,
// Backspace and Delete on whole clusters, arrows with Shift to select, Control+A/C/X/V through
// the pasteboard), taps that place the caret (a double tap selects a word), secure entry, and
// drawing of the text, selection and caret. Subclasses say how a change is asked for and told,
// what Return does and where the text lies. Secure text shows bullets and never leaves the
// view: no copy, no cut, no text in the dump. Main thread only.
class TextInputView : public View {
public:
    explicit TextInputView(Rect frame = {});

    const std::string& text() const { return editor_.text(); }
    // Replaces the text without asking or telling the delegate; the caret goes to the end.
    virtual void setText(const std::string& text);
    const TextRange& selectedRange() const { return editor_.selectedRange(); }
    void setSelectedRange(TextRange range) {
        editor_.setSelectedRange(range);
        setNeedsDisplay();
    }
    const TextEditor& editor() const { return editor_; }

    const FontPtr& font() const { return font_; }
    void setFont(FontPtr font) {
        font_ = std::move(font);
        setNeedsDisplay();
    }
    const ColorPtr& textColor() const { return textColor_; }
    void setTextColor(ColorPtr color) {
        textColor_ = std::move(color);
        setNeedsDisplay();
    }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) {
        alignment_ = alignment;
        setNeedsDisplay();
    }
    // Points between the wrapped lines of a paragraph.
    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double spacing) {
        lineSpacing_ = spacing;
        setNeedsDisplay();
    }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) {
        secure_ = secure;
        setNeedsDisplay();
    }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

    bool canBecomeFirstResponder() const override { return editable_; }
    void keyDown(const KeyEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches) override;

    // The edit a key would make, offered to the subclass's delegate; true when it was made.
    bool replaceRange(TextRange range, const std::string& replacement);

protected:
    // Asked before every user edit (typing, deletion, cut, paste).
    virtual bool shouldChangeText(TextRange range, const std::string& replacement) { return true; }
    // Told after a user edit was made.
    virtual void textDidChange() {}
    // Return: a field asks its delegate, a text view types a line feed.
    virtual void returnPressed() = 0;
    virtual bool isMultiline() const = 0;
    // Where the text lies, in the view's bounds.
    virtual Rect textRect() const { return bounds(); }

    // The text as drawn: bullets for secure text.
    std::string displayText() const;
    TextLayoutOptions layoutOptions(const Rect& rect) const;
    // Draws the text (or, empty, nothing), the selection and, while editing, the caret.
    void drawTextIn(cairo_t* cr, const Rect& rect) const;
    std::size_t positionAtPoint(Point pointInView) const;

private:
    void moveCaret(std::size_t to, bool extend);
    std::size_t displayByteOffset(std::size_t position) const;

    TextEditor editor_;
    FontPtr font_;
    ColorPtr textColor_;
    TextAlignment alignment_ = TextAlignment::Left;
    double lineSpacing_ = 0;
    bool secure_ = false;
    bool editable_ = true;
    std::size_t anchor_ = 0; // the fixed end of a selection grown with Shift
};

} // namespace platform
