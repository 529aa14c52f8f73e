#include "Classes/ui/VQUTouchesInterceptorView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lets touches outside its rectangle through.
class PassOutside : public VQUTouchesInterceptorViewDelegate {
public:
    explicit PassOutside(platform::Rect content) : content_(content) {}
    bool allowTouchToPassThrough(platform::Point point, VQUTouchesInterceptorView&) override { return !content_.contains(point); }

private:
    platform::Rect content_;
};

// A control under an overlay that covers the whole screen and shows a button in its middle.
struct Overlay {
    std::shared_ptr<platform::View> screen = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 568});
    std::shared_ptr<platform::View> below = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 100});
    std::shared_ptr<VQUTouchesInterceptorView> overlay =
        std::make_shared<VQUTouchesInterceptorView>(platform::Rect{0, 0, 320, 568});
    std::shared_ptr<platform::View> button = std::make_shared<platform::View>(platform::Rect{100, 200, 120, 40});

    Overlay() {
        screen->addSubview(below);
        screen->addSubview(overlay);
        overlay->addSubview(button);
    }
};

} // namespace

TEST(VQUTouchesInterceptorViewTest, WithoutADelegateItTakesTouchesAsAPlainView) {
    Overlay o;
    EXPECT_EQ(o.screen->hitTest({50, 50}), o.overlay);
    EXPECT_EQ(o.screen->hitTest({150, 210}), o.button);
}

TEST(VQUTouchesInterceptorViewTest, TouchesOutsideTheDelegatesRectanglePassToTheViewsBehind) {
    Overlay o;
    auto delegate = std::make_shared<PassOutside>(platform::Rect{100, 200, 120, 40});
    o.overlay->setDelegate(delegate);
    EXPECT_EQ(o.screen->hitTest({50, 50}), o.below);
    EXPECT_EQ(o.screen->hitTest({50, 300}), o.screen);
    EXPECT_EQ(o.screen->hitTest({150, 210}), o.button);
    // The delegate is not kept: once it is gone the view is plain again.
    delegate.reset();
    EXPECT_EQ(o.screen->hitTest({50, 50}), o.overlay);
}
