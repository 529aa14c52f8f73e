#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

// A message on a stretchable rounded box of one colour, sized to its text.
class VQUOverlayTutorialMessageView : public platform::View {
public:
    enum RectCorner : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };

    // Views link to their superview weakly, so subviews are added once the view is shared.
    static std::shared_ptr<VQUOverlayTutorialMessageView>
    create(platform::Rect frame, unsigned roundedCorners = 0, platform::ColorPtr backgroundColor = platform::Color::blackColor());
    struct Private {};
    VQUOverlayTutorialMessageView(Private, platform::Rect frame, unsigned roundedCorners, platform::ColorPtr backgroundColor);
    std::string className() const override { return "VQUOverlayTutorialMessageView"; }

    // The box colour; the view's own background stays clear.
    const platform::ColorPtr& boxColor() const { return backColorHolder_; }
    void setBackgroundColor(platform::ColorPtr color) override;
    unsigned roundedCorners() const { return roundedCorners_; }
    void setRoundedCorners(unsigned corners);
    const platform::EdgeInsets& labelInsets() const { return labelInsets_; }
    void setLabelInsets(platform::EdgeInsets insets);

    const std::shared_ptr<platform::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<const platform::Image>& strechableBackgroundImage() const { return background_; }

    // The 15-point box image with its rounded corners.
    static std::shared_ptr<const platform::Image> backgroundImage(const platform::ColorPtr& color, unsigned corners);
    void layoutSubviews() override;
    platform::Size sizeThatFits(platform::Size size) const override;

private:
    void rebuildBackground();

    platform::ColorPtr backColorHolder_;
    unsigned roundedCorners_;
    platform::EdgeInsets labelInsets_;
    std::shared_ptr<platform::Label> textLabel_;
    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<const platform::Image> background_;
};
