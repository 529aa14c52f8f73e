#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

// The artwork of the info headers: a queue of images, the newest shown. Main thread.
class KenBurnsImageView : public platform::View {
public:
    using ImagePtr = std::shared_ptr<const platform::Image>;

    explicit KenBurnsImageView(platform::Rect frame = {});
    std::string className() const override { return "KenBurnsImageView"; }

    ImagePtr defaultImage() const { return defaultImageView_->image(); }
    void setDefaultImage(ImagePtr image) { defaultImageView_->setImage(std::move(image)); }
    const std::shared_ptr<platform::ImageView>& defaultImageView() const { return defaultImageView_; }

    // Nil and images already queued are ignored; the first image queued shows at once.
    void addImageToQueue(const ImagePtr& image);
    void removeImageFromQueue(const ImagePtr& image);
    bool doesQueueContainImage(const ImagePtr& image) const;
    const std::vector<ImagePtr>& images() const { return imagesArray_; }

    // Shows the most recently queued image; an empty queue changes nothing.
    void animateWithTransitionDuration(double seconds);
    void cancelAnimations() { removeAllAnimations(); }

private:
    std::shared_ptr<platform::ImageView> defaultImageView_;
    std::vector<ImagePtr> imagesArray_;
};
