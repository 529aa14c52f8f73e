#pragma once

#include "Classes/cards/VQUGenericIconTextView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <memory>

// A small translucent grey card with a line of text and an icon after it, and no buttons.
// Screens fill it, ask for the height it needs at a width and hand it to the app-wide window
// controller, which presents and dismisses it. Main thread only.
class VQUGenericMessageAlertViewController : public platform::ViewController {
public:
    static constexpr const char* kBackgroundColor = "ch,737373D8";

    VQUGenericMessageAlertViewController();
    std::string className() const override { return "VQUGenericMessageAlertViewController"; }

    const std::shared_ptr<VQUGenericIconTextView>& iconTextView() const { return iconTextView_; }
    // The translucent grey card, over the view's opaque dark backdrop and under the row.
    const platform::ViewPtr& card() const { return card_; }
    const std::shared_ptr<const platform::Image>& icon() const { return icon_; }
    // Shown at its own size; none gives the icon no room.
    void setIcon(std::shared_ptr<const platform::Image> icon);
    // Where callers put the message.
    std::shared_ptr<platform::Label> titleLabel() const { return iconTextView_->titleLabel(); }

    // The height the row needs for the current texts and icon at the width.
    double requiredAlertHeightWithWidth(double width) const;

    void viewDidLoad() override;

private:
    platform::ViewPtr card_;
    std::shared_ptr<VQUGenericIconTextView> iconTextView_;
    std::shared_ptr<const platform::Image> icon_;
};
