/*
 * Lays out an optional icon and a text as one centred row beneath a button that fills the view.
 * The setters skip unchanged values and otherwise only request layout; layoutSubviews measures the
 * label and places everything.
 */
#include "Classes/itempages/VQUItemPageContentTriggerButton.h"

#include "platform/ui/Image.h"

#include <cmath>

VQUItemPageContentTriggerButton::VQUItemPageContentTriggerButton(platform::Rect frame)
    : View(frame), button_(platform::Button::buttonWithType(platform::ButtonType::Custom)),
      imageView_(std::make_shared<platform::ImageView>()), label_(std::make_shared<platform::Label>()) {
    imageView_->setHidden(true);
    addSubview(imageView_);
    addSubview(label_);
    // Added last so that it lies above the icon and label and takes the touches.
    addSubview(button_);
    setNeedsLayout();
}

void VQUItemPageContentTriggerButton::setIconImage(std::shared_ptr<const platform::Image> image) {
    // Compares pointers, so another object with the same picture still counts as a change.
    if (image == imageView_->image()) return;
    imageView_->setImage(image);
    imageView_->setHidden(!image);
    setNeedsLayout();
}

void VQUItemPageContentTriggerButton::setText(const std::string& text) {
    if (text == label_->text()) return;
    label_->setText(text);
    setNeedsLayout();
}

void VQUItemPageContentTriggerButton::layoutSubviews() {
    View::layoutSubviews();
    button_->setFrame(bounds());
    label_->sizeToFit();
    const platform::Size labelSize = label_->bounds().size;
    const auto& icon = imageView_->image();
    if (!icon) {
        label_->setFrame({std::floor((bounds().width() - labelSize.width) / 2), 0, labelSize.width, labelSize.height});
        return;
    }
    const platform::Size iconSize = icon->size();
    // In a width of 100, a 16-point icon and a 41-point label make a row of 61: the icon starts at
    // floor(19.5) = 19, the label at 39.
    const double rowWidth = iconSize.width + 4 + labelSize.width;
    const double left = std::floor((bounds().width() - rowWidth) / 2);
    imageView_->setFrame({left, 0, iconSize.width, iconSize.height});
    label_->setFrame(
        {left + iconSize.width + 4, std::floor((iconSize.height - labelSize.height) / 2), labelSize.width, labelSize.height});
}
