#pragma once

#include "platform/ui/Button.h"

#include <functional>
#include <memory>

// A button with an image for on and one for off; a touch toggles it (unless momentary) and
// tells its owner.
class VQUOnOffButton : public platform::Button {
public:
    using DidChange = std::function<void(VQUOnOffButton& sender)>;

    explicit VQUOnOffButton(platform::Rect frame = {});
    std::string className() const override { return "VQUOnOffButton"; }

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    bool isMomentary() const { return isMomentary_; }
    void setIsMomentary(bool momentary) { isMomentary_ = momentary; }
    const std::shared_ptr<const platform::Image>& onImage() const { return onImage_; }
    void setOnImage(std::shared_ptr<const platform::Image> image);
    const std::shared_ptr<const platform::Image>& offImage() const { return offImage_; }
    void setOffImage(std::shared_ptr<const platform::Image> image);
    // The target and action in one: nothing is sent without it.
    void setDidChange(DidChange didChange) { didChange_ = std::move(didChange); }

    void handleWasTouched();

private:
    bool isOn_ = false;
    bool isMomentary_ = false;
    std::shared_ptr<const platform::Image> onImage_;
    std::shared_ptr<const platform::Image> offImage_;
    DidChange didChange_;
};
