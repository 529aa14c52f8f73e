/*
 * Declares the tip row and the interface through which it reports taps. The owner sets the
 * delegate, the subtitle heights and the view-more flag, and the row reads them later, at layout
 * or on a tap. The row keeps its views through shared pointers but its delegate weakly, so the row
 * never keeps the delegate alive.
 */
#pragma once

#include "Classes/cards/VQUCardRow.h"

#include <memory>

// Forward declarations do for members held by shared_ptr; code that uses the views needs their
// full headers.
class VQUQuillonetRotatingTipsView;
namespace platform {
class Button;
} // namespace platform

class VQUQuillonetTipCardRowDelegate {
public:
    virtual ~VQUQuillonetTipCardRowDelegate() = default;
    // These calls come straight from the touch handler, on the same thread, after the text has
    // started to fade back.
    virtual void tipCardRowDidTapTitle() = 0;
    virtual void tipCardRowDidTapViewMore() = 0;
    virtual void tipCardRowDidTapBody() = 0;
};

// The voice tip card's row: a title line, the phrase typed in and out under it, and a view-more
// bar at the bottom; the title and phrase form one block centred above the bar. Main thread only.
class VQUQuillonetTipCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUQuillonetTipCardRow";
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    static double estimatedHeight() { return 170; }

    explicit VQUQuillonetTipCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}
    std::string className() const override { return kClassName; }

    const std::shared_ptr<platform::Button>& titleButton() const { return titleButton_; }
    const std::shared_ptr<VQUQuillonetRotatingTipsView>& subtitleRotatingView() const { return subtitleRotatingView_; }
    const std::shared_ptr<platform::Button>& subtitleButton() const { return subtitleButton_; }
    const platform::ViewPtr& viewMoreContainerView() const { return viewMoreContainerView_; }
    const platform::ViewPtr& separatorLine() const { return separatorLine_; }
    const std::shared_ptr<platform::Button>& viewMoreButton() const { return viewMoreButton_; }

    // The setters only store their value and do not ask for a layout; a change shows at the next
    // layout pass.
    void setMaximumSubtitleHeight(double height) { maximumSubtitleHeight_ = height; }
    void setPreferredSubtitleHeight(double height) { preferredSubtitleHeight_ = height; }
    void setShouldShowViewMore(bool show) { shouldShowViewMore_ = show; }
    bool shouldShowViewMore() const { return shouldShowViewMore_; }
    double leftRightPadding() const { return leftRightPadding_; }
    void setDelegate(std::weak_ptr<VQUQuillonetTipCardRowDelegate> delegate) { delegate_ = std::move(delegate); }

    void layoutSubviews() override;

protected:
    void setUp() override;

private:
    // One value per button; it picks both the text that dims and the delegate method that is
    // called.
    enum class Part { Title, Body, ViewMore };
    void wireButton(platform::Button& button, Part part);
    platform::View& textViewOf(Part part) const;
    void tapped(Part part);

    std::shared_ptr<platform::Button> titleButton_;
    std::shared_ptr<VQUQuillonetRotatingTipsView> subtitleRotatingView_;
    std::shared_ptr<platform::Button> subtitleButton_;
    platform::ViewPtr viewMoreContainerView_;
    platform::ViewPtr separatorLine_;
    std::shared_ptr<platform::Button> viewMoreButton_;
    // Zero stands for no limit given, and layout then works one out from the row's height.
    double maximumSubtitleHeight_ = 0;
    // The phrase gets the smaller of this and the maximum, so while it is 0 the phrase has no
    // height.
    double preferredSubtitleHeight_ = 0;
    // May expire at any time; a tap then still fades the text but reports nothing.
    std::weak_ptr<VQUQuillonetTipCardRowDelegate> delegate_;
    // Taken off both sides: a row 320 wide leaves 320 - 2 * 18 = 284 for the text.
    double leftRightPadding_ = 18;
    bool shouldShowViewMore_ = false;
    double textOpacityAnimationDuration_ = 0.8;
};
