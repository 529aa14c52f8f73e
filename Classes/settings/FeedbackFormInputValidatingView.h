#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// An input view with a red message line 5 points under it; a content height above 0 fixes the
// input's height.
class FeedbackFormInputValidatingView : public platform::View {
public:
    explicit FeedbackFormInputValidatingView(platform::ViewPtr contentView);
    std::string className() const override { return "FeedbackFormInputValidatingView"; }

    const platform::ViewPtr& contentView() const { return contentView_; }
    const std::shared_ptr<platform::Label>& invalidMessageLabel() const { return invalidMessageLabel_; }
    double contentViewHeight() const { return contentViewHeight_; }
    void setContentViewHeight(double height);

    platform::Size sizeThatFits(platform::Size size) const override;
    void layoutSubviews() override;
    void willMoveToSuperview(platform::View*) override { attachChildren(); }

private:
    // Children join once the view is owned (see PreferencesRowView).
    void attachChildren();
    bool attached_ = false;
    platform::ViewPtr contentView_;
    std::shared_ptr<platform::Label> invalidMessageLabel_;
    double contentViewHeight_ = 0;
};
