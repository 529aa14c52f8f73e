#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

// A translucent overlay over the whole key window that turns with the interface orientation.
// Main thread only.
class VQUSuperView : public platform::View {
public:
    // The status bar's orientation changes arrive as these notifications.
    static constexpr const char* kStatusBarOrientationDidChange = "UIApplicationDidChangeStatusBarOrientationNotification";
    static constexpr const char* kStatusBarFrameDidChange = "UIApplicationDidChangeStatusBarFrameNotification";
    // Where the interface orientation and the status bar frame come from; portrait and the
    // screen's status bar until the application shell says otherwise.
    struct StatusBar {
        std::function<long()> orientation;
        std::function<platform::Rect()> frame;
    };
    static void setStatusBar(StatusBar statusBar);
    // The status bar's orientation as installed (portrait, 1, without a status bar).
    static long statusBarOrientation();

    static std::shared_ptr<VQUSuperView> blockingSuperview();
    VQUSuperView();
    std::string className() const override { return "VQUSuperView"; }

    void show();
    void hide();
    bool isShowing() const { return showing_; }
    long lastOrientation() const { return orientation_; }

    static platform::Rect frameForInterfaceOrientation(long orientation);
    static platform::Rect rectInWindowBounds(platform::Rect rect, long orientation, double statusBarHeight);
    void updateViewOrientation();

private:
    long orientation_ = -1;
    bool showing_ = false;
    std::vector<platform::ScopedObserver> observers_;
};
