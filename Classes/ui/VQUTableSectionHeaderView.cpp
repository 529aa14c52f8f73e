/*
 * Shows a section title on a grey strip, upper-casing ordinary titles and abbreviating those that
 * start with an English weekday name. Build it with create(), which makes the strip and then puts
 * the label inside it; layoutSubviews relies on both. setTitle picks the form through
 * canAbbreviateHeaderTitle and gives the label either plain text or the attributed text from
 * shortenTitle.
 */
#include "Classes/ui/VQUTableSectionHeaderView.h"

#include "Classes/ui/VQUTextUnits.h"

#include <array>
#include <vector>

using namespace platform;

namespace {

// Empty pieces are kept: two spaces in a row give an empty word between them, and an empty text
// gives one empty word. The result thus has at least one entry, which canAbbreviateHeaderTitle
// needs for front().
std::vector<std::string> splitAtSpaces(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return words;
}

} // namespace

std::shared_ptr<VQUTableSectionHeaderView> VQUTableSectionHeaderView::create(Rect frame) {
    auto view = std::make_shared<VQUTableSectionHeaderView>(Private{}, frame);
    view->addBackground();
    view->background_->addSubview(view->label_);
    return view;
}

VQUTableSectionHeaderView::VQUTableSectionHeaderView(Private, Rect frame) : View(frame) {
    setBackgroundColor(Color::clearColor());
    titleFont_ = Font::systemFontOfSize(13);
    label_ = std::make_shared<Label>();
    label_->setFont(titleFont_);
    label_->setTextAlignment(TextAlignment::Left);
    label_->setTextColor(Color::colorWithRed(0.8, 0.8, 0.8, 1.0));
    label_->setAutoresizingMask(AutoresizingFlexibleWidth);
}

void VQUTableSectionHeaderView::addBackground() {
    background_ = std::make_shared<View>();
    background_->setBackgroundColor(Color::colorWithRed(0.13333333333333333, 0.13333333333333333, 0.13333333333333333, 1.0));
    // Decided once, at creation: a frame of exactly preferredHeight is filled by the strip, while
    // another height gets a 32-point strip starting 7 points down.
    if (frame().height() == preferredHeight())
        background_->setFrame({0, 0, frame().width(), bounds().height()});
    else
        background_->setFrame({0, 7, frame().width(), 32});
    addSubview(background_);
}

void VQUTableSectionHeaderView::layoutSubviews() {
    View::layoutSubviews();
    // The label sits in the strip, so its y 0 is the strip's top and it takes the strip's height,
    // not the header's.
    label_->setFrame({10, 0, bounds().width() - 10, background_->frame().height()});
}

void VQUTableSectionHeaderView::setTitleFont(FontPtr font) {
    titleFont_ = std::move(font);
    setNeedsLayout();
}

void VQUTableSectionHeaderView::setTitle(const std::string& title) {
    if (canAbbreviateHeaderTitle(title))
        label_->setAttributedText(shortenTitle(title));
    else
        label_->setText(vqu_upper(title));
}

// Compares the whole first word without regard to case: "SUNDAY 5" matches, "Sundays" does not.
bool VQUTableSectionHeaderView::canAbbreviateHeaderTitle(const std::string& title) {
    static const std::array<const char*, 7> days{"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    const std::string first = vqu_lower(splitAtSpaces(title).front());
    for (const char* day : days)
        if (first == day) return true;
    return false;
}

// Counts UTF-16 units, not bytes: "Monday" becomes "MON".
std::string VQUTableSectionHeaderView::shortenWord(const std::string& word) {
    if (word.empty()) return word;
    return vqu_upper(vqu_utf16Prefix(word, 3));
}

AttributedString VQUTableSectionHeaderView::shortenTitle(const std::string& title) {
    std::string text;
    if (title.find('-') == std::string::npos) {
        text = shortenWord(title);
    } else {
        // "Sunday 5 - Saturday 11": words 0 and 2 shortened, words 1, 3 and 4 kept. A title of
        // fewer than five words gives the words it has, never reading past its end.
        std::vector<std::string> words = splitAtSpaces(title);
        for (std::size_t i = 0; i < words.size() && i < 5; ++i) {
            if (i > 0) text += " ";
            text += (i == 0 || i == 2) ? shortenWord(words[i]) : words[i];
        }
    }
    // The first three characters in bold.
    const std::string head = vqu_utf16Prefix(text, 3);
    TextAttributes bold;
    bold.font = Font::boldSystemFontOfSize(13);
    AttributedString result(head, bold);
    // head is a prefix of text, so its byte length is where the rest starts; for "MON" nothing is
    // left to append.
    result.append(text.substr(head.size()));
    return result;
}
