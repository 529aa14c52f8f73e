#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A range of text in UTF-16 code units, as the platform counts.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

// The text and selection of an editable text: edits, caret movement on grapheme clusters and
// word ranges, from the text's Pango log attributes. Positions are UTF-16 code units and are
// always kept on cluster boundaries. Plain data; one owner.
class TextEditor {
public:
    const std::string& text() const { return text_; }
    // Replaces the whole text; the caret goes to the end.
    void setText(std::string_view text);
    std::size_t length() const { return boundaries_.empty() ? 0 : boundaries_.back().utf16; }

    const TextRange& selectedRange() const { return selection_; }
    // Clamped to the text and widened to cluster boundaries.
    void setSelectedRange(TextRange range);
    std::size_t caret() const { return selection_.end(); }

    // Replaces the range (clamped) with the text; the caret follows the inserted text.
    void replace(TextRange range, std::string_view replacement);
    // The text of a range (clamped), as UTF-8.
    std::string substring(TextRange range) const;
    // What `replace` would make, without changing anything.
    std::string textReplacing(TextRange range, std::string_view replacement) const;

    // Cursor positions one cluster before and after (the ends stay put).
    std::size_t previousCursorPosition(std::size_t position) const;
    std::size_t nextCursorPosition(std::size_t position) const;
    // The word around the position, or an empty range at it outside any word.
    TextRange wordRangeAt(std::size_t position) const;
    // Start and end of the logical line holding the position (line feeds end lines).
    std::size_t lineStart(std::size_t position) const;
    std::size_t lineEnd(std::size_t position) const;

    // The UTF-8 byte offset of a UTF-16 position (on a boundary).
    std::size_t byteOffset(std::size_t position) const;

private:
    struct Boundary {
        std::size_t utf16 = 0; // position of this character's start
        std::size_t byte = 0;
        bool cursor = false;
        bool wordStart = false;
        bool wordEnd = false;
    };
    void analyse();
    std::size_t indexOf(std::size_t position) const; // boundary index at or before the position
    std::size_t snap(std::size_t position, bool forward) const;
    TextRange clamped(TextRange range) const;

    std::string text_;
    std::vector<Boundary> boundaries_{Boundary{0, 0, true, false, false}}; // one per character, plus the end
    TextRange selection_;
};

} // namespace platform
