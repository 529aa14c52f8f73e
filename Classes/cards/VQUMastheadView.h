#pragma once

#include "platform/ui/View.h"

#include <memory>

class VQUActivityIndicatorView;
class VQUMastheadView;

namespace platform {
class Button;
class ImageView;
} // namespace platform

class VQUMastheadViewDelegate {
public:
    virtual ~VQUMastheadViewDelegate() = default;
    virtual void mastHeadViewDidTap(VQUMastheadView& view) = 0;
};

// The tappable banner picture above a list, with a busy indicator while the picture loads.
// Main thread only.
class VQUMastheadView : public platform::View {
public:
    static constexpr double kRequiredHeight = 180;
    static double requiredHeight() { return kRequiredHeight; }

    // Views link to their superview weakly, so the subviews are added once the view is shared.
    static std::shared_ptr<VQUMastheadView> initWithFrame(platform::Rect frame);
    explicit VQUMastheadView(platform::Rect frame) : View(frame) {}
    std::string className() const override { return "VQUMastheadView"; }

    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<VQUActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<platform::Button>& button() const { return button_; }
    void setDelegate(std::weak_ptr<VQUMastheadViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void showActivityIndicator();
    void hideActivityIndicator();
    void buttonDidTap();

private:
    void setUp();

    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<VQUActivityIndicatorView> activityIndicator_;
    std::shared_ptr<platform::Button> button_;
    std::weak_ptr<VQUMastheadViewDelegate> delegate_;
};
