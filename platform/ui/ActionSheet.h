#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ActionSheet;
class AlertWindow;
class View;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, long) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, long) {}
};

// The platform's sheet of choices: buttons in the order added, an optional cancel button, shown
// in a view (phones) or from a rectangle of a view (tablets). Showing puts the sheet in the list
// of sheets on screen; tests pick a button with tapButton. While the screen is drawn it also
// shows the sheet's window along the screen's bottom, whose clicks pick buttons the same way
// (Escape or a click beside the sheet: the cancel button). Main thread only.
class ActionSheet : public std::enable_shared_from_this<ActionSheet> {
public:
    explicit ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate = {});

    const std::optional<std::string>& title() const { return title_; }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

    long addButtonWithTitle(const std::string& title);
    long numberOfButtons() const { return long(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelButtonIndex_; }
    void setCancelButtonIndex(long index) { cancelButtonIndex_ = index; }

    void showInView(const std::shared_ptr<View>& view);
    void showFromRect(const Rect& rect, const std::shared_ptr<View>& view, bool animated);
    bool isVisible() const { return visible_; }
    // Where it was shown from: the view, and the rectangle when shown from one.
    std::shared_ptr<View> shownInView() const { return shownIn_.lock(); }
    const std::optional<Rect>& shownFromRect() const { return shownFrom_; }

    // Takes the sheet away and tells the delegate the index.
    void dismissWithClickedButtonIndex(long index, bool animated);
    // The user picks a button: clicked, then the dismissal.
    void tapButton(long index);

    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    static void resetForTesting();

private:
    void show();

    std::optional<std::string> title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    long cancelButtonIndex_ = -1;
    bool visible_ = false;
    std::weak_ptr<View> shownIn_;
    std::optional<Rect> shownFrom_;
    std::shared_ptr<AlertWindow> window_; // while shown on a drawn screen
};

} // namespace platform
