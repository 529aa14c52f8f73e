#include "platform/ui/ActionSheet.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/AlertWindow.h"

#include <algorithm>

namespace platform {

namespace {

struct ActionSheetsOnScreen {
    std::vector<std::shared_ptr<ActionSheet>> sheets;
};

std::vector<std::shared_ptr<ActionSheet>>& sheetsOnScreen() { return SharedInstance<ActionSheetsOnScreen>::get()->sheets; }

[[maybe_unused]] const bool kActionSheetResetRegistered = ResetRegistry::add(&ActionSheet::resetForTesting);

} // namespace

ActionSheet::ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate)
    : title_(std::move(title)), delegate_(std::move(delegate)) {}

long ActionSheet::addButtonWithTitle(const std::string& title) {
    buttonTitles_.push_back(title);
    return long(buttonTitles_.size()) - 1;
}

std::string ActionSheet::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttonTitles_[std::size_t(index)];
}

void ActionSheet::show() {
    if (visible_) return;
    visible_ = true;
    sheetsOnScreen().push_back(shared_from_this());
    if (!AlertWindow::isDrawnOnScreen()) return;
    AlertWindow::Content content{AlertWindow::Style::Sheet, title_.value_or(""), {}, buttonTitles_, cancelButtonIndex_};
    std::weak_ptr<ActionSheet> weak = shared_from_this();
    window_ = AlertWindow::show(std::move(content), [weak](long index) {
        if (auto sheet = weak.lock()) sheet->tapButton(index);
    });
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    shownIn_ = view;
    shownFrom_.reset();
    show();
}

void ActionSheet::showFromRect(const Rect& rect, const std::shared_ptr<View>& view, bool) {
    shownIn_ = view;
    shownFrom_ = rect;
    show();
}

void ActionSheet::dismissWithClickedButtonIndex(long index, bool) {
    auto keep = shared_from_this(); // the delegate may drop the last other reference
    auto& sheets = sheetsOnScreen();
    sheets.erase(std::remove(sheets.begin(), sheets.end(), keep), sheets.end());
    if (auto window = std::move(window_)) window->close();
    if (!visible_) return;
    visible_ = false;
    if (auto d = delegate()) d->actionSheetDidDismissWithButtonIndex(*this, index);
}

void ActionSheet::tapButton(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return;
    auto keep = shared_from_this();
    if (auto d = delegate()) d->actionSheetClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() { return sheetsOnScreen(); }

void ActionSheet::resetForTesting() { sheetsOnScreen().clear(); }

} // namespace platform
