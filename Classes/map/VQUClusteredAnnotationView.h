#pragma once

#include "platform/ui/MapAnnotationView.h"

#include <memory>

namespace platform {
class Button;
class ImageView;
} // namespace platform

// A cluster of the user's map: its own image beneath the cluster's art and a frame above it,
// and a counter badge at the top right that taps fall through. Main thread.
class VQUClusteredAnnotationView : public platform::MapAnnotationView {
public:
    static constexpr const char* kCounterBackgroundImageName = "ios7_map-cluster-counter-border";

    VQUClusteredAnnotationView(std::shared_ptr<platform::MapAnnotation> annotation, std::optional<std::string> reuseIdentifier);
    std::string className() const override { return "VQUClusteredAnnotationView"; }

    long counterValue() const { return counterValue_; }
    // The same value again changes nothing (a new view given 0 shows no badge).
    void setCounterValue(long value);
    const std::shared_ptr<platform::Button>& counterButton() const { return counterButton_; }
    const std::shared_ptr<const platform::Image>& counterBackgroundImage() const { return counterBackgroundImage_; }
    const std::shared_ptr<platform::ImageView>& clusterImageView() const { return clusterImageView_; }
    const std::shared_ptr<platform::ImageView>& clusterFrameImageView() const { return clusterFrameImageView_; }

    std::shared_ptr<const platform::Image> clusterImage() const;
    void setClusterImage(std::shared_ptr<const platform::Image> image);
    std::shared_ptr<const platform::Image> clusterFrameImage() const;
    void setClusterFrameImage(std::shared_ptr<const platform::Image> image);
    bool clusterImageHidden() const;
    void setClusterImageHidden(bool hidden);
    bool clusterFrameImageHidden() const;
    void setClusterFrameImageHidden(bool hidden);

    void layoutSubviews() override;
    void didMoveToSuperview() override { makeSubviews(); }

private:
    void makeSubviews();

    long counterValue_ = 0;
    std::shared_ptr<platform::Button> counterButton_;
    std::shared_ptr<const platform::Image> counterBackgroundImage_;
    std::shared_ptr<platform::ImageView> clusterImageView_;
    std::shared_ptr<platform::ImageView> clusterFrameImageView_;
    bool subviewsMade_ = false;
};
