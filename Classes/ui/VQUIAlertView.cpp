/*
 * Builds the alert and passes the platform's delegate calls through the alert itself to the
 * delegate the caller gave. The object must exist under a shared_ptr before its delegates are set,
 * so initWithTitle() creates it first and then calls setAlertDelegate(). Each callback looks the
 * caller's delegate up anew and falls back to doing nothing, or to a default answer, once it is
 * gone.
 */
#include "Classes/ui/VQUIAlertView.h"

#include <algorithm>

using platform::AlertView;
using platform::AlertViewDelegate;

std::shared_ptr<VQUIAlertView> VQUIAlertView::initWithTitle(std::string title, std::string message,
                                                            std::weak_ptr<AlertViewDelegate> delegate,
                                                            std::optional<std::string> cancelButtonTitle,
                                                            const std::vector<std::string>& otherButtonTitles) {
    const std::vector<std::string> others(otherButtonTitles.begin(),
                                          otherButtonTitles.begin() + std::min(otherButtonTitles.size(), kMaxOtherButtons));
    // The pointer refers to this function's own parameter and is good for the constructor call;
    // null stands for no cancel button.
    auto alert = std::make_shared<VQUIAlertView>(Private{}, std::move(title), std::move(message),
                                                 cancelButtonTitle ? &*cancelButtonTitle : nullptr, others);
    alert->setAlertDelegate(delegate.lock());
    return alert;
}

// The base gets an empty delegate because shared_from_this() cannot be used while the object is
// being constructed.
VQUIAlertView::VQUIAlertView(Private, std::string title, std::string message, const std::string* cancelButtonTitle,
                             const std::vector<std::string>& otherButtonTitles)
    : AlertView(std::move(title), std::move(message), {}, cancelButtonTitle, otherButtonTitles) {}

void VQUIAlertView::setAlertDelegate(const std::shared_ptr<AlertViewDelegate>& delegate) {
    auto self = std::static_pointer_cast<VQUIAlertView>(shared_from_this());
    setDelegate(std::static_pointer_cast<AlertViewDelegate>(self));
    // Passing the alert itself leaves the real delegate as it was; storing it would make every
    // callback call itself forever. Passing null clears the real delegate.
    if (delegate.get() != static_cast<AlertViewDelegate*>(this)) realDelegate_ = delegate;
}

void VQUIAlertView::alertViewClickedButtonAtIndex(AlertView& alert, long index) {
    if (auto d = realDelegate()) d->alertViewClickedButtonAtIndex(alert, index);
}

void VQUIAlertView::alertViewWillDismissWithButtonIndex(AlertView& alert, long index) {
    if (auto d = realDelegate()) d->alertViewWillDismissWithButtonIndex(alert, index);
}

void VQUIAlertView::alertViewDidDismissWithButtonIndex(AlertView& alert, long index) {
    if (auto d = realDelegate()) d->alertViewDidDismissWithButtonIndex(alert, index);
}

void VQUIAlertView::alertViewCancel(AlertView& alert) {
    if (auto d = realDelegate()) d->alertViewCancel(alert);
}

void VQUIAlertView::willPresentAlertView(AlertView& alert) {
    if (auto d = realDelegate()) d->willPresentAlertView(alert);
}

void VQUIAlertView::didPresentAlertView(AlertView& alert) {
    if (auto d = realDelegate()) d->didPresentAlertView(alert);
}

bool VQUIAlertView::alertViewShouldEnableFirstOtherButton(AlertView& alert) {
    auto d = realDelegate();
    // Without a delegate the first other button is enabled.
    return !d || d->alertViewShouldEnableFirstOtherButton(alert);
}
