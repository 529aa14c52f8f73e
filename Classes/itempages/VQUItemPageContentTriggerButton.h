#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

// An optional icon and a label side by side, centred at the top, under a button over the whole
// view. Main thread only.
class VQUItemPageContentTriggerButton : public platform::View {
public:
    explicit VQUItemPageContentTriggerButton(platform::Rect frame = {});
    std::string className() const override { return "VQUItemPageContentTriggerButton"; }

    const std::shared_ptr<platform::Button>& button() const { return button_; }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<const platform::Image>& iconImage() const { return imageView_->image(); }
    void setIconImage(std::shared_ptr<const platform::Image> image);
    const std::string& text() const { return label_->text(); }
    void setText(const std::string& text);

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::Button> button_;
    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::Label> label_;
};
