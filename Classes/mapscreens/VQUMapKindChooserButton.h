#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class VQUTableViewCellSelectionIndicatorView;

// The map screen's title: the current map's name with a small triangle that points up while the
// kind list is open. The owner attaches the tap to `actionButton`. Main thread.
class VQUMapKindChooserButton : public platform::View {
public:
    static constexpr double kIndicatorGap = 2;

    // Subviews link to their superview weakly, so the button is made shared before they join.
    static std::shared_ptr<VQUMapKindChooserButton> make(platform::Rect frame);
    explicit VQUMapKindChooserButton(platform::Rect frame);
    ~VQUMapKindChooserButton() override;
    std::string className() const override { return "VQUMapKindChooserButton"; }

    const std::shared_ptr<platform::Button>& textButton() const { return textButton_; }
    const std::shared_ptr<platform::Button>& actionButton() const { return actionButton_; }
    const std::shared_ptr<VQUTableViewCellSelectionIndicatorView>& currentIndicator() const {
        return selected_ ? upTriangle_ : downTriangle_;
    }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // Both triangles take the colour.
    void setIndicatorTintColor(platform::ColorPtr color);
    bool isLayingOut() const { return layingOut_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::Button> textButton_;
    std::shared_ptr<platform::Button> actionButton_;
    std::shared_ptr<VQUTableViewCellSelectionIndicatorView> upTriangle_;
    std::shared_ptr<VQUTableViewCellSelectionIndicatorView> downTriangle_;
    bool selected_ = false;
    bool layingOut_ = false;
};
