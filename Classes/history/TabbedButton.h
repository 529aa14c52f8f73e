#pragma once

#include "platform/ui/Button.h"

#include <memory>

// One tab of the history page's tab strip: a 3-point bar along its bottom shows while selected.
class TabbedButton : public platform::Button {
public:
    static constexpr double kSelectedBarHeight = 3;

    TabbedButton() : platform::Button({}, platform::ButtonType::Custom) {}
    std::string className() const override { return "TabbedButton"; }
    void setup();
    void setSelected(bool selected) override;
    void layoutSubviews() override;
    const platform::ViewPtr& selectedBar() const { return selectedBar_; }

private:
    platform::ViewPtr selectedBar_;
};
