#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class FeedbackFormIncludeLogInfoView;

class FeedbackFormIncludeLogInfoViewDelegate {
public:
    virtual ~FeedbackFormIncludeLogInfoViewDelegate() = default;
    virtual void includeLogInfoTappedWithIncludeLogInfoView(FeedbackFormIncludeLogInfoView&, bool shouldIncludeLogs) = 0;
};

// The contact form's "include logs" row: a check mark and a label, centred 16 points left of
// the middle; a tap flips it. Starts ticked.
class FeedbackFormIncludeLogInfoView : public platform::View {
public:
    explicit FeedbackFormIncludeLogInfoView(platform::Rect frame = {});
    std::string className() const override { return "FeedbackFormIncludeLogInfoView"; }

    bool checkDeviveLog() const { return checkDeviveLog_; }
    const std::shared_ptr<platform::Label>& includeLogLabel() const { return includeLogLabel_; }
    const std::shared_ptr<platform::ImageView>& checkMarkImageView() const { return checkMarkImageView_; }
    const std::shared_ptr<platform::Button>& includeLogButton() const { return includeLogButton_; }
    void setDelegate(std::weak_ptr<FeedbackFormIncludeLogInfoViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void includeLogButtonTapped();
    void layoutSubviews() override;
    void willMoveToSuperview(platform::View*) override { attachChildren(); }

private:
    // Children join once the view is owned (see PreferencesRowView).
    void attachChildren();
    bool attached_ = false;
    bool checkDeviveLog_ = true;
    std::shared_ptr<platform::Label> includeLogLabel_;
    std::shared_ptr<platform::ImageView> checkMarkImageView_;
    std::shared_ptr<platform::Button> includeLogButton_;
    std::weak_ptr<FeedbackFormIncludeLogInfoViewDelegate> delegate_;
};
