/*
 * Keeps editable text as valid UTF-8 beside a table of character boundaries that ties each UTF-16
 * position to its byte offset and its cursor and word flags. Each change stores the text, rebuilds
 * the table and only then sets the selection, because length and snapping read the table. Queries
 * find their place by binary search in it, and ranges are first widened to whole clusters, so byte
 * cuts never split a character.
 */
#include "platform/ui/TextEditor.h"

#include "platform/foundation/UTF16Units.h"

#include <pango/pango.h>

#include <algorithm>

namespace platform {

namespace {
// Bytes that are not UTF-8 become U+FFFD, so Pango and the offsets agree.
std::string validText(std::string_view text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) ? std::string(text)
                                                                                   : utf8FromUTF16(utf16FromUTF8(text));
}
} // namespace

void TextEditor::setText(std::string_view text) {
    text_ = validText(text);
    analyse();
    selection_ = {length(), 0};
}

// For "a😀b" the entries stand at UTF-16 positions 0, 1, 3, 4 and bytes 0, 1, 5, 6: three
// characters plus the end, which is why Pango's array needs one element more than the text has
// characters.
void TextEditor::analyse() {
    const glong characters = g_utf8_strlen(text_.data(), static_cast<gssize>(text_.size()));
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text_.data(), static_cast<int>(text_.size()), -1, pango_language_get_default(), attrs.data(),
                        static_cast<int>(attrs.size()));
    boundaries_.assign(attrs.size(), {});
    const char* p = text_.data();
    std::size_t utf16 = 0;
    for (std::size_t i = 0; i < attrs.size(); ++i) {
        Boundary& b = boundaries_[i];
        b.utf16 = utf16;
        b.byte = static_cast<std::size_t>(p - text_.data());
        b.cursor = attrs[i].is_cursor_position;
        b.wordStart = attrs[i].is_word_start;
        b.wordEnd = attrs[i].is_word_end;
        if (i + 1 < attrs.size()) {
            utf16 += g_utf8_get_char(p) >= 0x10000 ? 2 : 1;
            p = g_utf8_next_char(p);
        }
    }
    // Both ends count as cursor stops, so a search in either direction has somewhere to land, even
    // in empty text with its single entry.
    boundaries_.front().cursor = boundaries_.back().cursor = true;
}

std::size_t TextEditor::indexOf(std::size_t position) const {
    auto it = std::upper_bound(boundaries_.begin(), boundaries_.end(), position,
                               [](std::size_t p, const Boundary& b) { return p < b.utf16; });
    return it == boundaries_.begin() ? 0 : static_cast<std::size_t>(it - boundaries_.begin() - 1);
}

std::size_t TextEditor::snap(std::size_t position, bool forward) const {
    position = std::min(position, length());
    std::size_t i = indexOf(position);
    if (boundaries_[i].utf16 == position && boundaries_[i].cursor) return position;
    if (forward) {
        for (std::size_t j = i + 1; j < boundaries_.size(); ++j)
            if (boundaries_[j].cursor) return boundaries_[j].utf16;
        return length();
    }
    // Starts at i itself, since the position may lie inside that character; testing before the
    // decrement lets the unsigned index stop at 0.
    for (std::size_t j = i + 1; j-- > 0;)
        if (boundaries_[j].cursor) return boundaries_[j].utf16;
    return 0;
}

// The start snaps back and the end forward. In "a😀b" the empty range {2, 0} inside the emoji
// becomes {1, 2}, the whole emoji.
TextRange TextEditor::clamped(TextRange range) const {
    const std::size_t start = snap(std::min(range.location, length()), false);
    // The length is capped before the addition, so a huge one cannot wrap the sum when the
    // location is inside the text.
    const std::size_t end = snap(std::min(range.location + std::min(range.length, length()), length()), true);
    return {start, std::max(start, end) - start};
}

void TextEditor::setSelectedRange(TextRange range) { selection_ = clamped(range); }

std::size_t TextEditor::byteOffset(std::size_t position) const { return boundaries_[indexOf(std::min(position, length()))].byte; }

std::string TextEditor::substring(TextRange range) const {
    const TextRange r = clamped(range);
    const std::size_t from = byteOffset(r.location);
    return text_.substr(from, byteOffset(r.end()) - from);
}

std::string TextEditor::textReplacing(TextRange range, std::string_view replacement) const {
    const TextRange r = clamped(range);
    const std::size_t from = byteOffset(r.location);
    return text_.substr(0, from) + validText(replacement) + text_.substr(byteOffset(r.end()));
}

void TextEditor::replace(TextRange range, std::string_view replacement) {
    // Must be worked out before the text changes, while the table still describes the old text.
    const TextRange r = clamped(range);
    const std::string inserted = validText(replacement);
    text_ = textReplacing(r, inserted);
    analyse();
    const std::size_t caret = r.location + utf16FromUTF8(inserted).size();
    // The inserted text can join what follows into one cluster, as "e" put before a combining
    // accent does; snapping forward puts the caret after both.
    selection_ = {snap(caret, true), 0};
}

std::size_t TextEditor::previousCursorPosition(std::size_t position) const {
    position = std::min(position, length());
    for (std::size_t j = indexOf(position); j-- > 0;)
        if (boundaries_[j].cursor && boundaries_[j].utf16 < position) return boundaries_[j].utf16;
    return 0;
}

std::size_t TextEditor::nextCursorPosition(std::size_t position) const {
    for (std::size_t j = indexOf(std::min(position, length())) + 1; j < boundaries_.size(); ++j)
        if (boundaries_[j].cursor) return boundaries_[j].utf16;
    return length();
}

TextRange TextEditor::wordRangeAt(std::size_t position) const {
    position = std::min(position, length());
    const std::size_t i = indexOf(position);
    // The character at the position lies in the word from the last word start up to its end.
    std::size_t start = i + 1;
    while (start-- > 0)
        if (boundaries_[start].wordStart) break;
    // With no word start found, the loop wraps start past zero to the largest value, which this
    // test catches.
    if (start > i) return {position, 0};
    std::size_t end = start + 1;
    while (end < boundaries_.size() && !boundaries_[end].wordEnd) ++end;
    // In "hi there", position 4 gives {3, 5}, while position 2, the space, is at the end of "hi"
    // and gives {2, 0}.
    if (end >= boundaries_.size() || i >= end) return {position, 0};
    return {boundaries_[start].utf16, boundaries_[end].utf16 - boundaries_[start].utf16};
}

std::size_t TextEditor::lineStart(std::size_t position) const {
    const std::size_t byte = byteOffset(position);
    // The search begins one byte back because a feed at the position ends this line rather than
    // starting it. In "ab\ncd", position 2 gives 0 and position 4 gives 3. Byte 0 is handled
    // apart, as subtracting would wrap.
    const std::size_t feed = byte == 0 ? std::string::npos : text_.rfind('\n', byte - 1);
    return feed == std::string::npos ? 0 : utf16FromUTF8(std::string_view(text_).substr(0, feed + 1)).size();
}

std::size_t TextEditor::lineEnd(std::size_t position) const {
    const std::size_t feed = text_.find('\n', byteOffset(position));
    return feed == std::string::npos ? length() : utf16FromUTF8(std::string_view(text_).substr(0, feed)).size();
}

} // namespace platform
