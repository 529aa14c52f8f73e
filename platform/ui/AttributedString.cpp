/*
 * Stores text as a plain string and as a list of runs, each with its own attributes. Text enters
 * through append(), which joins a piece to the last run when their attributes are equal;
 * withDefaults() builds its result the same way. The string and the runs therefore spell the same
 * text.
 */
#include "platform/ui/AttributedString.h"

namespace platform {

namespace {

// Two missing fonts are equal, a missing and a present one are not. Separate font objects with
// equal values count as the same.
bool sameFont(const FontPtr& a, const FontPtr& b) {
    if (!a || !b) return !a && !b;
    return a == b || *a == *b;
}

template <typename T>
void take(T& into, const T& from) {
    // An unset value leaves the old one in place, so merging can add or replace attributes but not
    // clear them.
    if (from) into = from;
}

} // namespace

bool TextAttributes::empty() const {
    return !font && !foregroundColor && !backgroundColor && !underlineStyle && !superscript && !paragraphSpacing;
}

void TextAttributes::merge(const TextAttributes& other) {
    take(font, other.font);
    take(foregroundColor, other.foregroundColor);
    take(backgroundColor, other.backgroundColor);
    take(underlineStyle, other.underlineStyle);
    take(superscript, other.superscript);
    take(paragraphSpacing, other.paragraphSpacing);
}

// append() relies on this to decide whether a run can grow.
bool TextAttributes::operator==(const TextAttributes& other) const {
    return sameFont(font, other.font) && sameColor(foregroundColor, other.foregroundColor) &&
           sameColor(backgroundColor, other.backgroundColor) && underlineStyle == other.underlineStyle &&
           superscript == other.superscript && paragraphSpacing == other.paragraphSpacing;
}

std::string TextAttributes::description() const {
    std::string out;
    auto add = [&](const std::string& entry) { out += (out.empty() ? "" : ", ") + entry; };
    if (font) add("font " + font->description());
    if (foregroundColor) add("color " + foregroundColor->description());
    if (backgroundColor) add("background " + backgroundColor->description());
    if (underlineStyle) add("underline " + std::to_string(*underlineStyle));
    if (superscript) add("superscript " + std::to_string(*superscript));
    if (paragraphSpacing) add("paragraph spacing " + std::to_string(*paragraphSpacing));
    return "{" + out + "}";
}

AttributedString::AttributedString(std::string text, TextAttributes attributes) { append(text, attributes); }

void AttributedString::append(std::string_view text, const TextAttributes& attributes) {
    if (text.empty()) return;
    string_ += text;
    // Adding "ab" and then "cd" with equal attributes gives one run, "abcd".
    if (!runs_.empty() && runs_.back().attributes == attributes) {
        runs_.back().text += text;
        return;
    }
    runs_.push_back({std::string(text), attributes});
}

void AttributedString::append(const AttributedString& other) {
    for (const TextRun& run : other.runs_) append(run.text, run.attributes);
}

AttributedString AttributedString::withDefaults(const TextAttributes& defaults) const {
    AttributedString out;
    for (const TextRun& run : runs_) {
        // The defaults go in first and the run's own attributes over them, so the run wins where
        // both are set.
        TextAttributes attributes = defaults;
        attributes.merge(run.attributes);
        // Runs can join here: "a" with no font and "b" with font F become one run "ab" when the
        // default font is F and nothing else differs.
        out.append(run.text, attributes);
    }
    return out;
}

std::string AttributedString::description() const {
    std::string out;
    for (const TextRun& run : runs_) out += "\"" + run.text + "\"" + run.attributes.description();
    return out;
}

} // namespace platform
