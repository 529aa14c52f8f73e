#pragma once

#include "platform/ui/AlertView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// An alert that is its own platform delegate and hands every delegate call on to its caller's
// delegate, held weakly, so the caller may go while the alert shows. Main thread only.
class VQUIAlertView : public platform::AlertView, public platform::AlertViewDelegate {
public:
    static constexpr std::size_t kMaxOtherButtons = 5;

    // At most five other buttons: the titles after the fifth are dropped.
    static std::shared_ptr<VQUIAlertView> initWithTitle(std::string title, std::string message,
                                                        std::weak_ptr<platform::AlertViewDelegate> delegate,
                                                        std::optional<std::string> cancelButtonTitle,
                                                        const std::vector<std::string>& otherButtonTitles);
    struct Private {};
    VQUIAlertView(Private, std::string title, std::string message, const std::string* cancelButtonTitle,
                  const std::vector<std::string>& otherButtonTitles);

    // The platform delegate stays the alert; any other object becomes the real delegate.
    void setAlertDelegate(const std::shared_ptr<platform::AlertViewDelegate>& delegate);
    std::shared_ptr<platform::AlertViewDelegate> realDelegate() const { return realDelegate_.lock(); }

    void alertViewClickedButtonAtIndex(platform::AlertView& alert, long index) override;
    void alertViewWillDismissWithButtonIndex(platform::AlertView& alert, long index) override;
    void alertViewDidDismissWithButtonIndex(platform::AlertView& alert, long index) override;
    void alertViewCancel(platform::AlertView& alert) override;
    void willPresentAlertView(platform::AlertView& alert) override;
    void didPresentAlertView(platform::AlertView& alert) override;
    bool alertViewShouldEnableFirstOtherButton(platform::AlertView& alert) override;

private:
    std::weak_ptr<platform::AlertViewDelegate> realDelegate_;
};
