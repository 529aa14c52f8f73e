/*
 * Lays out a message sheet: a bar with a title, a cancel and a send button, then an optional
 * subject and the body. The constructor does all the work once, from the frame it is given,
 * stacking the parts downwards through a running y. An HTML body is first parsed and flattened
 * into attributed text, with line ends for blocks and its own style for links, and trimmed at the
 * end. Taps go straight to the two callbacks passed in.
 */
#include "platform/ui/ComposeSheetView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/HTMLDocument.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr double kBarTop = 20, kBarHeight = 44, kSide = 16;

ColorPtr sheetAccent() { return Color::colorWithRed(0xf8 / 255.0, 0x9f / 255.0, 0x1e / 255.0, 1); }

std::shared_ptr<Button> barButton(Rect frame, const std::string& title, int tag, FontPtr font, std::function<void()> action) {
    auto button = std::make_shared<Button>(frame);
    button->setTag(tag);
    button->setTitle(title, ControlStateNormal);
    button->setTitleColor(sheetAccent(), ControlStateNormal);
    button->setTitleColor(Color::colorWithWhite(0.5, 1), ControlStateHighlighted);
    button->titleLabel()->setFont(std::move(font));
    // The closure holds the action but not the button, so it does not by itself keep the button
    // alive. The action must be callable, since it is invoked without a check.
    button->addTarget(
        button.get(), [action = std::move(action)](Control&) { action(); }, ControlEventTouchUpInside);
    return button;
}

std::shared_ptr<Label> sheetLabel(Rect frame, std::string text, FontPtr font, ColorPtr colour, int lines) {
    auto label = std::make_shared<Label>(frame);
    label->setText(std::move(text));
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setNumberOfLines(lines);
    return label;
}

// What a line end and a cell's gap check: the text so far ends with one of these.
bool endsWith(const AttributedString& text, char c) { return !text.empty() && text.string().back() == c; }
// Empty text counts as apart, so no separator is put at the very start.
bool endsApart(const AttributedString& text) { return text.empty() || endsWith(text, '\n') || endsWith(text, ' '); }

// Text nodes in document order; a line ends at each block element, table row and line break,
// and a table's cells stand apart by a space. A link's text is marked as the reader's mail
// program shows one, so the reader can see what is tapped.
void appendText(const xmlNode* node, AttributedString& text, const TextAttributes& attributes, const TextAttributes& link,
                int depth) {
    constexpr int kMaxDepth = 64;
    // Bounds the recursion on deeply nested markup; whatever lies deeper is left out. Siblings are
    // walked by the loop and do not add depth.
    if (depth > kMaxDepth) return;
    for (const xmlNode* child = node; child; child = child->next) {
        if (child->type == XML_TEXT_NODE && child->content) {
            std::string piece;
            for (const char* c = reinterpret_cast<const char*>(child->content); *c; ++c) {
                // A line break in the source is only white space: it becomes one space, or nothing
                // when a space or line end already precedes it. "a", two breaks and "b" give "a
                // b". Other characters, plain spaces included, are copied as they are.
                if (*c != '\n' && *c != '\r') {
                    piece += *c;
                } else if (!(piece.empty() ? endsApart(text) : piece.back() == ' ')) {
                    piece += ' ';
                }
            }
            if (!piece.empty()) text.append(piece, attributes);
            continue;
        }
        // Comments and other node types add no text.
        if (child->type != XML_ELEMENT_NODE) continue;
        const std::string name = reinterpret_cast<const char*>(child->name);
        const bool breaks = name == "br" || name == "p" || name == "div" || name == "tr" || name == "table";
        // Checking for an existing line end keeps nested and adjacent blocks from adding blank
        // lines: a paragraph "a" inside a div, followed by a paragraph "b", gives "a", one line
        // end, "b".
        if (breaks && !text.empty() && !endsWith(text, '\n')) text.append("\n", attributes);
        if ((name == "td" || name == "th") && !endsApart(text)) text.append(" ", attributes);
        // An anchor without href stays ordinary text. The link style is handed down as the current
        // attributes, so text in elements nested inside the link gets it too.
        const bool isLink = name == "a" && xmlHasProp(child, reinterpret_cast<const xmlChar*>("href"));
        appendText(child->children, text, isLink ? link : attributes, link, depth + 1);
        if (breaks && !text.empty() && !endsWith(text, '\n')) text.append("\n", attributes);
    }
}

} // namespace

AttributedString ComposeSheetView::attributedTextOfHTML(const std::string& html, const TextAttributes& link) {
    AttributedString text;
    // The document stays alive for the whole walk, and the text copies what it needs from the
    // nodes. When parsing yields no document, the result is empty.
    if (auto doc = parseHTMLDocument(html)) appendText(xmlDocGetRootElement(doc.get()), text, {}, link, 0);
    // The trailing breaks and spaces go, run by run from the end.
    std::vector<TextRun> runs = text.runs();
    // A run that is trimmed to nothing is removed and trimming goes on in the one before it, since
    // trailing breaks may be spread over several runs with different attributes.
    while (!runs.empty()) {
        std::string& last = runs.back().text;
        while (!last.empty() && (last.back() == '\n' || last.back() == ' ')) last.pop_back();
        if (!last.empty()) break;
        runs.pop_back();
    }
    AttributedString trimmed;
    for (const TextRun& run : runs) trimmed.append(run.text, run.attributes);
    return trimmed;
}

std::string ComposeSheetView::textOfHTML(const std::string& html) { return attributedTextOfHTML(html, {}).string(); }

ComposeSheetView::ComposeSheetView(Rect frame, const Content& content, std::function<void()> cancel, std::function<void()> send)
    : View(frame) {
    const double width = frame.width();
    setBackgroundColor(Color::colorWithWhite(0.08, 1));
    auto bar = std::make_shared<View>(Rect(0, 0, width, kBarTop + kBarHeight));
    bar->setBackgroundColor(Color::colorWithWhite(0.18, 1));
    addSubview(bar);
    // The title keeps clear of both buttons: at width 320 it spans 90 to 230, while the buttons
    // end at 84 and begin at 236.
    auto title =
        sheetLabel({90, kBarTop, width - 180, kBarHeight}, content.title, Font::boldSystemFontOfSize(17), Color::whiteColor(), 1);
    title->setTextAlignment(TextAlignment::Center);
    addSubview(title);
    addSubview(
        barButton({4, kBarTop, 80, kBarHeight}, "Cancel", kCancelButtonTag, Font::systemFontOfSize(17), std::move(cancel)));
    addSubview(barButton({width - 84, kBarTop, 80, kBarHeight}, content.sendTitle, kSendButtonTag, Font::boldSystemFontOfSize(17),
                         std::move(send)));
    // From here y is the top of the next part. It starts at 76; a subject moves it to 124, with
    // the rule at 120. The body sits 4 below y, at 80 or 128.
    double y = kBarTop + kBarHeight + 12;
    if (!content.subject.empty()) {
        addSubview(sheetLabel({kSide, y, width - 2 * kSide, 40}, content.subject, Font::boldSystemFontOfSize(16),
                              Color::whiteColor(), 2));
        y += 48;
        auto rule = std::make_shared<View>(Rect(kSide, y - 4, width - 2 * kSide, 1));
        rule->setBackgroundColor(Color::colorWithWhite(0.25, 1));
        addSubview(rule);
    }
    auto message = sheetLabel({kSide, y + 4, width - 2 * kSide, 0}, content.body, Font::systemFontOfSize(16),
                              Color::colorWithWhite(0.85, 1), 0);
    if (content.bodyIsHTML) {
        TextAttributes link;
        link.foregroundColor = sheetAccent();
        link.underlineStyle = 1;
        // Replaces the raw markup that the label was created with, and has to happen before the
        // size is measured below.
        message->setAttributedText(attributedTextOfHTML(content.body, link));
    }
    message->setLineBreakMode(LineBreakMode::ByWordWrapping);
    const Size fits = message->sizeThatFits({width - 2 * kSide, frame.height() - y - 24});
    // The body is as tall as its text but ends at least 20 above the sheet's bottom. In a sheet
    // 480 high without a subject it gets at most 380, from 80 to 460.
    message->setFrame({kSide, y + 4, width - 2 * kSide, std::min(fits.height, frame.height() - y - 24)});
    addSubview(message);
}

} // namespace platform
