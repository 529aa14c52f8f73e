#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"

#include <memory>

// The item page's own navigation bar: a transparent bar below the status bar over a background
// that fades in with the portion (0 clear, 1 opaque). Main thread only.
class VQUNavigationBarTransitionView : public platform::View {
public:
    explicit VQUNavigationBarTransitionView(platform::Rect frame = {});
    std::string className() const override { return "VQUNavigationBarTransitionView"; }

    const std::shared_ptr<platform::NavigationBar>& navigationBar() const { return navigationBar_; }
    const platform::ViewPtr& backgroundView() const { return backgroundView_; }
    const platform::ColorPtr& navigationBarBackgroundColor() const { return backgroundView_->backgroundColor(); }
    void setNavigationBarBackgroundColor(platform::ColorPtr color) { backgroundView_->setBackgroundColor(std::move(color)); }
    double transitionPortion() const { return transitionPortion_; }
    // Clamps the portion to 0...1; the background's alpha follows it, at once or over the duration.
    void transitionToPortion(double portion, double duration, bool animated);

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::NavigationBar> navigationBar_;
    platform::ViewPtr backgroundView_;
    double transitionPortion_ = 0;
};
