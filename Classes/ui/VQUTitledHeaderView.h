/*
 * Declares a header view with a left button and a title, and the delegate told when that button is
 * tapped. The button and label are created with the view and exposed for styling, while text goes
 * through accessors that read and write those controls directly. Title colours are kept in the
 * view itself and reach the label during layout.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class VQUTitledHeaderView;

class VQUTitledHeaderViewDelegate {
public:
    virtual ~VQUTitledHeaderViewDelegate() = default;
    // Does nothing by default, so a delegate may leave it out.
    virtual void titledHeaderViewDidSelectLeftButton(VQUTitledHeaderView&) {}
};

// A 44-point header: a button at the left edge as wide as its background image, and a title
// centred between equal margins while it fits, else left-aligned after the button. Main thread only.
class VQUTitledHeaderView : public platform::View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kTitleMargin = 6;

    static std::shared_ptr<VQUTitledHeaderView> initWithFrame(platform::Rect frame);
    explicit VQUTitledHeaderView(platform::Rect frame);
    std::string className() const override { return "VQUTitledHeaderView"; }

    const std::shared_ptr<platform::Button>& leftButtonView() const { return leftButtonView_; }
    const std::shared_ptr<platform::Label>& titleTextView() const { return titleTextView_; }
    // Reads the label itself, so there is no second copy of the title to keep in step.
    const std::string& titleText() const { return titleTextView_->text(); }
    void setTitleText(std::string text);
    // A button with no title for the normal state reads as an empty string.
    std::string leftButtonText() const { return leftButtonView_->titleForState(platform::ControlStateNormal).value_or(""); }
    // Needs no new layout, because the button's width follows its background image and not its
    // text.
    void setLeftButtonText(std::string text) { leftButtonView_->setTitle(std::move(text), platform::ControlStateNormal); }
    // Applied to the title at the next layout.
    const platform::ColorPtr& titleTextColor() const { return titleTextColor_; }
    // Only stores the colour and does not request a layout.
    void setTitleTextColor(platform::ColorPtr color) { titleTextColor_ = std::move(color); }
    const platform::ColorPtr& labelBackgroundColor() const { return labelBackgroundColor_; }
    void setLabelBackgroundColor(platform::ColorPtr color) { labelBackgroundColor_ = std::move(color); }
    void setDelegate(std::weak_ptr<VQUTitledHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void leftButtonAction();
    // Accepts the proposed width and replaces the proposed height with 44.
    platform::Size sizeThatFits(platform::Size size) const override { return {size.width, kHeight}; }
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::Button> leftButtonView_;
    std::shared_ptr<platform::Label> titleTextView_;
    platform::ColorPtr titleTextColor_ = platform::Color::blackColor();
    platform::ColorPtr labelBackgroundColor_ = platform::Color::clearColor();
    // Weak, so the header does not keep its delegate alive.
    std::weak_ptr<VQUTitledHeaderViewDelegate> delegate_;
};
