#include "platform/ui/ComposeSheetView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cctype>
#include <utility>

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

bool startsTag(const std::string& html, std::size_t at, const char* name) {
    std::size_t i = at + 1;
    if (i < html.size() && html[i] == '/') ++i;
    for (const char* n = name; *n; ++n, ++i)
        if (i >= html.size() || std::tolower(static_cast<unsigned char>(html[i])) != *n) return false;
    return i < html.size() && !std::isalnum(static_cast<unsigned char>(html[i]));
}

} // namespace

std::string ComposeSheetView::textOfHTML(const std::string& html) {
    std::string text;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const std::size_t end = html.find('>', i);
            if (end == std::string::npos) break;
            if (startsTag(html, i, "br") || startsTag(html, i, "p") || startsTag(html, i, "div"))
                if (!text.empty() && text.back() != '\n') text += '\n';
            i = end + 1;
            continue;
        }
        if (html[i] == '&') {
            static const std::pair<const char*, const char*> entities[] = {{"&amp;", "&"},   {"&lt;", "<"},  {"&gt;", ">"},
                                                                           {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
            bool read = false;
            for (const auto& [entity, character] : entities)
                if (html.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                    text += character;
                    i += std::char_traits<char>::length(entity);
                    read = true;
                    break;
                }
            if (read) continue;
        }
        if (html[i] == '\n' || html[i] == '\r') {
            if (!text.empty() && text.back() != '\n' && text.back() != ' ') text += ' ';
            ++i;
            continue;
        }
        text += html[i++];
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

ComposeSheetView::ComposeSheetView(Rect frame, const Content& content, std::function<void()> cancel, std::function<void()> send)
    : View(frame) {
    const double width = frame.width();
    setBackgroundColor(Color::colorWithWhite(0.08, 1));
    auto bar = std::make_shared<View>(Rect(0, 0, width, kBarTop + kBarHeight));
    bar->setBackgroundColor(Color::colorWithWhite(0.18, 1));
    addSubview(bar);
    auto title =
        sheetLabel({90, kBarTop, width - 180, kBarHeight}, content.title, Font::boldSystemFontOfSize(17), Color::whiteColor(), 1);
    title->setTextAlignment(TextAlignment::Center);
    addSubview(title);
    addSubview(
        barButton({4, kBarTop, 80, kBarHeight}, "Cancel", kCancelButtonTag, Font::systemFontOfSize(17), std::move(cancel)));
    addSubview(barButton({width - 84, kBarTop, 80, kBarHeight}, content.sendTitle, kSendButtonTag, Font::boldSystemFontOfSize(17),
                         std::move(send)));
    double y = kBarTop + kBarHeight + 12;
    if (!content.subject.empty()) {
        addSubview(sheetLabel({kSide, y, width - 2 * kSide, 40}, content.subject, Font::boldSystemFontOfSize(16),
                              Color::whiteColor(), 2));
        y += 48;
        auto rule = std::make_shared<View>(Rect(kSide, y - 4, width - 2 * kSide, 1));
        rule->setBackgroundColor(Color::colorWithWhite(0.25, 1));
        addSubview(rule);
    }
    const std::string body = content.bodyIsHTML ? textOfHTML(content.body) : content.body;
    auto message =
        sheetLabel({kSide, y + 4, width - 2 * kSide, 0}, body, Font::systemFontOfSize(16), Color::colorWithWhite(0.85, 1), 0);
    message->setLineBreakMode(LineBreakMode::ByWordWrapping);
    const Size fits = message->sizeThatFits({width - 2 * kSide, frame.height() - y - 24});
    message->setFrame({kSide, y + 4, width - 2 * kSide, std::min(fits.height, frame.height() - y - 24)});
    addSubview(message);
}

} // namespace platform
