/*
 * Draws a map cluster as two stacked image views with a counter badge on top. The constructor
 * builds the three subviews, and makeSubviews attaches them on whichever comes first: a new
 * counter value, an image, a layout pass or a move to a superview. The order of the addSubview
 * calls sets the stacking, so the badge stays in front.
 */
#include "Classes/map/VQUClusteredAnnotationView.h"

#include "Classes/ui/VQFDrawing.h"
#include "platform/system/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

VQUClusteredAnnotationView::VQUClusteredAnnotationView(std::shared_ptr<platform::MapAnnotation> annotation,
                                                       std::optional<std::string> reuseIdentifier)
    : MapAnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setBackgroundColor(platform::Color::clearColor());
    const bool pad = platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad;
    counterBackgroundImage_ = platform::Image::imageNamed(kCounterBackgroundImageName);
    // The small frame is just a start: layoutSubviews gives both image views the full bounds.
    for (auto* slot : {&clusterImageView_, &clusterFrameImageView_}) {
        *slot = std::make_shared<platform::ImageView>(platform::Rect{5, 5, 5, 5});
        (*slot)->setContentMode(platform::ContentMode::Center);
        (*slot)->setBackgroundColor(platform::Color::clearColor());
    }
    counterButton_ = std::make_shared<platform::Button>();
    counterButton_->titleLabel()->setFont(platform::Font::systemFontOfSize(pad ? 17 : 15));
    counterButton_->setTitleEdgeInsets({0, 2, pad ? 3.0 : 4.0, 0});
    counterButton_->setBackgroundImage(counterBackgroundImage_, platform::ControlStateNormal);
    // The disabled state needs the image too, because setCounterValue disables the button to let
    // taps through.
    counterButton_->setBackgroundImage(counterBackgroundImage_, platform::ControlStateDisabled);
    counterButton_->setHidden(true);
}

// Subviews join once the view is owned (a view adds subviews through its shared handle).
void VQUClusteredAnnotationView::makeSubviews() {
    // Several methods call this, so the flag keeps the subviews from being added again.
    if (subviewsMade_) return;
    subviewsMade_ = true;
    addSubview(clusterImageView_);
    addSubview(clusterFrameImageView_);
    addSubview(counterButton_);
}

void VQUClusteredAnnotationView::setCounterValue(long value) {
    if (value == counterValue_) return;
    makeSubviews();
    counterValue_ = value;
    const std::string text = std::to_string(value);
    const double textWidth = VQFDrawing::calculateSizeWithFont(text, counterButton_->titleLabel()->font()).width;
    // Without the background image a size of 20 by 20 stands in, so the badge still gets a width
    // and a height.
    const platform::Size background = counterBackgroundImage_ ? counterBackgroundImage_->size() : platform::Size{20, 20};
    // Three quarters of the background plus the text, each rounded down: with a background 20 wide
    // and text 17.6 wide this is 15 + 17 = 32. In bounds 60 wide the badge then starts at x = 28
    // and ends at the right edge.
    const double width = std::floor(static_cast<float>(0.75 * background.width)) + std::floor(static_cast<float>(textWidth));
    counterButton_->setTitle(text, platform::ControlStateNormal);
    counterButton_->setHidden(false);
    counterButton_->layoutIfNeeded();
    counterButton_->setEnabled(false);
    counterButton_->setFrame({bounds().width() - width, 0, width, background.height});
}

std::shared_ptr<const platform::Image> VQUClusteredAnnotationView::clusterImage() const { return clusterImageView_->image(); }
void VQUClusteredAnnotationView::setClusterImage(std::shared_ptr<const platform::Image> image) {
    makeSubviews();
    clusterImageView_->setImage(std::move(image));
}
std::shared_ptr<const platform::Image> VQUClusteredAnnotationView::clusterFrameImage() const {
    return clusterFrameImageView_->image();
}
void VQUClusteredAnnotationView::setClusterFrameImage(std::shared_ptr<const platform::Image> image) {
    makeSubviews();
    clusterFrameImageView_->setImage(std::move(image));
}
bool VQUClusteredAnnotationView::clusterImageHidden() const { return clusterImageView_->isHidden(); }
// Works before the subviews are attached, since the image views exist from the constructor on.
void VQUClusteredAnnotationView::setClusterImageHidden(bool hidden) { clusterImageView_->setHidden(hidden); }
bool VQUClusteredAnnotationView::clusterFrameImageHidden() const { return clusterFrameImageView_->isHidden(); }
void VQUClusteredAnnotationView::setClusterFrameImageHidden(bool hidden) { clusterFrameImageView_->setHidden(hidden); }

void VQUClusteredAnnotationView::layoutSubviews() {
    MapAnnotationView::layoutSubviews();
    makeSubviews();
    clusterImageView_->setFrame(bounds());
    clusterFrameImageView_->setFrame(bounds());
}
