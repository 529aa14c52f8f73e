#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

// The application's own busy indicator: a sequence of frame images, shown as they are or as a
// mask over a tint colour. Never larger than its largest frame. Main thread only.
class VQUActivityIndicatorView : public platform::View {
public:
    using ImagePtr = std::shared_ptr<const platform::Image>;

    // Nothing for an empty frame list. The tint applies only here: setting it later just stores it.
    static std::shared_ptr<VQUActivityIndicatorView>
    initWithArrayOfFrameImages(const std::vector<ImagePtr>& frames, platform::ColorPtr tintColor, double animationDuration);
    // A rotating spinner over the image of the style (0 to 7); speed 0, 1 and 2 turn once in
    // 0.8, 0.85 and 0.7 s, any other speed in 1.0 s. Nothing when the style's image is missing.
    static std::shared_ptr<VQUActivityIndicatorView> activityIndicatorWithStyle(long style, long animationSpeed,
                                                                                platform::ColorPtr tintColor);
    static std::shared_ptr<VQUActivityIndicatorView> activityIndicatorWithStyle(long style, platform::ColorPtr tintColor);
    static bool isFrameBasedAnimation(long style) { return false; }
    static const char* imageNameForStyle(long style);
    static double turnDurationForSpeed(long speed);

    explicit VQUActivityIndicatorView(platform::Rect frame = {}) : View(frame) {}
    std::string className() const override { return "VQUActivityIndicatorView"; }

    // The origin as given; width and height each at most maxSize.
    void setFrame(const platform::Rect& frame) override;
    platform::Size maxSize() const { return originalSize_; }

    virtual void startAnimating();
    virtual void stopAnimating();
    virtual bool isAnimating() const;
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    virtual void setHidesWhenStopped(bool value) { hidesWhenStopped_ = value; }
    const platform::ColorPtr& indicatorTintColor() const { return tintColor_; }
    void setIndicatorTintColor(platform::ColorPtr color) { tintColor_ = std::move(color); }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const platform::ViewPtr& overlayView() const { return overlayView_; }

    std::string dumpState() const override;

protected:
    // Builds the frames into the view; false for an empty list.
    bool setUpWithFrames(const std::vector<ImagePtr>& frames, platform::ColorPtr tintColor, double animationDuration);

    platform::Size originalSize_;
    bool hidesWhenStopped_ = false;
    platform::ColorPtr tintColor_;
    std::shared_ptr<platform::ImageView> imageView_;
    platform::ViewPtr overlayView_;
};

// Spins its single image endlessly; hidden while stopped (hidesWhenStopped is set at creation).
class VQUActivityIndicatorViewRotateAnimation : public VQUActivityIndicatorView {
public:
    static std::shared_ptr<VQUActivityIndicatorViewRotateAnimation>
    initWithArrayOfFrameImages(const std::vector<ImagePtr>& frames, platform::ColorPtr tintColor, double animationDuration);

    std::string className() const override { return "VQUActivityIndicatorViewRotateAnimation"; }
    void startAnimating() override;
    void stopAnimating() override;
    bool isAnimating() const override { return isAnimating_; }
    void setHidesWhenStopped(bool value) override;
    double animationDuration() const { return animationDuration_; }

private:
    bool isAnimating_ = false;
    double animationDuration_ = 0;
};
