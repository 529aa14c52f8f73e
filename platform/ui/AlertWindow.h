#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Button;
class Control;
class Label;

// The drawn form of the system's alerts and action sheets: a window over every other, with a
// dimmed backdrop and a dark panel holding the title, the message and a button for each choice
// (an alert's in the middle of the screen, a sheet's along its bottom, its cancel button apart).
// A click on a button, Return (the preferred button) or Escape (the cancel one) hands the
// button's index to the handler, which tells the alert as a tap on it would; the window takes
// every touch and key while it shows. Alerts and sheets make one only while the screen is drawn
// (the display turns it on); headless they keep to their lists. Main thread only.
class AlertWindow : public Window {
public:
    enum class Style { Alert, Sheet };
    struct Content {
        Style style = Style::Alert;
        std::string title;
        std::string message;
        std::vector<std::string> buttons; // in the order of the alert's indexes
        long cancelIndex = -1;
        long preferredIndex = -1; // Return's button; -1: none
        bool preferredEnabled = true;
    };
    using PickHandler = std::function<void(long index)>;

    static constexpr double kWindowLevelAlert = 2000;

    // Shows the content over the screen; the handler hears the index picked.
    static std::shared_ptr<AlertWindow> show(Content content, PickHandler picked);
    AlertWindow(Content content, PickHandler picked);
    std::string className() const override { return "UIAlertWindow"; }

    // Takes the window off the screen; no handler is told.
    void close();

    const Content& content() const { return content_; }
    // The buttons drawn, by index.
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    // The panel they sit on, in the window's coordinates.
    Rect panelFrame() const;

    bool takeScreenKey(const KeyEvent& event) override;
    bool takeScreenEscape() override;

    // Whether shown alerts and sheets are drawn in windows; the display host turns it on.
    static void setDrawnOnScreen(bool drawn);
    static bool isDrawnOnScreen();

protected:
    void layoutSubviews() override;

private:
    void build();
    void pick(long index);
    // Lays the title and the message out from the panel's top, MARGIN above and below them: the
    // height they take (none without either).
    double layoutHeader(double textWidth, double margin);
    void layoutAlert();
    void layoutSheet();

    Content content_;
    PickHandler picked_;
    std::shared_ptr<Control> backdrop_;
    ViewPtr panel_;
    ViewPtr cancelPanel_; // a sheet's cancel button sits on a panel of its own
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<ViewPtr> separators_;
    SequenceChecker sequence_;
};

} // namespace platform
