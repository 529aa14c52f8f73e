#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

// A light top bar a page draws over its own content: a centred title below the status bar and
// optional 44-point buttons at either end on the title's vertical centre. It has no background
// of its own; pages set its colours and alphas. The title is re-measured whenever its text is
// set (not when only its font changes). Main thread only.
class VQUTranslucentTopBar : public platform::View {
public:
    static constexpr double kButtonSize = 44;
    static constexpr double kRightButtonInset = 5;

    static std::shared_ptr<VQUTranslucentTopBar> initWithFrame(platform::Rect frame);
    explicit VQUTranslucentTopBar(platform::Rect frame);
    ~VQUTranslucentTopBar() override;
    std::string className() const override { return "VQUTranslucentTopBar"; }

    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Button>& leftButton() const { return leftButton_; }
    // The previous button leaves the bar; a new one joins it.
    void setLeftButton(std::shared_ptr<platform::Button> button);
    const std::shared_ptr<platform::Button>& rightButton() const { return rightButton_; }
    void setRightButton(std::shared_ptr<platform::Button> button);

    void layoutSubviews() override;

private:
    void replaceButton(std::shared_ptr<platform::Button>& slot, std::shared_ptr<platform::Button> button);
    void titleTextDidChange();

    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Button> leftButton_;
    std::shared_ptr<platform::Button> rightButton_;
};
