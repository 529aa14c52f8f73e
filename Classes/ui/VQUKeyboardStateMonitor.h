/*
 * Declares a monitor whose callbacks hold a raw pointer to it, which shapes the class: it cannot
 * be copied or moved, and its registrations live in a member. The delegate is called from inside
 * the notification handlers and the two state setters, and it reads details back through the
 * getters.
 */
#pragma once

#include "Classes/ui/VQUKeyboardStateMonitorProtocol.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

// Watches the on-screen keyboard for one view: tells the delegate how far to move the views
// (in the view's coordinates) and when the keyboard docks, undocks, shows or hides. Main thread.
class VQUKeyboardStateMonitor {
public:
    // With no view, offsets are left in key window coordinates.
    explicit VQUKeyboardStateMonitor(std::shared_ptr<platform::View> view = nullptr);
    static std::unique_ptr<VQUKeyboardStateMonitor> keyboardMonitorWithView(std::shared_ptr<platform::View> view);
    ~VQUKeyboardStateMonitor();
    // The registered closures capture this, so a copy of the object would not be the one they
    // call.
    VQUKeyboardStateMonitor(const VQUKeyboardStateMonitor&) = delete;
    VQUKeyboardStateMonitor& operator=(const VQUKeyboardStateMonitor&) = delete;

    const std::shared_ptr<platform::View>& view() const { return view_; }
    // Not owned: the delegate outlives the monitor or clears itself.
    void setDelegate(VQUKeyboardStateMonitorProtocol* delegate) { delegate_ = delegate; }

    bool isKeyboardDocked() const { return keyboardDocked_; }
    // Reports a change only while the keyboard is visible, whereas setKeyboardVisible reports each
    // change of its flag.
    void setKeyboardDocked(bool docked);
    bool isKeyboardVisible() const { return keyboardVisible_; }
    void setKeyboardVisible(bool visible);
    double animationDuration() const { return animationDuration_; }
    long animationCurve() const { return animationCurve_; }

    double keyboardVerticalOffsetFromNotification(const platform::Notification& notification) const;

private:
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    void keyboardWillChangeFrame(const platform::Notification& notification);
    void keyboardDidChangeFrame(const platform::Notification& notification);
    void storeAnimation(const platform::Notification& notification);
    void notifyOffsetFromNotification(const platform::Notification& notification);
    void notifyStateChange();
    platform::Rect toViewCoordinates(const platform::Rect& screenRect) const;

    std::shared_ptr<platform::View> view_;
    VQUKeyboardStateMonitorProtocol* delegate_ = nullptr;
    bool keyboardDocked_ = false;
    bool keyboardVisible_ = false;
    double animationDuration_ = 0;
    long animationCurve_ = 0;
    // Declared last and so destroyed first, while the fields its handlers use still exist.
    std::vector<platform::ScopedObserver> observers_;
};
