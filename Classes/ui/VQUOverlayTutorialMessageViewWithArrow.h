#pragma once

#include "Classes/ui/VQULabelWithEdgeInsets.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

// A coach mark: a message box with an arrow head pointing at a control. Main thread only.
class VQUOverlayTutorialMessageViewWithArrow : public platform::View {
public:
    enum ArrowDirection : long { Up = 0, Left = 1, Down = 2, Right = 3 };
    enum Alignment : long { AlignTop = 0, AlignLeft = 1, AlignBottom = 2, AlignRight = 3, AlignCentre = 4 };

    // The app-wide window controller's view, whose size bounds the box; set by the UI assistant.
    using WindowViewSource = std::function<platform::ViewPtr()>;
    static void setWindowViewSource(WindowViewSource source);

    // The message label: a background colour change tints the arrow, a text change lays out.
    class MessageLabel : public VQULabelWithEdgeInsets {
    public:
        std::function<void()> backgroundColorDidChange;
        void setBackgroundColor(platform::ColorPtr color) override {
            Label::setBackgroundColor(std::move(color));
            if (backgroundColorDidChange) backgroundColorDidChange();
        }
    };

    // An arrow head drawn in its tint colour (a template image).
    class ArrowImageView : public platform::ImageView {
    public:
        void drawRect(cairo_t* cr, const platform::Rect& rect) override;
    };

    // Views link to their superview weakly, so subviews are added once the view is shared.
    static std::shared_ptr<VQUOverlayTutorialMessageViewWithArrow> create(platform::Rect frame);
    struct Private {};
    VQUOverlayTutorialMessageViewWithArrow(Private, platform::Rect frame);
    ~VQUOverlayTutorialMessageViewWithArrow() override;
    std::string className() const override { return "VQUOverlayTutorialMessageViewWithArrow"; }

    long arrowDirection() const { return arrowDirection_; }
    void setArrowDirection(long direction);
    platform::Point arrowPointsTo() const { return arrowPointsTo_; }
    void setArrowPointsTo(platform::Point point);
    double arrowLength() const { return arrowLength_; }
    void setArrowLength(double length);
    long arrowMessageBoxAlignment() const { return alignment_; }
    void setArrowMessageBoxAlignment(long alignment) { alignment_ = alignment; }
    double messageTextOffsetFromArrow() const { return offset_; }
    void setMessageTextOffsetFromArrow(double offset);
    bool ignoreScreenPadding() const { return ignoreScreenPadding_; }
    void setIgnoreScreenPadding(bool ignore);

    const std::shared_ptr<MessageLabel>& messageText() const { return messageText_; }
    // The coach marks' text colour, font and box colour.
    void applyTutorialLook();
    const std::shared_ptr<ArrowImageView>& arrowImgView() const { return arrowImgView_; }

    void verifyArrowMessageBoxAlignmentValues();
    void layoutSubviews() override;

private:
    void attachToLabel();

    long arrowDirection_ = Up;
    platform::Point arrowPointsTo_;
    double arrowLength_ = 30;
    long alignment_ = AlignTop;
    double offset_ = 0;
    bool ignoreScreenPadding_ = false;
    std::shared_ptr<MessageLabel> messageText_;
    std::shared_ptr<ArrowImageView> arrowImgView_;
    std::weak_ptr<platform::View> windowView_;
};
