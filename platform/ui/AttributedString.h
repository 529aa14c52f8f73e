#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text attributes of a run. An unset entry is absent (the label's own font or colour applies).
struct TextAttributes {
    FontPtr font{};
    ColorPtr foregroundColor{};
    ColorPtr backgroundColor{};
    std::optional<int> underlineStyle{}; // 1: single line
    std::optional<int> superscript{};    // > 0 raised, < 0 lowered
    // Points added after each paragraph but the last; a layout takes the first run's.
    std::optional<double> paragraphSpacing{};

    bool empty() const;
    // Entries set in other replace the same entries here.
    void merge(const TextAttributes& other);
    bool operator==(const TextAttributes& other) const;
    std::string description() const;
};

struct TextRun {
    std::string text;
    TextAttributes attributes;
    bool operator==(const TextRun& other) const { return text == other.text && attributes == other.attributes; }
};

// Text as runs of equal attributes; appending text with the attributes of the last run extends it.
class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return string_; }
    const std::vector<TextRun>& runs() const { return runs_; }
    bool empty() const { return string_.empty(); }

    void append(std::string_view text, const TextAttributes& attributes = {});
    void append(const AttributedString& other);
    // Sets entries on every run that lacks them (e.g. a default font).
    AttributedString withDefaults(const TextAttributes& defaults) const;

    bool operator==(const AttributedString& other) const { return string_ == other.string_ && runs_ == other.runs_; }
    std::string description() const;

private:
    std::string string_;
    std::vector<TextRun> runs_;
};

} // namespace platform
