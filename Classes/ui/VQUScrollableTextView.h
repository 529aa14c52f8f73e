#pragma once

#include "Classes/ui/VQUScrollableTextViewAnimationDelegate.h"

#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>

// One line of text; a text wider than the room waits 5 s, scrolls once to the left at 25 points
// per second until a second copy stands where the first began, then lets the user scroll by
// hand. The owner starts another pass when it wants one. Main thread only.
class VQUScrollableTextView : public platform::View {
public:
    enum AnimationKind : long { Waiting = 1, Scrolling = 2 };
    static constexpr const char* kAnimationKindKey = "p_animation_key";
    static constexpr const char* kDelayAnimationKey = "titleScrollDelay";
    static constexpr const char* kScrollAnimationKey = "titleScroll";
    static constexpr double kTailGap = 60;
    static constexpr double kDelay = 5;
    static constexpr double kSecondsPerPoint = 0.04;

    // Views link to their superview weakly, so subviews are added once the view is shared.
    static std::shared_ptr<VQUScrollableTextView> create(platform::Rect frame);
    struct Private {};
    VQUScrollableTextView(Private, platform::Rect frame);
    std::string className() const override { return "VQUScrollableTextView"; }

    const std::string& text() const { return label_->text(); }
    void setText(const std::string& text);
    const platform::FontPtr& font() const { return label_->font(); }
    void setFont(platform::FontPtr font);
    const platform::ColorPtr& textColor() const { return label_->textColor(); }
    void setTextColor(platform::ColorPtr color);
    // Used only while the text needs scrolling.
    const platform::EdgeInsets& contentInsets() const { return contentInsets_; }
    void setContentInsets(platform::EdgeInsets insets);
    // Centre centres a text that fits; anything else puts it at the left.
    platform::TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(platform::TextAlignment alignment) { textAlignment_ = alignment; }

    bool textNeedsScrolling() const;
    platform::EdgeInsets effectiveContentInsets() const;
    void startAutoScrolling();
    void stopAutoScrolling();
    bool isAutoScrolling() const { return animationState_ != 0; }

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<platform::Label>& tailLabel() const { return tailLabel_; }

    void layoutSubviews() override;
    std::string dumpState() const override;

private:
    void showOrHideTailLabelIfNeccessary();
    void adjustScrollViewContentSizeForAutoScrolling();
    void adjustScrollViewContentSizeForManualScrolling();
    void adjustScrollView(double contentWidth);
    void performDelayAnimation();
    void performScrollAnimation();
    void enableUserScrolling();
    void disableUserScrolling();
    friend class VQUScrollableTextViewAnimationDelegate;
    void animationDelegateDidStop(const platform::LayerAnimation& animation, bool finished);

    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Label> tailLabel_;
    std::shared_ptr<VQUScrollableTextViewAnimationDelegate> animationDelegate_;
    platform::EdgeInsets contentInsets_;
    platform::TextAlignment textAlignment_ = platform::TextAlignment::Left;
    long animationState_ = 0;
};
