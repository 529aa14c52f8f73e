/*
 * Keeps a button's image in step with an on/off flag: a touch flips the flag and swaps the image
 * before the owner's callback runs, so the callback reads the new state.
 */
#include "Classes/ui/VQUOnOffButton.h"

using namespace platform;

VQUOnOffButton::VQUOnOffButton(Rect frame) : Button(frame) {
    imageView()->setContentMode(ContentMode::ScaleAspectFit);
    setClipsToBounds(false);
    addTarget(
        this, [this](Control&) { handleWasTouched(); }, ControlEventTouchUpInside);
}

void VQUOnOffButton::handleWasTouched() {
    // A momentary button keeps its state and image but still reports the touch.
    if (!isMomentary_) setIsOn(!isOn_);
    if (didChange_) didChange_(*this);
}

// Does not run the callback, so the owner may call this from inside it.
void VQUOnOffButton::setIsOn(bool on) {
    isOn_ = on;
    setImage(isOn_ ? onImage_ : offImage_, ControlStateNormal);
}

void VQUOnOffButton::setOnImage(std::shared_ptr<const Image> image) {
    onImage_ = std::move(image);
    if (isOn_) setImage(onImage_, ControlStateNormal);
}

void VQUOnOffButton::setOffImage(std::shared_ptr<const Image> image) {
    offImage_ = std::move(image);
    if (!isOn_) setImage(offImage_, ControlStateNormal);
}
