#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>

// A full-screen dimming overlay with a blurred, rounded box in which a loading ring turns in
// quarter steps (style 1) or a success mark shows (style 2). Main thread only.
class VQUCustomActivityIndicatorView : public platform::View {
public:
    static constexpr double kBoxWidth = 126;
    static constexpr double kBoxHeight = 100;

    static std::shared_ptr<VQUCustomActivityIndicatorView> initWithFrame(const platform::Rect& frame);
    explicit VQUCustomActivityIndicatorView(platform::Rect frame);
    std::string className() const override { return "VQUCustomActivityIndicatorView"; }

    long style() const { return style_; }
    void setStyle(long style);
    double originY() const { return originY_; }
    void setOriginY(double y) { originY_ = y; }

    void startRotationAnimation();
    void addBlurToContainer(platform::View& view);
    void handleOrientationNotification(const platform::Notification& notification);

    const platform::ViewPtr& containerView() const { return containerView_; }
    const std::shared_ptr<platform::ImageView>& customActivityIndicator() const { return customActivityIndicator_; }

protected:
    void willMoveToSuperview(platform::View* newSuperview) override;

private:
    void setUp();
    // Removes the image's animations; a quarter turn that was running then counts as cut off.
    void cutRotation();

    platform::ViewPtr containerView_;
    std::shared_ptr<platform::ImageView> customActivityIndicator_;
    long style_ = 0;
    double originY_ = 164;
    unsigned rotationGeneration_ = 0;
    platform::ScopedObserver orientationObserver_;
};
