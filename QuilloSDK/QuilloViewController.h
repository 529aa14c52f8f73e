#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/ui/ViewController.h"

#include <functional>

// The base of the SDK's screens: shown as a child overlay inside a host's controller rather than
// modally. Subclasses animate in the three steps at the end; here they finish at once. Main
// thread only.
class VQ_EXPORT QuilloViewController : public platform::ViewController {
public:
    using Completion = std::function<void()>;

    // Fills the parent's view, becomes its child, then presentFromView / presentFromPoint.
    void presentAsOverlayInViewController(const std::shared_ptr<platform::ViewController>& parent,
                                          const std::shared_ptr<platform::View>& fromView, Completion completion);
    void presentAsOverlayInViewController(const std::shared_ptr<platform::ViewController>& parent, platform::Point fromPoint,
                                          Completion completion);
    // Animated: dismissWithCompletionHandler first; then leaves the parent and calls completion.
    void dismissAsOverlayAnimated(bool animated, Completion completion);

    virtual void presentFromView(const std::shared_ptr<platform::View>& view, Completion completion);
    virtual void presentFromPoint(platform::Point point, Completion completion);
    virtual void dismissWithCompletionHandler(Completion completion);

private:
    void addAsOverlay(const std::shared_ptr<platform::ViewController>& parent);
    void removeOverlay(const Completion& completion);
};
