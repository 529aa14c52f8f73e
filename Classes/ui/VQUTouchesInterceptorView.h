#pragma once

#include "platform/ui/View.h"

#include <memory>

class VQUTouchesInterceptorView;

class VQUTouchesInterceptorViewDelegate {
public:
    virtual ~VQUTouchesInterceptorViewDelegate() = default;
    // Yes: the touch at the point (in the view's coordinates) passes through to the views behind.
    virtual bool allowTouchToPassThrough(platform::Point point, VQUTouchesInterceptorView& view) = 0;
};

// A view whose delegate decides, touch by touch, whether a touch is its own or passes through.
// Without a delegate it is a plain view. Main thread only.
class VQUTouchesInterceptorView : public platform::View {
public:
    using View::View;
    std::string className() const override { return "VQUTouchesInterceptorView"; }

    std::shared_ptr<VQUTouchesInterceptorViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUTouchesInterceptorViewDelegate> delegate) { delegate_ = std::move(delegate); }

    platform::ViewPtr hitTest(platform::Point point) override;

private:
    std::weak_ptr<VQUTouchesInterceptorViewDelegate> delegate_;
};
