/*
 * Shows one image at a time, fitted whole on black, from a list that holds each image object once;
 * later images wait there until animateWithTransitionDuration is called.
 */
#include "Classes/pages/KenBurnsImageView.h"

#include "platform/ui/Color.h"

#include <algorithm>

using namespace platform;

KenBurnsImageView::KenBurnsImageView(Rect frame) : View(frame) {
    setBackgroundColor(Color::blackColor());
    setClipsToBounds(true);
    defaultImageView_ = std::make_shared<ImageView>(bounds());
    defaultImageView_->setContentMode(ContentMode::ScaleAspectFit);
    defaultImageView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(defaultImageView_);
}

void KenBurnsImageView::addImageToQueue(const ImagePtr& image) {
    if (!image || doesQueueContainImage(image)) return;
    imagesArray_.push_back(image);
    if (imagesArray_.size() == 1) setDefaultImage(image);
}

// The image on screen stays even when it is the one removed. Once the list is empty, the next
// image added shows at once again.
void KenBurnsImageView::removeImageFromQueue(const ImagePtr& image) {
    if (!image) return;
    imagesArray_.erase(std::remove(imagesArray_.begin(), imagesArray_.end(), image), imagesArray_.end());
}

bool KenBurnsImageView::doesQueueContainImage(const ImagePtr& image) const {
    return image && std::find(imagesArray_.begin(), imagesArray_.end(), image) != imagesArray_.end();
}

// The duration is unused and the switch is immediate: with A, B and C queued, C shows.
void KenBurnsImageView::animateWithTransitionDuration(double) {
    if (imagesArray_.empty()) return;
    setDefaultImage(imagesArray_.back());
}
