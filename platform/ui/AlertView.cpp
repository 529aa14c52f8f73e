/*
 * Runs a modal alert from showing to removal and keeps the shared list of alerts on screen. show()
 * lists the alert and, on a drawn screen, opens a window whose picks come back through
 * tapButton(), which reports the click and goes on to dismissWithClickedButtonIndex().
 * cancelAlert() is the way out with no button. Both ways out unlist the alert and close its window
 * before the delegate hears that it is gone.
 */
#include "platform/ui/AlertView.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/AlertWindow.h"

#include <algorithm>

namespace platform {

namespace {

// The alerts showing, main thread only.
struct OnScreen {
    std::vector<std::shared_ptr<AlertView>> alerts;
};

std::vector<std::shared_ptr<AlertView>>& onScreen() { return SharedInstance<OnScreen>::get()->alerts; }

[[maybe_unused]] const bool kAlertViewResetRegistered = ResetRegistry::add(&AlertView::resetForTesting);

} // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     const std::string* cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    if (cancelButtonTitle) cancelButtonIndex_ = addButtonWithTitle(*cancelButtonTitle);
    for (const std::string& other : otherButtonTitles) addButtonWithTitle(other);
}

long AlertView::addButtonWithTitle(const std::string& title) {
    buttonTitles_.push_back(title);
    return long(buttonTitles_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttonTitles_[std::size_t(index)];
}

void AlertView::show() {
    if (visible_) return;
    // The alert must already be owned by a shared_ptr. The list takes this reference, so an alert
    // on screen stays alive even when its creator lets go.
    auto keep = shared_from_this();
    // Comes before the titles are copied below, so a button the delegate adds here is still drawn.
    if (auto d = delegate()) d->willPresentAlertView(*this);
    visible_ = true;
    onScreen().push_back(keep);
    if (AlertWindow::isDrawnOnScreen()) {
        AlertWindow::Content content{AlertWindow::Style::Alert, title_, message_, buttonTitles_, cancelButtonIndex_};
        // Return takes the first button after the cancel one; an alert of only a cancel button, that.
        content.preferredIndex = cancelButtonIndex_ == 0 ? (numberOfButtons() > 1 ? 1 : 0) : (numberOfButtons() > 0 ? 0 : -1);
        // The delegate is asked only when Return's button is not the cancel one. With a cancel
        // button and one more, index 1 is preferred and may be disabled; a lone cancel button
        // stays enabled.
        content.preferredEnabled = content.preferredIndex == cancelButtonIndex_ || isFirstOtherButtonEnabled();
        // The alert owns the window and the window owns this handler: a strong reference here
        // would close the circle and keep both alive.
        std::weak_ptr<AlertView> weak = keep;
        window_ = AlertWindow::show(std::move(content), [weak](long index) {
            if (auto alert = weak.lock()) alert->tapButton(index);
        });
    }
    if (auto d = delegate()) d->didPresentAlertView(*this);
}

void AlertView::closeWindow() {
    // window_ is emptied before close() runs, so a repeated call finds nothing to close.
    if (auto window = std::move(window_)) window->close();
}

bool AlertView::isFirstOtherButtonEnabled() {
    auto d = delegate();
    return !d || d->alertViewShouldEnableFirstOtherButton(*this);
}

void AlertView::cancelAlert() {
    if (!visible_) return;
    auto keep = shared_from_this();
    auto& alerts = onScreen();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), keep), alerts.end());
    visible_ = false;
    closeWindow();
    if (auto d = delegate()) d->alertViewCancel(*this);
}

void AlertView::dismissWithClickedButtonIndex(long index, bool) {
    auto keep = shared_from_this(); // the delegate may drop the last other reference
    auto& alerts = onScreen();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), keep), alerts.end());
    // Cleared before the delegate is told, so that show() works again from the callbacks below.
    visible_ = false;
    closeWindow();
    if (auto d = delegate()) d->alertViewWillDismissWithButtonIndex(*this, index);
    if (auto d = delegate()) d->alertViewDidDismissWithButtonIndex(*this, index);
}

void AlertView::tapButton(long index) {
    if (index < 0 || index >= numberOfButtons()) return;
    auto keep = shared_from_this();
    if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

std::shared_ptr<void> AlertView::attachedObject(const std::string& key) const {
    auto it = attached_.find(key);
    return it == attached_.end() ? nullptr : it->second;
}

void AlertView::setAttachedObject(const std::string& key, std::shared_ptr<void> object) {
    if (object)
        attached_[key] = std::move(object);
    else
        attached_.erase(key);
}

// The caller gets a copy, so it can dismiss alerts while walking the result.
std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return onScreen(); }

void AlertView::resetForTesting() { SharedInstance<OnScreen>::reset(); }

} // namespace platform
