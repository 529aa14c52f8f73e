/*
 * Builds, lays out and drives the window that draws an alert or a sheet. show() creates the
 * window, build() makes its views once, and layoutSubviews() then places them for the current
 * bounds, as often as these change. Clicks, Return and Escape all end in pick(), which passes the
 * index to the handler; close() drops that handler and hides the window, after which picks and
 * keys have no effect. The layout code relies on the order in which build() fills the button and
 * separator lists.
 */
#include "platform/ui/AlertWindow.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTrace.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Only a switch for callers to read: show() in this class does not check it.
bool drawnOnScreen = false;
[[maybe_unused]] const bool kAlertWindowResetRegistered = ResetRegistry::add([] { drawnOnScreen = false; });

constexpr double kAlertWidth = 270;
constexpr double kAlertPadding = 16;
constexpr double kAlertButtonHeight = 44;
constexpr double kAlertButtonInset = 8;
constexpr double kSheetMargin = 8;
constexpr double kSheetButtonHeight = 57;
constexpr double kLine = 1;

// Splits a 0xRRGGBB value into parts from 0 to 1: 0x0A84FF gives red 10/255, green 132/255 and
// blue 1.
ColorPtr rgb(int hex, double alpha = 1) {
    return Color::colorWithRed(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha);
}

// The panel's screen in the trace: named as the system's alert, titled with the alert's title.
class AlertPanelController : public ViewController {
public:
    std::string className() const override { return "UIAlertController"; }
};

std::shared_ptr<Label> panelLabel(const std::string& text, FontPtr font, ColorPtr colour) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    return label;
}

// The height a wrapping label takes at the width; nothing for no text.
double labelHeight(const Label& label, double width) {
    if (label.text().empty()) return 0;
    // Rounded up, so a fraction of a point never cuts the last line: 20.3 becomes 21.
    return std::ceil(label.sizeThatFits({width, 0}).height);
}

} // namespace

void AlertWindow::setDrawnOnScreen(bool drawn) { drawnOnScreen = drawn; }
bool AlertWindow::isDrawnOnScreen() { return drawnOnScreen; }

// Covers the same area as the key window and takes over its safe area, which layoutSheet() needs
// to stay clear of the screen's edges. With no key window it falls back to the screen's bounds.
AlertWindow::AlertWindow(Content content, PickHandler picked)
    : Window(Window::keyWindow() ? Window::keyWindow()->frame() : Screen::bounds()), content_(std::move(content)),
      picked_(std::move(picked)) {
    setWindowLevel(kWindowLevelAlert);
    if (auto key = Window::keyWindow()) setSafeAreaInsets(key->safeAreaInsets());
}

// The views are built after construction, when a shared_ptr already owns the window; pick()
// depends on that owner. Layout is done before the trace hears of the screen, so the panel and
// buttons have their frames by then.
std::shared_ptr<AlertWindow> AlertWindow::show(Content content, PickHandler picked) {
    auto window = std::make_shared<AlertWindow>(std::move(content), std::move(picked));
    window->build();
    window->setHidden(false);
    window->layoutIfNeeded();
    if (auto root = window->rootViewController()) ScreenTrace::screenShown(ScreenTrace::Way::Presented, *root);
    return window;
}

void AlertWindow::build() {
    sequence_.checkCalledOnValidSequence();
    auto controller = std::make_shared<AlertPanelController>();
    controller->setTitle(content_.title);
    setRootViewController(controller);
    ViewPtr root = controller->view();
    root->setBackgroundColor(Color::clearColor());

    // The backdrop takes the touches that miss the panel: nothing below is reached. Beside a
    // sheet, a click there is its cancel button's.
    const bool sheet = content_.style == Style::Sheet;
    // Has to be a control and not a plain view, because a sheet attaches a click action to it. An
    // alert attaches none, so a click beside its panel does nothing.
    backdrop_ = std::make_shared<Control>(bounds());
    backdrop_->setBackgroundColor(rgb(0x000000, 0.55));
    if (sheet && content_.cancelIndex >= 0)
        backdrop_->addTarget(
            this, [this](Control&) { pick(content_.cancelIndex); }, ControlEventTouchUpInside);
    root->addSubview(backdrop_);

    panel_ = std::make_shared<View>();
    panel_->setBackgroundColor(rgb(0x2C2C2E));
    panel_->setCornerRadius(sheet ? 13 : 14);
    panel_->setClipsToBounds(true);
    root->addSubview(panel_);

    titleLabel_ = panelLabel(content_.title, sheet ? Font::systemFontOfSize(13) : Font::boldSystemFontOfSize(17),
                             sheet ? rgb(0xAEAEB2) : Color::whiteColor());
    messageLabel_ = panelLabel(content_.message, Font::systemFontOfSize(13), sheet ? rgb(0x8E8E93) : rgb(0xD1D1D6));
    panel_->addSubview(titleLabel_);
    panel_->addSubview(messageLabel_);

    for (long i = 0; i < long(content_.buttons.size()); ++i) {
        auto button = std::make_shared<Button>();
        button->setTitle(content_.buttons[std::size_t(i)], ControlStateNormal);
        const bool preferred = i == content_.preferredIndex;
        // An alert sets Return's button in bold, a sheet its cancel button.
        const bool bold = sheet ? i == content_.cancelIndex : preferred;
        button->titleLabel()->setFont(bold ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17));
        button->setTitleColor(rgb(0x0A84FF), ControlStateNormal);
        button->setTitleColor(rgb(0x0A84FF, 0.5), ControlStateHighlighted);
        button->setTitleColor(rgb(0x636366), ControlStateDisabled);
        button->setAccessibilityLabel(content_.buttons[std::size_t(i)]);
        // Only the preferred button can be disabled; takeScreenKey() checks the same flag, so
        // Return and a click agree.
        if (preferred && !content_.preferredEnabled) button->setEnabled(false);
        button->addTarget(
            this, [this, i](Control&) { pick(i); }, ControlEventTouchUpInside);
        buttons_.push_back(button);
    }
    // The range check here also covers layoutSheet(), which uses cancelIndex to reach into the
    // buttons whenever this panel exists.
    if (sheet && content_.cancelIndex >= 0 && content_.cancelIndex < long(buttons_.size())) {
        cancelPanel_ = std::make_shared<View>();
        cancelPanel_->setBackgroundColor(rgb(0x2C2C2E));
        cancelPanel_->setCornerRadius(13);
        cancelPanel_->setClipsToBounds(true);
        root->addSubview(cancelPanel_);
    }
    // Each button on the main panel gets one separator, and the layouts count on that when they
    // index separators by row. An alert with three buttons has three; a sheet with three, one of
    // them cancel, has two.
    for (long i = 0; i < long(buttons_.size()); ++i) {
        const bool apart = cancelPanel_ && i == content_.cancelIndex;
        (apart ? cancelPanel_ : panel_)->addSubview(buttons_[std::size_t(i)]);
        if (apart) continue;
        auto line = std::make_shared<View>();
        line->setBackgroundColor(rgb(0x48484A));
        line->setUserInteractionEnabled(false);
        panel_->addSubview(line);
        separators_.push_back(line);
    }
    setNeedsLayout();
}

void AlertWindow::layoutSubviews() {
    Window::layoutSubviews();
    // Until build() has made the panel, the views used below are null.
    if (!panel_) return;
    backdrop_->setFrame(bounds());
    if (content_.style == Style::Sheet)
        layoutSheet();
    else
        layoutAlert();
}

// Returns the y at which the buttons start. With a margin of 20, a title 21 high and a message 16
// high, the title sits at 20, the message at 20 + 21 + 4 = 45, and the result is 45 + 16 + 20 =
// 81.
double AlertWindow::layoutHeader(double textWidth, double margin) {
    const double titleHeight = labelHeight(*titleLabel_, textWidth);
    const double messageHeight = labelHeight(*messageLabel_, textWidth);
    // Without a title or a message the buttons start at the top: no empty band above them.
    if (titleHeight + messageHeight <= 0) return 0;
    double y = margin;
    titleLabel_->setFrame({kAlertPadding, y, textWidth, titleHeight});
    // The gap of 4 separates two texts; with only one of them it would be stray space.
    y += titleHeight + (titleHeight > 0 && messageHeight > 0 ? 4 : 0);
    messageLabel_->setFrame({kAlertPadding, y, textWidth, messageHeight});
    return y + messageHeight + margin;
}

void AlertWindow::layoutAlert() {
    const Rect b = bounds();
    // Narrow windows shrink the panel to keep 16 free on both sides: a width of 280 gives 248 and
    // not 270.
    const double width = std::min(kAlertWidth, b.width() - 2 * kAlertPadding);
    const double textWidth = width - 2 * kAlertPadding;
    double y = layoutHeader(textWidth, 20);
    // Two buttons sit side by side, the cancel one first, when both titles fit their half; a
    // longer title, or more buttons, stack them, each across the panel, as the system does.
    const std::size_t count = buttons_.size();
    const auto fitsHalf = [&](const std::shared_ptr<Button>& button) {
        // For a panel 270 wide, a title may take up to 135 - 16 = 119.
        return button->titleLabel()->sizeThatFits({}).width <= width / 2 - 2 * kAlertButtonInset;
    };
    if (count == 2 && std::all_of(buttons_.begin(), buttons_.end(), fitsHalf)) {
        // The cancel button goes left even when its index is 1; without a cancel button, index 0
        // does.
        const long left = content_.cancelIndex == 1 ? 1 : 0;
        const double half = width / 2;
        separators_[0]->setFrame({0, y, width, kLine});
        separators_[1]->setFrame({half, y, kLine, kAlertButtonHeight + kLine});
        buttons_[std::size_t(left)]->setFrame({0, y + kLine, half, kAlertButtonHeight});
        // Starts one point further right, so the upright line stays uncovered: in a panel of 270
        // the line is at 135 and this button runs from 136 to 270.
        buttons_[std::size_t(1 - left)]->setFrame({half + kLine, y + kLine, half - kLine, kAlertButtonHeight});
        y += kLine + kAlertButtonHeight;
    } else {
        // The cancel button goes last, at the bottom, as the system puts it.
        std::vector<std::size_t> order;
        // With three buttons and cancel at 0 the order becomes 1, 2, 0.
        for (std::size_t i = 0; i < count; ++i)
            if (long(i) != content_.cancelIndex) order.push_back(i);
        if (content_.cancelIndex >= 0 && std::size_t(content_.cancelIndex) < count)
            order.push_back(std::size_t(content_.cancelIndex));
        // Separators follow the row while buttons follow the order, as the lines are
        // interchangeable and the buttons are not. With no header the first button sits at 0, the
        // next line at 44 and the second button at 45.
        for (std::size_t row = 0; row < order.size(); ++row) {
            // The first row under no header needs no line above it.
            const double line = y > 0 ? kLine : 0;
            separators_[row]->setFrame({0, y, width, line});
            buttons_[order[row]]->setFrame({0, y + line, width, kAlertButtonHeight});
            y += line + kAlertButtonHeight;
        }
    }
    const double height = std::min(y, b.height() - 2 * kAlertPadding);
    // Rounding keeps the panel on whole points: 270 wide in a window of 375 it starts at 53, not
    // 52.5.
    panel_->setFrame({std::round((b.width() - width) / 2), std::round((b.height() - height) / 2), width, height});
}

void AlertWindow::layoutSheet() {
    const Rect b = bounds();
    const double width = b.width() - 2 * kSheetMargin;
    // The sheet is stacked upwards from here. In a window 667 high with no safe area, bottom is
    // 659; the cancel panel takes 602 to 659, and bottom moves up by 57 + 8 to 594, where the main
    // panel ends.
    double bottom = b.height() - safeAreaInsets().bottom - kSheetMargin;
    if (cancelPanel_) {
        cancelPanel_->setFrame({kSheetMargin, bottom - kSheetButtonHeight, width, kSheetButtonHeight});
        buttons_[std::size_t(content_.cancelIndex)]->setFrame({0, 0, width, kSheetButtonHeight});
        bottom -= kSheetButtonHeight + kSheetMargin;
    }
    const double textWidth = width - 2 * kAlertPadding;
    double y = layoutHeader(textWidth, 14);
    // Counted apart from i because the cancel button is skipped: with cancel at 0, buttons 1 and 2
    // use separators 0 and 1.
    std::size_t row = 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (cancelPanel_ && long(i) == content_.cancelIndex) continue;
        // The first row under no header needs no line above it.
        separators_[row]->setFrame({0, y, width, y > 0 ? kLine : 0});
        if (y > 0) y += kLine;
        buttons_[i]->setFrame({0, y, width, kSheetButtonHeight});
        y += kSheetButtonHeight;
        ++row;
    }
    // The panel's top stays at least 8 below the upper safe area, however many rows there are.
    const double height = std::min(y, bottom - safeAreaInsets().top - kSheetMargin);
    panel_->setFrame({kSheetMargin, bottom - height, width, height});
    // With no text and no button but cancel, y stays 0 and only the cancel panel shows.
    panel_->setHidden(height <= 0);
}

Rect AlertWindow::panelFrame() const { return panel_ ? panel_->frame() : Rect{}; }

void AlertWindow::pick(long index) {
    sequence_.checkCalledOnValidSequence();
    // A click that arrives after close() ends here, so the handler is not called again.
    if (isHidden() || !picked_) return;
    // The handler closes the window, which drops its own handler: both are kept while it runs.
    auto keep = std::static_pointer_cast<AlertWindow>(shared_from_this());
    const PickHandler picked = picked_;
    picked(index);
}

// Returning true uses up the key. That holds for every key while the window shows, including
// Return when its button is disabled or there is none; nothing is picked then.
bool AlertWindow::takeScreenKey(const KeyEvent& event) {
    if (isHidden()) return false;
    if (event.key == KeyEvent::Key::Return && content_.preferredIndex >= 0 && content_.preferredEnabled)
        pick(content_.preferredIndex);
    return true; // nothing below takes keys while the alert shows
}

// An alert with several buttons and no cancel button, or a sheet without one, still uses up Escape
// but picks nothing, since no choice could be assumed.
bool AlertWindow::takeScreenEscape() {
    if (isHidden()) return false;
    if (content_.cancelIndex >= 0)
        pick(content_.cancelIndex);
    else if (content_.style == Style::Alert && content_.buttons.size() == 1)
        pick(0); // a lone button only closes the alert
    return true;
}

// Often reached from inside pick(), when the handler dismisses the alert. A second call changes
// nothing, as the handler is already empty and the window hidden.
void AlertWindow::close() {
    sequence_.checkCalledOnValidSequence();
    picked_ = {};
    setHidden(true);
}

} // namespace platform
