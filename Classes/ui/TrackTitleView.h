#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// Up to three centred lines about the playing track, with an optional spinner at the right.
class TrackTitleView : public platform::Button {
public:
    // Views link to their superview weakly, so subviews are added once the view is shared.
    static std::shared_ptr<TrackTitleView> create(platform::Rect frame);
    struct Private {};
    TrackTitleView(Private, platform::Rect frame);
    std::string className() const override { return "TrackTitleView"; }

    std::string topSubText() const { return top_->text(); }
    void setTopSubText(const std::string& text);
    std::string mainMiddleText() const { return main_->text(); }
    void setMainMiddleText(const std::string& text);
    std::string bottomSubText() const { return bottom_->text(); }
    void setBottomSubText(const std::string& text);

    std::string accessibilityLabelText() const;
    std::string accessibilityHint() const;
    static platform::ColorPtr shadowEnabledTextColor();
    static platform::ColorPtr shadowDisabledTextColor();
    void setShadowEnabled(bool enabled);
    void showSearchProgress(bool show);
    const platform::ViewPtr& searchProgressView() const { return spinner_; }

    const std::shared_ptr<platform::Label>& topLabel() const { return top_; }
    const std::shared_ptr<platform::Label>& mainLabel() const { return main_; }
    const std::shared_ptr<platform::Label>& bottomLabel() const { return bottom_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::Label> top_, main_, bottom_;
    platform::ViewPtr spinner_;
};
