#pragma once

#include "platform/system/AttachedValues.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AlertView;
class AlertWindow;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, long) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, long) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, long) {}
    // The system took the alert away without a button (cancelAlert).
    virtual void alertViewCancel(AlertView&) {}
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
    virtual bool alertViewShouldEnableFirstOtherButton(AlertView&) { return true; }
};

// The platform's modal alert: a title, a message and buttons. The cancel button, when there is
// one, has index 0 and the added buttons follow; without one cancelButtonIndex is -1. show() puts
// the alert in the list of alerts on screen, and tests pick a button with tapButton; while the
// screen is drawn it also shows the alert's window, whose clicks and keys pick buttons the same
// way (Return: the first button after the cancel one, Escape: the cancel one). Main thread only.
class AlertView : public std::enable_shared_from_this<AlertView>, public AttachedValues {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              const std::string* cancelButtonTitle, const std::vector<std::string>& otherButtonTitles = {});
    virtual ~AlertView() = default;

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    long addButtonWithTitle(const std::string& title);
    long numberOfButtons() const { return long(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(long index) const;
    long cancelButtonIndex() const { return cancelButtonIndex_; }

    // Puts the alert on screen, telling the delegate before and after.
    void show();
    bool isVisible() const { return visible_; }
    // Whether the first button after the cancel one can be used, as the delegate says.
    bool isFirstOtherButtonEnabled();
    // The system takes the alert away without a button: the delegate hears alertViewCancel.
    void cancelAlert();
    // Takes the alert away and tells the delegate (will, then did) with the index.
    void dismissWithClickedButtonIndex(long index, bool animated);
    // The user picks a button: clicked, then the dismissal.
    void tapButton(long index);

    // Objects that extensions attach to an alert, by key (the platform's associated objects).
    std::shared_ptr<void> attachedObject(const std::string& key) const;
    void setAttachedObject(const std::string& key, std::shared_ptr<void> object);

    // The alerts on screen, in the order they were shown.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static void resetForTesting();

private:
    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    long cancelButtonIndex_ = -1;
    long tag_ = 0;
    bool visible_ = false;
    std::map<std::string, std::shared_ptr<void>> attached_;
    std::shared_ptr<AlertWindow> window_; // while shown on a drawn screen

    void closeWindow();
};

} // namespace platform
