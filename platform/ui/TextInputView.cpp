/*
 * Turns keys and taps into edits and selections on a TextEditor, and draws the result. Edits made
 * by keys go through replaceRange, which asks the subclass, changes the text and then tells it;
 * selection moves go mostly through moveCaret, which keeps anchor_ as the fixed end. Drawing and
 * hit testing share displayText and layoutOptions, so a tap lands on the text as drawn. Editor
 * positions count UTF-16 units while the layout counts UTF-8 bytes, and displayByteOffset and
 * positionAtPoint convert between them.
 */
#include "platform/ui/TextInputView.h"

#include "platform/foundation/UTF16Units.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {
constexpr const char* kBullet = "\u2022";
// The UTF-8 length of kBullet. The two must change together, since offsets in secure text are
// multiplied and divided by it.
constexpr std::size_t kBulletBytes = 3;
} // namespace

TextInputView::TextInputView(Rect frame) : View(frame), font_(Font::systemFontOfSize(17)), textColor_(Color::blackColor()) {}

void TextInputView::setText(const std::string& text) {
    editor_.setText(text);
    anchor_ = editor_.caret();
    setNeedsDisplay();
}

bool TextInputView::replaceRange(TextRange range, const std::string& replacement) {
    if (!editable_) return false;
    // The question comes before the edit and the news after it, so textDidChange sees the new text
    // with the caret already placed. A refusal changes nothing and returns false.
    if (!shouldChangeText(range, replacement)) return false;
    editor_.replace(range, replacement);
    anchor_ = editor_.caret();
    setNeedsDisplay();
    textDidChange();
    return true;
}

void TextInputView::moveCaret(std::size_t to, bool extend) {
    if (!extend) {
        editor_.setSelectedRange({to, 0});
        anchor_ = editor_.caret();
        return;
    }
    // The target may lie on either side of the anchor: with the anchor at 5, moving to 2 selects
    // {2, 3} and moving to 8 selects {5, 3}.
    editor_.setSelectedRange({std::min(anchor_, to), std::max(anchor_, to) - std::min(anchor_, to)});
}

void TextInputView::keyDown(const KeyEvent& event) {
    const TextRange selection = editor_.selectedRange();
    // The end that moves: the one away from the anchor.
    const std::size_t focus = selection.location == anchor_ ? selection.end() : selection.location;
    if (event.control) {
        // The cast matters because tolower is undefined for negative values, which the bytes of
        // non-ASCII text can be where char is signed.
        switch (event.text.empty() ? '\0' : std::tolower(static_cast<unsigned char>(event.text[0]))) {
        case 'a':
            anchor_ = 0;
            editor_.setSelectedRange({0, editor_.length()});
            break;
        case 'c':
            if (!secure_ && selection.length > 0) Pasteboard::generalPasteboard().setString(editor_.substring(selection));
            break;
        case 'x':
            if (!secure_ && selection.length > 0) {
                // The text is copied out before the edit removes it, and reaches the pasteboard
                // only if the edit was allowed.
                const std::string cut = editor_.substring(selection);
                if (replaceRange(selection, "")) Pasteboard::generalPasteboard().setString(cut);
            }
            break;
        case 'v':
            if (const auto& pasted = Pasteboard::generalPasteboard().string()) replaceRange(selection, *pasted);
            break;
        default: break;
        }
        return;
    }
    using Key = KeyEvent::Key;
    switch (event.key) {
    case Key::Text:
        if (!event.text.empty()) replaceRange(selection, event.text);
        break;
    case Key::Backspace: {
        // Without a selection the range reaches back to the previous cursor position, so a whole
        // cluster goes at once. If there is nothing before the caret the range is empty and the
        // subclass is not asked.
        const std::size_t from = selection.length ? selection.location : editor_.previousCursorPosition(selection.location);
        if (selection.end() > from) replaceRange({from, selection.end() - from}, "");
        break;
    }
    case Key::Delete: {
        const std::size_t to = selection.length ? selection.end() : editor_.nextCursorPosition(selection.location);
        if (to > selection.location) replaceRange({selection.location, to - selection.location}, "");
        break;
    }
    case Key::Return: returnPressed(); break;
    case Key::Tab:
        if (isMultiline()) replaceRange(selection, "\t");
        break;
    case Key::Left:
        // A plain arrow first collapses the selection to the edge on its side: from {2, 3}, Left
        // goes to 2 and Right to 5.
        if (!event.shift && selection.length)
            moveCaret(selection.location, false);
        else
            moveCaret(editor_.previousCursorPosition(focus), event.shift);
        break;
    case Key::Right:
        if (!event.shift && selection.length)
            moveCaret(selection.end(), false);
        else
            moveCaret(editor_.nextCursorPosition(focus), event.shift);
        break;
    case Key::Up: {
        const std::size_t start = editor_.lineStart(focus);
        if (!isMultiline() || start == 0) {
            moveCaret(0, event.shift);
            break;
        }
        // Keeps the column, counted in positions and not in points, but stops at the line feed
        // that ends the line above. In "abc\ndefgh" from 8, the line starts at 4 and the column is
        // 4, so the caret goes to min(0 + 4, 3) = 3.
        const std::size_t previous = editor_.lineStart(start - 1);
        moveCaret(std::min(previous + (focus - start), start - 1), event.shift);
        break;
    }
    case Key::Down: {
        const std::size_t end = editor_.lineEnd(focus);
        if (!isMultiline() || end == editor_.length()) {
            moveCaret(editor_.length(), event.shift);
            break;
        }
        // Steps over the line feed. In "abcd\nef" from 3, the next line starts at 5 and the result
        // is min(5 + 3, 7) = 7.
        const std::size_t next = end + 1;
        moveCaret(std::min(next + (focus - editor_.lineStart(focus)), editor_.lineEnd(next)), event.shift);
        break;
    }
    case Key::Home: moveCaret(isMultiline() ? editor_.lineStart(focus) : 0, event.shift); break;
    case Key::End: moveCaret(isMultiline() ? editor_.lineEnd(focus) : editor_.length(), event.shift); break;
    }
    setNeedsDisplay();
}

void TextInputView::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty() || !editable_) return;
    if (!isFirstResponder() && !becomeFirstResponder()) return;
    // Found after focus is gained, because textRect may differ between an editing field and an
    // idle one.
    const std::size_t position = positionAtPoint(touches.front().locationInView(*this));
    if (touches.front().tapCount == 2) {
        const TextRange word = editor_.wordRangeAt(position);
        // The word's start becomes the anchor, so a later Shift+arrow moves the word's far end.
        anchor_ = word.location;
        editor_.setSelectedRange(word);
    } else {
        moveCaret(position, false);
    }
    setNeedsDisplay();
}

std::string TextInputView::displayText() const {
    if (!secure_) return editor_.text();
    std::string bullets;
    for (std::size_t p = 0; p < editor_.length(); p = editor_.nextCursorPosition(p)) bullets += kBullet;
    return bullets;
}

std::size_t TextInputView::displayByteOffset(std::size_t position) const {
    if (!secure_) return editor_.byteOffset(position);
    std::size_t clusters = 0;
    // Counts the clusters that start before the position; a third cluster's end gives 3 * 3 = 9
    // bytes.
    for (std::size_t p = 0; p < position && p < editor_.length(); p = editor_.nextCursorPosition(p)) ++clusters;
    return clusters * kBulletBytes;
}

TextLayoutOptions TextInputView::layoutOptions(const Rect& rect) const {
    TextLayoutOptions options;
    options.font = font_;
    options.color = textColor_;
    options.alignment = alignment_;
    options.lineSpacing = lineSpacing_;
    // The same options for drawing, carets and taps, so all three share one cached layout.
    options.width = std::max(rect.width(), 1.0);
    options.numberOfLines = isMultiline() ? 0 : 1;
    options.lineBreakMode = isMultiline() ? LineBreakMode::ByWordWrapping : LineBreakMode::ByClipping;
    return options;
}

std::size_t TextInputView::positionAtPoint(Point point) const {
    const Rect rect = textRect();
    const AttributedString shown(displayText());
    const std::size_t byte = TextLayout::byteIndexAtPoint(shown, layoutOptions(rect), {point.x - rect.x(), point.y - rect.y()});
    if (secure_) {
        std::size_t p = 0;
        // Bytes of bullets become clusters again and are walked through the real text: byte 6 is
        // two clusters in, however many units those take.
        for (std::size_t clusters = byte / kBulletBytes; clusters > 0 && p < editor_.length(); --clusters)
            p = editor_.nextCursorPosition(p);
        return p;
    }
    // Converts the bytes before the point to UTF-16 and counts them: a two-byte letter is one
    // unit, a four-byte emoji two.
    return utf16FromUTF8(std::string_view(editor_.text()).substr(0, byte)).size();
}

void TextInputView::drawTextIn(cairo_t* cr, const Rect& rect) const {
    const AttributedString shown(displayText());
    const TextLayoutOptions options = layoutOptions(rect);
    const bool editing = isFirstResponder();
    const TextRange selection = editor_.selectedRange();
    const ColorPtr tint = tintColor();
    const Color::RGBA t = tint->rgba();
    if (editing && selection.length > 0) {
        const Rect a = TextLayout::caretRect(shown, options, displayByteOffset(selection.location));
        const Rect b = TextLayout::caretRect(shown, options, displayByteOffset(selection.end()));
        // Filled before the text is drawn, so the glyphs lie on top of the highlight.
        cairo_set_source_rgba(cr, t.red, t.green, t.blue, 0.25);
        if (a.y() == b.y()) {
            cairo_rectangle(cr, rect.x() + a.x(), rect.y() + a.y(), b.x() - a.x(), a.height());
        } else {
            cairo_rectangle(cr, rect.x() + a.x(), rect.y() + a.y(), rect.width() - a.x(), a.height());
            cairo_rectangle(cr, rect.x(), rect.y() + a.y() + a.height(), rect.width(), b.y() - a.y() - a.height());
            cairo_rectangle(cr, rect.x(), rect.y() + b.y(), b.x(), b.height());
        }
        cairo_fill(cr);
    }
    TextLayout::draw(cr, shown, rect, options);
    if (editing && selection.length == 0) {
        const Rect caret = TextLayout::caretRect(shown, options, displayByteOffset(selection.location));
        cairo_set_source_rgba(cr, t.red, t.green, t.blue, t.alpha);
        // caretRect reports a width of zero, so the 2 points are chosen here.
        cairo_rectangle(cr, rect.x() + caret.x(), rect.y() + caret.y(), 2, caret.height());
        cairo_fill(cr);
    }
}

} // namespace platform
